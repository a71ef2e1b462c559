/*
 * Checks how temporary files are named, how a leftover is told from a file in use, and when
 * leftovers are cleared. The name carries the writer's process number, and the tests build names
 * with the number of an ended process, a running one or their own to see which are taken for
 * stale. The fixture-based tests then do the same with real files in a folder, and the last test
 * covers splitting a path into folder and name.
 */
#include "FileFixture.h"

#include "filewrite/AtomicFile.h"
#include "filewrite/TargetPath.h"
#include "filewrite/TemporaryNames.h"

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

using filewrite::IsStaleTemporary;
using filewrite::LinkPolicy;

namespace {

// The number of a process that has ended.
pid_t DeadPid()
{
    // The child is reaped as well as ended, so its number no longer belongs even to a zombie.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

TEST(TemporaryNames, FreshUnpredictableNamesOfBoundedLength)
{
    const std::string a = filewrite::TemporaryName("PIXVAL.INI");
    const std::string b = filewrite::TemporaryName("PIXVAL.INI");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind("PIXVAL.INI.tmp" + std::to_string(::getpid()) + "-", 0), 0u) << a;
    // "PIXVAL.INI.tmp-" has 15 characters, so with a random part of at least twelve the name has
    // 27 or more, not counting the process number.
    EXPECT_GE(a.size(), std::string("PIXVAL.INI.tmp-").size() + 12);
    // Linux file systems commonly allow 255 bytes for a name, so the target's part has to be
    // shortened when it is 300 long.
    EXPECT_LE(filewrite::TemporaryName(std::string(300, 'n')).size(), 255u);
}

TEST(TemporaryNames, WhatCountsAsLeftByAWriterThatIsGone)
{
    const std::string dead = std::to_string(DeadPid());
    // The parent process stands for a living writer, since it normally outlasts the test.
    const std::string live = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool stale;     // with the earlier forms
        bool staleOurs; // with only the form written now
    };
    // The strict form is the target's name, ".tmp", a process number, a dash and exactly twelve
    // characters of the random alphabet; "k3j5x0q2abcd" has twelve, and with an added "e"
    // thirteen. The wider form also takes a bare number, or any of the other endings after a dash
    // shown here. Neither takes 0 or 99999999999, which is beyond a 32-bit process number, nor
    // letters straight after the number.
    const Case cases[] = {
        {"PIXVAL.INI.tmp" + dead, true, false}, // the older form, or a user's own file
        {"PIXVAL.INI.tmp" + dead + "-k3j5x0q2abcd", true, true},
        {"PIXVAL.INI.tmp" + own + "-k3j5x0q2abcd", true, true}, // an earlier process of this number
        {"PIXVAL.INI.tmp" + live + "-k3j5x0q2abcd", false, false},
        {"PIXVAL.INI.tmp" + dead + "-copy", true, false},
        {"PIXVAL.INI.tmp" + dead + "-k3j5x0q2abc9", true, false}, // 9 is no letter of the random part
        {"PIXVAL.INI.tmp" + dead + "-k3j5x0q2abcde", true, false},
        {"PIXVAL.INI.tmp" + live, false, false},
        {"PIXVAL.INI", false, false},
        {"PIXVAL.INI.tmp", false, false},
        {"PIXVAL.INI.tmp-abc", false, false},
        {"PIXVAL.INI.tmp" + dead + "x", false, false},
        {"PIXVAL.INI.tmp0", false, false},
        {"PIXVAL.INI.tmp99999999999", false, false},
        {"OTHER.INI.tmp" + dead, false, false},
        {"PIXVAL.INI.bak" + dead, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsStaleTemporary("PIXVAL.INI", c.name, filewrite::StaleForms::AlsoEarlierForms), c.stale) << c.name;
        EXPECT_EQ(IsStaleTemporary("PIXVAL.INI", c.name, filewrite::StaleForms::OursOnly), c.staleOurs) << c.name;
    }
    // A name made now, had its writer ended, is of the form cleared.
    const std::string made = filewrite::TemporaryName("PIXVAL.INI");
    const std::string prefix = "PIXVAL.INI.tmp" + own;
    ASSERT_EQ(made.rfind(prefix, 0), 0u) << made;
    // Keeps the dash and the random part of a real name and changes only the number, so
    // TemporaryName and IsStaleTemporary cannot drift apart unnoticed.
    EXPECT_TRUE(IsStaleTemporary("PIXVAL.INI", "PIXVAL.INI.tmp" + dead + made.substr(prefix.size()),
                                 filewrite::StaleForms::OursOnly))
        << made;
}

class StaleTemporaries : public FileFixture {};

