// Copying a 200 MB file through the installer's CopyOneFile (1000-byte blocks) against cp(1) of
// the same file, in the same run; prints the ratio of their times. Measured twice: over an
// existing copy (a reinstallation: the new file is synced before it replaces the old one) and
// into an empty folder (a first installation).
#include "InstallSteps.h"

#include "dos/DosRuntime.h"
#include "support/RatioReporter.h"
#include "support/ScratchDir.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Handed to posix_spawnp so that cp runs with this process's environment.
extern char **environ;

namespace {

// 209,715,200 bytes, a whole multiple of the 1 MB block in MakeSourceFile; another size would be
// rounded up to the next block there.
constexpr std::size_t kFileSize = 200u * 1024u * 1024u;

// Discards the status texts, so the copy is timed without any display work.
class QuietForm : public InstallForm {
public:
    void SetStatusText(const QString &) override {}
};

std::string g_home;

void MakeSourceFile()
{
    std::filesystem::create_directories(g_home + "/src");
    std::filesystem::create_directories(g_home + "/dst");
    std::ofstream out(g_home + "/src/pixval.exe", std::ios::binary);
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 31 + 7);
    // 200 blocks of 1,048,576 bytes reach kFileSize exactly.
    for (std::size_t written = 0; written < kFileSize; written += block.size())
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

void RemoveTarget(benchmark::State &state, bool fresh)
{
    if (!fresh)
        return;
    state.PauseTiming();
    std::filesystem::remove(g_home + "/dst/pixval.exe");
    state.ResumeTiming();
}

void BM_CopyOneFile(benchmark::State &state)
{
    const bool fresh = state.range(0) != 0;
    QuietForm form;
    form.m_sourcePath = "C:\\src";
    form.m_destPath = "C:\\dst";
    for (auto _ : state) {
        RemoveTarget(state, fresh);
        if (!CopyOneFile(form, "pixval.exe"))
            state.SkipWithError("CopyOneFile failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_cp(benchmark::State &state)
{
    const bool fresh = state.range(0) != 0;
    const std::string source = g_home + "/src/pixval.exe";
    const std::string target = g_home + "/dst/pixval.exe";
    for (auto _ : state) {
        RemoveTarget(state, fresh);
        char *argv[] = {const_cast<char *>("cp"), const_cast<char *>(source.c_str()),
                        const_cast<char *>(target.c_str()), nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
            status != 0)
            state.SkipWithError("cp failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

// Real time: cp's work is done in a child process, which the CPU time of this one does not see.
// Argument 0: over the copy of the iteration before; 1: into an empty folder.
BENCHMARK(BM_CopyOneFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_cp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const ScratchDir home("copybench");
    if (!home.IsValid())
        return 1;
    g_home = home.Path();
    setenv("HOME", g_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_home + "/.config").c_str(), 1);
    dos::ResetRuntime();
    MakeSourceFile();

    return RunWithRatios(argc, argv,
                         {{"BM_CopyOneFile/0", "BM_cp/0", "at most 3, over an existing copy"},
                          {"BM_CopyOneFile/1", "BM_cp/1", "at most 3, into an empty folder"}});
}
