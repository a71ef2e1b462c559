/*
 * Exercises the bounded reader on real files, since links, devices and FIFOs cannot be judged from
 * a path's text. Each fixture test starts from a new folder tree, and tables pair a path with the
 * status and bytes it must give, a refusal having to come with no bytes. Read is held to the
 * file's type and a byte limit, and ReadWithin also to a folder. Inside is tested without the
 * fixture, because it compares path text alone.
 */
#include "help/file/BoundedFile.h"

#include "tests/support/plain/FileBytes.h"
#include "tests/support/plain/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

using help::BoundedFile;
using Status = BoundedFile::Status;
namespace fs = std::filesystem;

namespace {

// A scratch folder: <tmp>/root/{help/{inside.txt, sub/deep.txt, fifo, link-in, link-out}, outside.txt}.
class Scratch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.IsValid());
        m_root = m_scratch.Path();
        m_help = m_root / "help";
        fs::create_directories(m_help / "sub");
        Write(m_help / "inside.txt", "inside");
        Write(m_help / "sub" / "deep.txt", "deep");
        Write(m_root / "outside.txt", "outside");
        // Mode 0600 lets the owner open the FIFO, so a refusal comes from its type and not from
        // its permissions.
        ASSERT_EQ(mkfifo((m_help / "fifo").c_str(), 0600), 0);
        fs::create_symlink("sub/deep.txt", m_help / "link-in");
        fs::create_symlink(m_root / "outside.txt", m_help / "link-out");
        // Leads from the folder back to its parent: up/outside.txt ends outside help, while
        // up/help/inside.txt leaves it and comes back in.
        fs::create_directory_symlink(m_root, m_help / "up");
        // A FIFO opened the blocking way would hang this test for good: end it instead.
        alarm(30);
    }
    // The alarm belongs to the process, so one left pending would kill a later test.
    void TearDown() override { alarm(0); }
    static void Write(const fs::path &path, const std::string &text) { WriteBytes(path.string(), text); }

    TempDir m_scratch{"bounded-file"};
    fs::path m_root;
    fs::path m_help;
};

} // namespace

TEST_F(Scratch, ReadTakesOnlyRegularFilesWithinTheLimit)
{
    // The limit is inclusive: the six bytes of "inside" pass at 6 and are too large at 5. Read has
    // no folder to keep to, so link-out is followed and gives the text of its target.
    struct Case {
        std::string path;
        std::size_t limit;
        Status status;
        std::string bytes;
    } cases[] = {
        {m_help / "inside.txt", 6, Status::Ok, "inside"},      {m_help / "inside.txt", 5, Status::TooLarge, ""},
        {m_help / "link-out", 100, Status::Ok, "outside"},     {"/dev/zero", 100, Status::NotRegular, ""},
        {m_help / "fifo", 100, Status::NotRegular, ""},        {m_help, 100, Status::NotRegular, ""},
        {m_help / "missing.txt", 100, Status::CannotOpen, ""}, {"", 100, Status::CannotOpen, ""},
    };
    for (const Case &c : cases) {
        const BoundedFile::Result result = BoundedFile::Read(c.path, c.limit);
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_EQ(result.bytes, c.bytes) << c.path;
    }
}

TEST_F(Scratch, AFileLargerThanTheLimitIsRefusedWithoutBeingRead)
{
    const fs::path sparse = m_help / "sparse";
    Write(sparse, "");
    // Growing an empty file this way writes no data, so 16777217 bytes cost almost no disk space.
    // That is one byte over the limit of 16 << 20 = 16777216 used next.
    ASSERT_EQ(truncate(sparse.c_str(), (off_t{16} << 20) + 1), 0);
    EXPECT_EQ(BoundedFile::Read(sparse, std::size_t{16} << 20).status, Status::TooLarge);
    // One more byte of limit lets the same file through, which shows that its size alone caused
    // the refusal.
    const BoundedFile::Result exact = BoundedFile::Read(sparse, (std::size_t{16} << 20) + 1);
    EXPECT_EQ(exact.status, Status::Ok);
    EXPECT_EQ(exact.bytes.size(), (std::size_t{16} << 20) + 1);

    // A file whose size says 0 but which holds more (as files under /proc do) is still bounded.
    struct stat info {};
    ASSERT_EQ(stat("/proc/self/status", &info), 0);
    // The next reads prove nothing unless the kernel really reports a regular file of size 0 here.
    ASSERT_TRUE(S_ISREG(info.st_mode) && info.st_size == 0);
    // A check of the reported size alone would let this through, as 0 is below 16; the bytes have
    // to be counted while they are read.
    EXPECT_EQ(BoundedFile::Read("/proc/self/status", 16).status, Status::TooLarge);
    const BoundedFile::Result status = BoundedFile::Read("/proc/self/status", 1 << 20);
    EXPECT_EQ(status.status, Status::Ok);
    EXPECT_NE(status.bytes.find("Pid:"), std::string::npos);
}

TEST_F(Scratch, ReadWithinTakesOnlyFilesOfTheFolderAndBelowWithLinksResolved)
{
    // A path that fails on both counts reports its place, not its type: /dev/zero is Outside here
    // but NotRegular for Read. The FIFO and the sub folder lie inside, so their type decides.
    struct Case {
        std::string path;
        Status status;
        std::string bytes;
    } cases[] = {
        {m_help / "inside.txt", Status::Ok, "inside"},
        {m_help / "sub" / "deep.txt", Status::Ok, "deep"},
        {m_help / "sub" / ".." / "inside.txt", Status::Ok, "inside"},
        {m_help / "link-in", Status::Ok, "deep"},
        {m_help / "link-out", Status::Outside, ""},
        {m_help / "up" / "outside.txt", Status::Outside, ""},
        {m_help / "up" / "help" / "inside.txt", Status::Ok, "inside"},
        {m_help / ".." / "outside.txt", Status::Outside, ""},
        {m_root / "outside.txt", Status::Outside, ""},
        {"/dev/zero", Status::Outside, ""},
        {m_help / "fifo", Status::NotRegular, ""},
        {m_help / "sub", Status::NotRegular, ""},
        {m_help / "missing.txt", Status::CannotOpen, ""},
    };
    for (const Case &c : cases) {
        const BoundedFile::Result result = BoundedFile::ReadWithin(m_help, c.path, 100);
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_EQ(result.bytes, c.bytes) << c.path;
    }
    // The folder itself may be reached through a link.
    fs::create_directory_symlink(m_help, m_root / "help-link");
    // The two paths share no prefix as text, help-link against help, so this passes only if the
    // folder is resolved as well as the file.
    EXPECT_EQ(BoundedFile::ReadWithin(m_root / "help-link", m_help / "inside.txt", 100).status, Status::Ok);
    EXPECT_EQ(BoundedFile::ReadWithin(m_root / "help-link", m_root / "outside.txt", 100).status, Status::Outside);
}

TEST(BoundedFile, InsideComparesWholePathComponents)
{
    // "/a/helpers" begins with the text "/a/help" but is another component, so a plain prefix test
    // would be wrong. A folder counts as inside itself, "/" holds every absolute path, and an
    // empty folder holds nothing.
    struct Case {
        const char *folder;
        const char *path;
        bool inside;
    } cases[] = {
        {"/a/help", "/a/help/x.png", true}, {"/a/help", "/a/help", true}, {"/a/help", "/a/helpers/x.png", false},
        {"/a/help", "/a/x.png", false},     {"/", "/etc/passwd", true},   {"", "/x", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BoundedFile::Inside(c.folder, c.path), c.inside) << c.folder << " " << c.path;
}
