#include "dos/DosFile.h"
#include "dos/DosRuntime.h"

#include "TempTree.h"
#include "tests/support/plain/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

using dos::Access;
using dos::Disposition;
using dos::OpenDosFile;
using dos::Share;

namespace {

// Member order matters: home must be built before the two ScopedEnv members that take their values
// from it. SetUp runs after the constructor, so ResetRuntime reads the environment with both in
// place.
class DosFileTest : public ::testing::Test {
protected:
    void SetUp() override { dos::ResetRuntime(); }
    TempTree home;
    const ScopedEnv m_home{"HOME", home.Root()};
    const ScopedEnv m_configHome{"XDG_CONFIG_HOME", home.Path(".config")};
};

} // namespace

TEST_F(DosFileTest, OpensWithoutRegardToCaseAndCreatesAsTyped)
{
    home.Write("ReadMe.TXT", "hello");
    dos::DosFile in = OpenDosFile("c:\\readme.txt", Access::Read, Share::DenyWrite, Disposition::OpenExisting);
    ASSERT_TRUE(in.IsOpen());
    // Zero-filled and longer than the text, so the five bytes read end in a NUL for the string
    // comparison.
    char buffer[16] = {};
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "hello");

    dos::DosFile out = OpenDosFile("C:\\New.Txt", Access::Write, Share::DenyReadWrite, Disposition::CreateOrTruncate);
    ASSERT_TRUE(out.IsOpen());
    EXPECT_EQ(out.Write("abc", 3), 3);
    EXPECT_EQ(out.Close(), 0);
    EXPECT_EQ(home.Read("New.Txt"), "abc");

    // an existing file of another case is emptied, not joined by a second one
    out = OpenDosFile("c:\\NEW.TXT", Access::Write, Share::DenyReadWrite, Disposition::CreateOrTruncate);
    ASSERT_TRUE(out.IsOpen());
    out.Close();
    EXPECT_EQ(home.Read("New.Txt"), "");
    EXPECT_FALSE(home.Exists("NEW.TXT"));
}

TEST_F(DosFileTest, RefusalsLeaveNothingBehind)
{
    home.MakeDir("dir");
    const struct {
        const char *path;
        Disposition disposition;
        int error;
    } cases[] = {
        {"c:\\missing.txt", Disposition::OpenExisting, ENOENT},
        {"c:\\no\\such\\file", Disposition::CreateOrTruncate, ENOENT},
        {"c:\\dir", Disposition::OpenOrCreate, EISDIR},
        {"c:\\bad name.txt", Disposition::CreateOrTruncate, EINVAL},
        {"c:\\a;b", Disposition::OpenOrCreate, EINVAL},
        {"q:\\x", Disposition::OpenOrCreate, EINVAL},
    };
    for (const auto &c : cases) {
        // Cleared so that a value left by the case before cannot pass for this one's.
        errno = 0;
        EXPECT_FALSE(OpenDosFile(c.path, Access::Write, Share::DenyNone, c.disposition).IsOpen()) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
    }
    // Both names were tried with a disposition that creates, so the refusal has to come before the
    // host file is made.
    EXPECT_FALSE(home.Exists("bad name.txt"));
    EXPECT_FALSE(home.Exists("a;b"));
}

TEST_F(DosFileTest, ADenyWriteFileIsNeverOpenedForWritingNorTruncated)
{
    home.MakeDir("sub");
    home.Write("sub/pixval.exe", "precious");
    dos::DosFile source = OpenDosFile("c:\\sub\\pixval.exe", Access::Read, Share::DenyWrite, Disposition::OpenExisting);
    ASSERT_TRUE(source.IsOpen());
    // the same file however spelled, and through a second name of the same inode
    std::filesystem::create_hard_link(home.Path("sub/pixval.exe"), home.Path("link.exe"));
    // The first two differ in spelling and end at the same path; the third reaches the inode under
    // another name, so a share check by path would miss it.
    for (const char *target : {"C:\\SUB\\PIXVAL.EXE", "c:\\sub\\..\\sub\\pixval.exe", "c:\\link.exe"}) {
        errno = 0;
        EXPECT_FALSE(OpenDosFile(target, Access::Write, Share::DenyReadWrite, Disposition::CreateOrTruncate).IsOpen())
            << target;
        EXPECT_EQ(errno, EACCES) << target;
    }
    EXPECT_EQ(home.Read("sub/pixval.exe"), "precious");
    // a second deny-write reader is let in: the holder denies writes, not reads
    EXPECT_TRUE(OpenDosFile("c:\\sub\\pixval.exe", Access::Read, Share::DenyWrite, Disposition::OpenExisting).IsOpen());

    source.Close();
    // Held open to the end of the test, as the last check needs an exclusive holder.
    dos::DosFile again =
        OpenDosFile("c:\\sub\\pixval.exe", Access::Write, Share::DenyReadWrite, Disposition::CreateOrTruncate);
    EXPECT_TRUE(again.IsOpen()) << "released when the reader closes";
    // an exclusive holder refuses readers
    EXPECT_FALSE(OpenDosFile("c:\\sub\\pixval.exe", Access::Read, Share::DenyNone, Disposition::OpenExisting).IsOpen());
    EXPECT_EQ(errno, EACCES);
}
