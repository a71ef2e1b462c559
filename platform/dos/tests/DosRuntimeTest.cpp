/*
 * Runs the runtime's drive and directory calls over temporary trees and checks both the DOS text
 * they return and what appears on disk. The first three tests build their own DosRuntime from a
 * hand-made map. The last goes through the process-wide instance and therefore changes the
 * environment and the working directory, which have to be set before ResetRuntime reads them.
 */
#include "dos/DosRuntime.h"

#include "TempTree.h"
#include "tests/support/plain/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

using dos::DosRuntime;
using dos::DriveMap;

namespace {

// C: lies over one temporary tree and D: over another, with Z: holding the rest of the file
// system. The map keeps just the paths of the trees, so this object must outlive the runtime's use
// of them.
struct Drives {
    TempTree home;
    TempTree data;
    DriveMap Map() const { return DriveMap::FromSettings("[Drives]\nD=" + data.Root() + "\n", home.Root()); }
};

} // namespace

TEST(DosRuntime, StartsOnTheDriveAndDirectoryOfTheWorkingDirectory)
{
    Drives d;
    d.home.MakeDir("work/sub");
    DosRuntime rt(d.Map(), d.home.Path("work/sub"));
    EXPECT_EQ(rt.GetDrive(), 3);
    EXPECT_EQ(rt.GetDcwd(), "C:\\work\\sub");
    EXPECT_EQ(rt.GetDcwd(4), "D:\\");

    // Neither temporary tree holds /usr/share, which leaves Z:, drive 26.
    DosRuntime outside(d.Map(), "/usr/share");
    EXPECT_EQ(outside.GetDrive(), 26);
    EXPECT_EQ(outside.GetDcwd(), "Z:\\usr\\share");
}

TEST(DosRuntime, FullPathResolvesAgainstTheDriveAndItsDirectory)
{
    Drives d;
    d.home.MakeDir("work");
    DosRuntime rt(d.Map(), d.home.Path("work"));
    // Sets D:'s directory without leaving C:, so the cases without a letter below resolve on C:,
    // where \work is current.
    ASSERT_EQ(rt.ChDir("d:\\"), 0);
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"c:\\pixval", "c:\\pixval"},
        {"C:\\PIXVAL\\", "C:\\PIXVAL"},
        {"c:\\pixval\\\\", "c:\\pixval"},
        {"c:/a/b", "c:\\a\\b"},
        {"c:\\x\\..", "c:\\"},
        {"c:\\..\\..", "c:\\"},
        {"c:\\a\\.\\b\\..\\c", "c:\\a\\c"},
        {"c:", "c:\\work"},
        {"c:new", "c:\\work\\new"},
        {"new\\..\\other", "C:\\work\\other"},
        {"\\rooted", "C:\\rooted"},
        {"", "C:\\work"},
        {"d:", "d:\\"},
        {"q:\\x", "q:\\x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rt.FullPath(c.in), c.out) << c.in;
    EXPECT_FALSE(rt.FullPath("1:\\x"));
    // 3 + 300 = 303 characters, over the 259 that fit.
    EXPECT_FALSE(rt.FullPath("c:\\" + std::string(300, 'a')));
}

