/*
 * Tests the file class against the real file system: error causes, pipes, sharing, text
 * translation and buffering. Results are read back through QFile, independently of the class under
 * test, so what counts is what reached the disk. Since writes are buffered, the tests look at the
 * contents only after a flush, a close, an abort or the destructor.
 */
#include "framework/File.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which some tests
    // expect.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Expects the open to fail, and checks that the error names the path that was asked for.
int CauseOfOpen(const QString &path, UINT flags)
{
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(path, flags, &error));
    EXPECT_EQ(error.m_strFileName, path);
    return error.m_cause;
}

} // namespace

TEST(FrameworkFile, AFullDiskRaisesDiskFull)
{
    // On Linux this device accepts an open but fails every write for lack of space.
    CFile file("/dev/full", CFile::modeWrite);
    char block[1000] = {};
    try {
        file.Write(block, sizeof block);
        // Kept inside the try block because a small write may stay in the buffer, so the error may
        // surface only at the close.
        file.Close();
        FAIL() << "writing to a full device did not raise";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull) << CFileException::CauseName(e.m_cause);
    }
}

TEST(FrameworkFile, OpenFailuresGiveTheirCauses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(CauseOfOpen(dir.filePath("missing.bmp"), CFile::modeRead), CFileException::fileNotFound);
    // A missing directory is told apart from a missing file in an existing directory, which gives
    // fileNotFound above.
    EXPECT_EQ(CauseOfOpen(dir.filePath("no/such/dir/x.txt"), CFile::modeCreate | CFile::modeWrite),
              CFileException::badPath);
    EXPECT_EQ(CauseOfOpen(dir.path(), CFile::modeWrite), CFileException::accessDenied);
    EXPECT_EQ(CauseOfOpen(QString(), CFile::modeRead), CFileException::badPath);
    // The constructor has no result to return, so it throws where Open returns false.
    EXPECT_THROW(CFile(dir.filePath("missing"), CFile::modeRead), CFileException);
}

// Opening a pipe that nobody holds must not wait for a partner: reading finds its end at once,
// writing is refused.
TEST(FrameworkFile, APipeWithoutPartnerDoesNotWaitForOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("pipe.bmp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    {
        // A plain POSIX open of a pipe for reading would block until a writer appears. The block
        // closes this end again, so the write attempt below truly finds no reader.
        CFile in(path, CFile::modeRead | CFile::shareDenyWrite);
        char byte = 0;
        EXPECT_EQ(in.Read(&byte, 1), 0u);
        EXPECT_EQ(in.GetLength(), 0);
    }
    CFile out;
    CFileException error;
    EXPECT_FALSE(out.Open(path, CFile::modeCreate | CFile::modeWrite, &error));
    // The error POSIX gives for a non-blocking open for writing when no reader holds the pipe.
    EXPECT_EQ(error.m_lOsError, ENXIO);
}

TEST(FrameworkFile, ADenyWriteHolderKeepsOthersFromTruncatingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("source.bin");
    {
        CFile out(path, CFile::modeCreate | CFile::modeWrite);
        out.Write("0123456789", 10);
        out.Close();
    }
    CFile source(path, CFile::modeRead | CFile::shareDenyWrite);
    EXPECT_EQ(CauseOfOpen(path, CFile::modeCreate | CFile::modeWrite), CFileException::sharingViolation);
    // The refusal has to come before modeCreate truncates, or the contents would already be lost.
    EXPECT_EQ(ReadAll(path), "0123456789");
    // Reading alongside is allowed, and the file is free again once the holder closes.
    CFile reader;
    EXPECT_TRUE(reader.Open(path, CFile::modeRead));
    char buffer[16] = {};
    EXPECT_EQ(source.Read(buffer, sizeof buffer), 10u);
    EXPECT_EQ(source.Read(buffer, sizeof buffer), 0u);
    // Releases the hold. The plain reader is still open when the writer truncates, so reading
    // without a share flag blocks nobody.
    source.Close();
    CFile writer;
    EXPECT_TRUE(writer.Open(path, CFile::modeCreate | CFile::modeWrite));
    writer.Close();
    EXPECT_EQ(ReadAll(path), "");
}

TEST(FrameworkFile, TextModeWritesCrLfAndSeeksReportTheirPosition)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.txt");
    CFile out(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    const char text[] = "5  50\n0  0\n";
    out.Write(text, sizeof text - 1);
    // The 11 characters contain two newlines, each written as two bytes, which makes 13. The
    // length already includes them before the close.
    EXPECT_EQ(out.GetLength(), 13);
    out.Close();
    EXPECT_EQ(ReadAll(path), "5  50\r\n0  0\r\n");

    CFile in(path, CFile::modeRead);
    // Offsets count bytes on disk; byte 3 is the 5 of "50".
    EXPECT_EQ(in.Seek(3, CFile::begin), 3);
    char c = 0;
    EXPECT_EQ(in.Read(&c, 1), 1u);
    EXPECT_EQ(c, '5');
    EXPECT_EQ(in.SeekToEnd(), 13);
    // The position is 13, so moving back 100 would fall before the start.
    EXPECT_THROW(in.Seek(-100, CFile::current), CFileException);
    EXPECT_THROW(in.Write("x", 1), CFileException);
}

TEST(FrameworkFile, SmallReadsAndWritesKeepOnePositionAndReachTheDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mixed.bin");
    {
        CFile out(path, CFile::modeCreate | CFile::modeWrite);
        for (char c = 'a'; c <= 'j'; ++c)
            out.Write(&c, 1);
        // Another reader sees the bytes once they are flushed, before the close.
        out.Flush();
        EXPECT_EQ(ReadAll(path), "abcdefghij");
        out.Write("k", 1);
        out.Close();
    }
    EXPECT_EQ(ReadAll(path), "abcdefghijk");

    CFile file(path, CFile::modeReadWrite);
    char buffer[4] = {};
    ASSERT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(QByteArray(buffer, 3), "abc");
    EXPECT_EQ(file.GetPosition(), 3);
    // A write after a read lands behind the bytes read, not behind what was read ahead.
    file.Write("XY", 2);
    EXPECT_EQ(file.GetPosition(), 5);
    ASSERT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_EQ(QByteArray(buffer, 2), "fg");
    EXPECT_EQ(file.Seek(-1, CFile::current), 6);
    ASSERT_EQ(file.Read(buffer, 1), 1u);
    EXPECT_EQ(buffer[0], 'g');
    // After stepping back to 6 and reading "g" the position is 7, so this replaces "h" and the
    // length stays 11.
    file.Write("Z", 1);
    EXPECT_EQ(file.GetLength(), 11);
    file.SeekToBegin();
    char all[16] = {};
    EXPECT_EQ(file.Read(all, sizeof all), 11u);
    EXPECT_EQ(QByteArray(all, 11), "abcXYfgZijk");
    file.Close();
    EXPECT_EQ(ReadAll(path), "abcXYfgZijk");
}

TEST(FrameworkFile, AbortAndTheDestructorStillWriteWhatWasWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.bin");
    CFile out(path, CFile::modeCreate | CFile::modeWrite);
    out.Write("kept", 4);
    // Abort still hands the buffered bytes to the disk; the block below checks the same for a file
    // closed only by its destructor.
    out.Abort();
    EXPECT_EQ(ReadAll(path), "kept");
    {
        CFile again(path, CFile::modeCreate | CFile::modeWrite);
        again.Write("also", 4);
    }
    EXPECT_EQ(ReadAll(path), "also");
}
