// Reading a 144 MB picture into the block the readers allocate (PackedDib::Allocate, with the
// advice it gives large blocks) against reading it into a plain buffer, each in a fresh process
// with the file out of the page cache: what a user's first open of a big scan costs. The file is
// dropped from the page cache before each run (posix_fadvise), so no other file is disturbed.
// Five interleaved runs of each; prints the medians and their ratio.
#include "support/ScratchDir.h"

#include "images/PackedDib.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBytes = std::size_t(144) << 20;

bool WriteFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    std::vector<char> chunk(std::size_t(1) << 20);
    for (std::size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = char(i * 7);
    bool ok = true;
    for (std::size_t done = 0; ok && done < kBytes; done += chunk.size())
        ok = ::write(fd, chunk.data(), chunk.size()) == ssize_t(chunk.size());
    ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

// The child: allocates as asked, reads the whole file, prints the milliseconds it took.
int ReadOnce(const char *path, bool pictureBlock)
{
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return 1;
    PackedDib dib;
    std::unique_ptr<std::uint8_t[]> plain;
    std::uint8_t *bytes = nullptr;
    if (pictureBlock) {
        dib = PackedDib::Allocate(kBytes, PackedDib::Fill::Uninitialised);
        bytes = dib.Data();
    } else {
        plain.reset(new (std::nothrow) std::uint8_t[kBytes]);
        bytes = plain.get();
    }
    if (bytes == nullptr)
        return 1;
    for (std::size_t done = 0; done < kBytes;) {
        const ssize_t n = ::read(fd, bytes + done, kBytes - done);
        if (n <= 0)
            return 1;
        done += std::size_t(n);
    }
    ::close(fd);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f\n", ms);
    return 0;
}

double RunFresh(const char *self, const std::string &path, bool pictureBlock)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0 || ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0)
        return -1;
    ::close(fd);
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe[1], 1);
        ::execl(self, self, pictureBlock ? "--picture-block" : "--plain", path.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(pipe[1]);
    char text[64] = {};
    const ssize_t n = ::read(pipe[0], text, sizeof text - 1);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return n > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atof(text) : -1;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3)
        return ReadOnce(argv[2], std::strcmp(argv[1], "--picture-block") == 0);
    ScratchDir dir("pixval-cold-read");
    const std::string path = dir.File("scan.bin");
    if (!dir.IsValid() || !WriteFile(path)) {
        std::fprintf(stderr, "cannot write the test file\n");
        return 1;
    }
    std::vector<double> block, plain;
    for (int run = 0; run < 5; ++run)
        for (const bool pictureBlock : run % 2 == 0 ? std::vector{true, false} : std::vector{false, true}) {
            const double ms = RunFresh(argv[0], path, pictureBlock);
            if (ms < 0) {
                std::fprintf(stderr, "a run failed\n");
                return 1;
            }
            (pictureBlock ? block : plain).push_back(ms);
        }
    std::printf("cold read of 144 MB, fresh process: picture block %.1f ms, plain buffer %.1f ms (medians of 5)\n",
                Median(block), Median(plain));
    std::printf("ratio ColdReadIntoPictureBlock: picture block / plain buffer = %.2f (goal: at most 1)\n",
                Median(block) / Median(plain));
    return 0;
}