TEST(DosRuntime, DrivesDirectoriesAndTheirErrors)
{
    Drives d;
    d.home.MakeDir("Tools");
    d.home.Write("afile", "x");
    DosRuntime rt(d.Map(), d.home.Root());

    EXPECT_EQ(rt.ChDrive(4), 0);
    EXPECT_EQ(rt.GetDrive(), 4);
    EXPECT_EQ(rt.ChDrive(17), -1); // Q: is not mapped
    EXPECT_EQ(rt.GetDrive(), 4);
    EXPECT_EQ(rt.ChDrive(3), 0);

    EXPECT_EQ(rt.ChDir("tools"), 0); // found without regard to case
    // The directory is reported as typed, though it is Tools on disk.
    EXPECT_EQ(rt.GetDcwd(), "C:\\tools");
    EXPECT_EQ(rt.MkDir("PixVal"), 0);
    EXPECT_TRUE(d.home.Exists("Tools/PixVal")); // created as typed, inside the real name
    errno = 0;
    EXPECT_EQ(rt.MkDir("PIXVAL"), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(rt.ChDir("pixval"), 0);
    EXPECT_EQ(rt.RmDir("c:\\tools\\pixval"), -1) << "the current directory is not removed";
    EXPECT_EQ(errno, EACCES);
    // The step up has to come first, since RmDir refuses the current directory of the drive.
    EXPECT_EQ(rt.ChDir(".."), 0);
    EXPECT_EQ(rt.RmDir("PIXVAL"), 0);
    EXPECT_FALSE(d.home.Exists("Tools/PixVal"));

    for (const char *forbidden : {"c:\\my dir", "c:\\a,b", "c:\\a?b"}) {
        errno = 0;
        EXPECT_EQ(rt.MkDir(forbidden), -1) << forbidden;
        EXPECT_EQ(errno, EINVAL) << forbidden;
    }
    EXPECT_EQ(rt.MkDir("c:\\no\\such"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(rt.ChDir("c:\\afile"), -1);
    EXPECT_EQ(rt.ChDir("q:\\"), -1);
    EXPECT_EQ(rt.RmDir("c:\\"), -1);

    // chdir on another drive changes that drive's directory, not the current drive
    d.data.MakeDir("a");
    EXPECT_EQ(rt.ChDir("d:\\A"), 0);
    EXPECT_EQ(rt.GetDrive(), 3);
    EXPECT_EQ(rt.GetDcwd(4), "D:\\A");
    // The path resolves to "d:\A\x.txt"; A is found on disk as a, while x.txt does not exist and
    // stays as typed.
    EXPECT_EQ(rt.HostPath("d:x.txt"), d.data.Path("a/x.txt"));
}

TEST(DosRuntime, ProcessInstanceFollowsTheEnvironmentAndItsOwnFileName)
{
    TempTree home;
    TempTree config;
    home.MakeDir("start");
    config.MakeDir("pixval");
    config.Write("pixval/drives.ini", "[Drives]\nD=" + home.Path("start") + "\n");
    const std::string oldCwd = std::filesystem::current_path().string();
    const ScopedEnv homeEnv("HOME", home.Root());
    const ScopedEnv configEnv("XDG_CONFIG_HOME", config.Root());
    std::filesystem::current_path(home.Path("start"));
    dos::ResetRuntime();
    EXPECT_EQ(dos::_getdrive(), 4); // the deepest root holding the working directory
    EXPECT_EQ(dos::_getcwd(), "D:\\");
    EXPECT_EQ(dos::_chdrive(3), 0);
    // The working directory was given to D: alone, so C: still stands at its root.
    EXPECT_EQ(dos::_fullpath("x"), "C:\\x");
    EXPECT_EQ(dos::mkdir("x"), 0);
    EXPECT_TRUE(home.Exists("x"));
    EXPECT_EQ(dos::chdir("X"), 0);
    EXPECT_EQ(dos::chdir(".."), 0);
    EXPECT_EQ(dos::rmdir("x"), 0);
    const auto self = dos::ModuleFileName();
    ASSERT_TRUE(self);
    // The letter itself is not checked, because it depends on where the test program lies.
    EXPECT_EQ(self->substr(1, 2), ":\\");
    EXPECT_NE(self->find("platform_dos_tests"), std::string::npos) << *self;
    EXPECT_EQ(std::filesystem::current_path().string(), home.Path("start")) << "the process's own directory stays";
    // The process leaves the temporary directory before home is destroyed, and the runtime is then
    // rebuilt from the restored directory.
    std::filesystem::current_path(oldCwd);
    dos::ResetRuntime();
}
