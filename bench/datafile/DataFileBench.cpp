// Saving a document of 32,767 points over its earlier file (formatting, the temporary file, sync
// and rename) against writing the same text with write(2) and fsync(2) to a new file, in the
// same run; and the whole Save command, as the user gives it, against the same safe procedure
// written plainly (snprintf, a temporary file, fsync, rename, fsync of the folder). Real time:
// most of either is waiting for the disk.
#include "support/RatioReporter.h"
#include "support/ScratchDir.h"

#include "PixvalDoc.h"
#include "core/DataFile.h"
#include "core/DataPoints.h"
#include "filewrite/AtomicFile.h"
#include "tests/support/MakeCalibration.h"

#include "framework/WinApp.h"

#include <QGuiApplication>
#include <QString>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Set by main before any path is built from it.
std::string g_dir;

std::string DataPath(const char *name) { return g_dir + "/" + name; }

void FillDocument(CPixvalDoc &doc)
{
    doc.m_calibration = MakeCalibration(
        {.origin = {100, 400}, .xLimit = {500, 380}, .yLimit = {120, 50}, .xLimitValue = 10, .yLimitValue = 100});
    // Values well away from 0, so that the C library's "%g" has no exponent to write differently.
    for (std::size_t i = 0; i < kMaxDataPoints; ++i)
        doc.AddDataPoint({static_cast<std::int16_t>(150 + i % 300), static_cast<std::int16_t>(20 + i / 300)});
}

CPixvalDoc &Document()
{
    static CPixvalDoc doc;
    // The comma expression fills the document and then yields true. As the initialiser of a static
    // it runs once, after doc has been constructed, however often Document is called.
    static const bool filled = (FillDocument(doc), true);
    (void)filled;
    return doc;
}

void PlainWrite(const std::string &path, const CPixvalDoc &doc)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    for (std::size_t i = 0; i < doc.m_points.XValues().size(); ++i)
        std::fprintf(file, "%g  %g\r\n", doc.m_points.XValues()[i], doc.m_points.YValues()[i]);
    if (std::fclose(file) != 0)
        std::abort();
}

// Gives an empty string when the file cannot be opened.
std::string FileBytes(const std::string &path)
{
    std::string bytes;
    if (std::FILE *file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        std::size_t n;
        // The last block is usually shorter than the buffer, so n bytes are appended and not the
        // whole buffer.
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

// The plain safe save: every step the document's save must take, and nothing else.
bool PlainSafeSave(const std::string &path, const std::vector<double> &x, const std::vector<double> &y)
{
    std::string text;
    text.reserve(x.size() * 32);
    char line[80];
    for (std::size_t i = 0; i < x.size(); ++i) {
        const int n = std::snprintf(line, sizeof line, "%g  %g\r\n", x[i], y[i]);
        if (n <= 0 || n >= int(sizeof line))
            return false;
        text.append(line, std::size_t(n));
    }
    const std::string temporary = path + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0)
        return false;
    const int dir = ::open(g_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0)
        ::close(dir);
    return synced;
}

void BM_PlainSafeSave(benchmark::State &state)
{
    const CPixvalDoc &doc = Document();
    const std::string path = DataPath("plain-safe.txt");
    for (auto _ : state) {
        if (!PlainSafeSave(path, doc.m_points.XValues(), doc.m_points.YValues())) {
            state.SkipWithError("write failed");
            break;
        }
    }
}

// File > Save of a document whose path names its own data file: the command's checks, the wait
// cursor, the save, the title and the recent-file list.
void BM_SaveCommand(benchmark::State &state)
{
    CPixvalDoc &doc = Document();
    const QString path = QString::fromStdString(DataPath("command.txt"));
    if (!doc.OnSaveDocument(path)) {
        state.SkipWithError("save failed");
        return;
    }
    doc.SetPathName(path);
    for (auto _ : state) {
        doc.SetModifiedFlag(true);
        if (!doc.DoFileSave() || doc.IsModified()) {
            state.SkipWithError("save failed");
            break;
        }
    }
}

void BM_SaveDocument(benchmark::State &state)
{
    // Fetched before the loop, so filling the document is not timed.
    CPixvalDoc &doc = Document();
    const QString path = QString::fromStdString(DataPath("saved.txt"));
    for (auto _ : state) {
        if (!doc.OnSaveDocument(path)) {
            state.SkipWithError("save failed");
            // SkipWithError only marks the run; the loop has to be left explicitly.
            break;
        }
    }
}

// Formatting alone, the part of a save that no file system work can shorten.
void BM_FormatDataFileText(benchmark::State &state)
{
    const CPixvalDoc &doc = Document();
    for (auto _ : state)
        benchmark::DoNotOptimize(DataFileText(doc.m_points.XValues(), doc.m_points.YValues()));
}

// The same text, already formatted, through the write-then-rename helper over the earlier file:
// what replacing the file safely costs beyond the plain write.
void BM_ReplaceWithFormattedText(benchmark::State &state)
{
    const CPixvalDoc &doc = Document();
    const std::string text = DataFileText(doc.m_points.XValues(), doc.m_points.YValues());
    const std::string path = DataPath("saved.txt");
    filewrite::WriteOptions options;
    options.links = filewrite::LinkPolicy::FollowUserLink;
    for (auto _ : state) {
        if (filewrite::WriteWholeFile(path, text, options) != 0) {
            state.SkipWithError("write failed");
            break;
        }
    }
}

void BM_WriteAndSyncNewFile(benchmark::State &state)
{
    const CPixvalDoc &doc = Document();
    const std::string text = DataFileText(doc.m_points.XValues(), doc.m_points.YValues());
    const std::string path = DataPath("reference.txt");
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(path.c_str());
        state.ResumeTiming();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0 ||
            ::close(fd) != 0) {
            state.SkipWithError("write failed");
            break;
        }
    }
}

BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FormatDataFileText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReplaceWithFormattedText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteAndSyncNewFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveCommand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainSafeSave)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The wait cursor is the application's; the plain writer's "%g" must not take the user's
    // decimal comma.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication gui(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    CWinApp app(QStringLiteral("Pixval"));
    const ScratchDir dir("datafile-bench");
    if (!dir.IsValid())
        return 1;
    g_dir = dir.Path();

    // Both sides must produce the same bytes, or the comparison means nothing.
    CPixvalDoc &doc = Document();
    PlainWrite(DataPath("plain.txt"), doc);
    if (!doc.OnSaveDocument(QString::fromStdString(DataPath("saved.txt"))) ||
        FileBytes(DataPath("plain.txt")) != FileBytes(DataPath("saved.txt")) ||
        !PlainSafeSave(DataPath("plain-safe.txt"), doc.m_points.XValues(), doc.m_points.YValues()) ||
        FileBytes(DataPath("plain-safe.txt")) != FileBytes(DataPath("saved.txt"))) {
        std::fprintf(stderr, "the saved file differs from the plain write\n");
        return 1;
    }
    std::printf("%zu points, %zu bytes\n", doc.m_points.XValues().size(), FileBytes(DataPath("saved.txt")).size());

    return RunWithRatios(argc, argv,
                         {{"BM_SaveDocument", "BM_WriteAndSyncNewFile", "within 1.5"},
                          {"BM_ReplaceWithFormattedText", "BM_WriteAndSyncNewFile", "within 1.5"},
                          {"BM_SaveCommand", "BM_PlainSafeSave", "at most 1.3"}});
}