// Eight entries are made and five must remain. The two files and the link with the dead writer's
// number go; the living writer's file, the other target's leftover and the directory stay.
TEST_F(StaleTemporaries, OnlyThoseOfTheFileAndOfEndedWritersAreRemoved)
{
    const std::string dead = std::to_string(DeadPid());
    const std::string live = std::to_string(::getppid());
    Put(Path("PIXVAL.INI"), "[Recent File List]\r\n");
    Put(Path("PIXVAL.INI.tmp" + dead), "");
    Put(Path("PIXVAL.INI.tmp" + dead + "-abcdefabcdef"), "[Recent File List]\r\nFile1=stale\r\n");
    Put(Path("PIXVAL.INI.tmp" + live + "-abcdefabcdef"), "in use");
    Put(Path("OTHER.INI.tmp" + dead), "");
    Put(Path("outside"), "kept", 0600);
    // The ending "-link" matches only the wider form. Removing the entry must remove the link and
    // not the file it points at.
    ASSERT_EQ(::symlink(Path("outside").c_str(), Path("PIXVAL.INI.tmp" + dead + "-link").c_str()), 0);
    std::filesystem::create_directory(Path("PIXVAL.INI.tmp" + dead + "-dir"));

    filewrite::RemoveStaleTemporaries(Path("PIXVAL.INI"), LinkPolicy::FollowUserLink,
                                      filewrite::StaleForms::AlsoEarlierForms);
    EXPECT_EQ(Names(m_dir),
              (std::set<std::string>{"PIXVAL.INI", "PIXVAL.INI.tmp" + live + "-abcdefabcdef", "OTHER.INI.tmp" + dead,
                                     "outside", "PIXVAL.INI.tmp" + dead + "-dir"}));
    EXPECT_EQ(Read(Path("outside")), "kept");
}

// With a followed link the temporaries lie beside the real file, so the search has to take place
// in "kept" and not in the folder of the link.
TEST_F(StaleTemporaries, BesideTheFileTheUsersLinkNames)
{
    const std::string dead = std::to_string(DeadPid());
    std::filesystem::create_directory(Path("kept"));
    Put(Path("kept/PIXVAL.INI"), "");
    Put(Path("kept/PIXVAL.INI.tmp" + dead), "");
    ASSERT_EQ(::symlink(Path("kept/PIXVAL.INI").c_str(), Path("PIXVAL.INI").c_str()), 0);
    filewrite::RemoveStaleTemporaries(Path("PIXVAL.INI"), LinkPolicy::FollowUserLink,
                                      filewrite::StaleForms::AlsoEarlierForms);
    EXPECT_EQ(Names(Path("kept")), std::set<std::string>{"PIXVAL.INI"});
}

// A writer that clears stale files does so on its first write into a folder and afterwards only
// when something else has changed the folder: an ordinary save does not list it.
TEST_F(StaleTemporaries, AWriterLooksForThemOnlyInAFolderThatChanged)
{
    const std::string target = Path("data.txt");
    const std::string stale = Path("data.txt.tmp" + std::to_string(DeadPid()) + "-k3j5x0q2abcd");
    filewrite::WriteOptions options;
    options.clearStale = filewrite::StaleForms::OursOnly;
    // Sets only the modification time of the folder; UTIME_OMIT leaves the access time as it is.
    const auto setFolderTime = [this](timespec when) {
        const timespec times[2] = {{0, UTIME_OMIT}, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, m_dir.c_str(), times, 0), 0);
    };
    Put(stale, "half");
    ASSERT_EQ(filewrite::WriteWholeFile(target, "1", options), 0);
    EXPECT_FALSE(Exists(stale)) << "the first write into the folder";

    // Put there without the folder's time showing it: the writer has no reason to look.
    struct stat written {};
    // The folder's time as the first write left it, to be compared with what the writer remembers.
    ASSERT_EQ(::stat(m_dir.c_str(), &written), 0);
    Put(stale, "half");
    // Creating the stale file has just moved the folder's time on. Setting it back, nanoseconds
    // included, makes the folder look untouched since the writer's own last change.
    setFolderTime(written.st_mtim);
    ASSERT_EQ(filewrite::WriteWholeFile(target, "2", options), 0);
    EXPECT_TRUE(Exists(stale)) << "the folder was listed although only this writer had changed it";

    // An earlier time counts as a change too, so the comparison has to be for a difference and not
    // for a newer time.
    setFolderTime({written.st_mtim.tv_sec - 100, 0});
    ASSERT_EQ(filewrite::WriteWholeFile(target, "3", options), 0);
    EXPECT_FALSE(Exists(stale)) << "the folder changed behind the writer";
    EXPECT_EQ(Read(target), "3");
}

TEST(TargetPath, DirectoryAndName)
{
    struct Case {
        const char *path;
        const char *dir;
        const char *name;
    };
    // A path without a slash lies in ".", the root keeps its slash, doubled slashes do not end up
    // in the folder, and a trailing slash gives an empty name.
    const Case cases[] = {
        {"a/b", "a", "b"}, {"b", ".", "b"}, {"/b", "/", "b"}, {"/x//y", "/x", "y"}, {"a/", "a", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(filewrite::DirectoryOf(c.path), c.dir) << c.path;
        EXPECT_EQ(filewrite::NameOf(c.path), c.name) << c.path;
    }
}
