/*
 * Exercises the writer that replaces a file's contents through a temporary file: what the target,
 * its mode and its folder look like after success, failure, a full disk, a killed writer, or a
 * link or non-file at the target name. A typical test puts an old file in the fixture's folder,
 * writes through WriteWholeFile or through Begin, Write and Commit of AtomicFile, then compares
 * contents, mode and the exact set of names left behind. Results are errno values, with 0 for
 * success. Where the kind of temporary matters, the checks run once for each kind. Tests that need
 * a mount, a foreign owner or another user skip themselves unless run as root.
 */
#include "FileFixture.h"

#include "filewrite/AtomicFile.h"
#include "filewrite/TemporaryNames.h"

#include "tests/support/plain/SmallTmpfs.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>

using filewrite::AtomicFile;
using filewrite::LinkPolicy;
using filewrite::WriteOptions;
using filewrite::WriteWholeFile;

namespace {

// Sets the two choices that the tests vary and leaves the other options at their defaults. A test
// that passes only a link policy asks for the unnamed temporary.
WriteOptions Options(LinkPolicy links, bool unnamed = true)
{
    WriteOptions options;
    options.links = links;
    options.unnamedTemporary = unnamed;
    return options;
}

// Both kinds of temporary file, where the file system has unnamed ones.
const bool kTemporaryKinds[] = {true, false};

} // namespace

class AtomicFileTest : public FileFixture {};

// Drives the three steps by hand instead of through WriteWholeFile, so that the target can be read
// between the last Write and the Commit.
TEST_F(AtomicFileTest, ReplacesTheContentsAndLeavesNothingBeside)
{
    for (const bool unnamed : kTemporaryKinds) {
        SCOPED_TRACE(unnamed ? "unnamed temporary" : "named temporary");
        const std::string target = Path("data.txt");
        Put(target, "old text\r\n");
        // Many small writes and one larger than any buffer, in order.
        std::string expected;
        AtomicFile file;
        ASSERT_EQ(file.Begin(target, Options(LinkPolicy::ReplaceLink, unnamed)), 0);
        // 300 blocks of 1000 bytes, each filled with the next letter of the alphabet, so that a
        // lost, repeated or swapped block changes the result. With the 204800 bytes of Z and the
        // final "end", the file must come to 504803 bytes.
        for (int i = 0; i < 300; ++i) {
            const std::string block(1000, char('a' + i % 26));
            ASSERT_EQ(file.Write(block.data(), block.size()), 0);
            expected += block;
        }
        const std::string large(200 * 1024, 'Z');
        ASSERT_EQ(file.Write(large.data(), large.size()), 0);
        expected += large;
        ASSERT_EQ(file.Write("end", 3), 0);
        expected += "end";
        EXPECT_EQ(Read(target), "old text\r\n") << "nothing reaches the name before the commit";
        ASSERT_EQ(file.Commit(), 0);
        EXPECT_EQ(Read(target), expected);
        // Comparing the whole set of names, not just looking for the target, is what catches a
        // temporary left under whatever name it had.
        EXPECT_EQ(Names(m_dir), std::set<std::string>{"data.txt"});
    }
}

// The rows fix an order of precedence: an asked mode wins and ignores the umask, else the old
// file's permission bits are kept, else a new file gets 0666 less the umask. The executable option
// adds execute permission where there is read permission: 0640 becomes 0750, and a new file under
// umask 022 becomes 0755. The setuid bit is dropped, 04755 giving 0755.
TEST_F(AtomicFileTest, ModesOfOldAndNewFiles)
{
    struct Case {
        const char *what;
        mode_t umaskBits;
        mode_t oldMode; // 0: no old file
        std::optional<mode_t> asked;
        bool executable;
        mode_t expected;
    };
    const Case cases[] = {
        {"new file, umask 022", 022, 0, {}, false, 0644},
        {"new file, umask 077", 077, 0, {}, false, 0600},
        {"old file keeps its mode", 022, 0640, {}, false, 0640},
        {"old read-only file stays read-only", 022, 0444, {}, false, 0444},
        {"asked mode over the old one", 077, 0600, 0644, false, 0644},
        {"new program", 022, 0, {}, true, 0755},
        {"old program of a private mode", 022, 0640, {}, true, 0750},
        {"no setuid bit carried over", 022, 04755, {}, false, 0755},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = Path("file");
        // The file of the row before has to go first, or its mode would count as the old mode in
        // the rows that start without a file.
        std::filesystem::remove(target);
        if (c.oldMode)
            Put(target, "old", c.oldMode);
        ::umask(c.umaskBits);
        // The row's umask is in force only around the write. Should the assertion below end the
        // test early, the fixture's TearDown still restores the umask of the process.
        WriteOptions options;
        options.mode = c.asked;
        options.executable = c.executable;
        ASSERT_EQ(WriteWholeFile(target, "new", options), 0);
        ::umask(022);
        EXPECT_EQ(Read(target), "new");
        EXPECT_EQ(ModeOf(target), c.expected);
    }
}

// Checks which of the two files, the link's name or the file it points at, receives the new text.
// Following applies only to a link that leads to an existing file; a dangling link is replaced
// under either policy.
TEST_F(AtomicFileTest, LinksAtTheTargetName)
{
    struct Case {
        const char *what;
        LinkPolicy links;
        bool dangling;
        bool linkStays;
    };
    const Case cases[] = {
        {"the user's link is followed", LinkPolicy::FollowUserLink, false, true},
        {"a link is replaced, not written through", LinkPolicy::ReplaceLink, false, false},
        {"a link to nothing is replaced (follow)", LinkPolicy::FollowUserLink, true, false},
        {"a link to nothing is replaced", LinkPolicy::ReplaceLink, true, false},
    };
    for (const Case &c : cases) {
        for (const bool unnamed : kTemporaryKinds) {
            SCOPED_TRACE(std::string(c.what) + (unnamed ? ", unnamed" : ", named"));
            // Emptying the folder each round matters for the dangling rows, which need "other" to
            // be absent although earlier rows created it.
            std::filesystem::remove_all(Path("kept"));
            std::filesystem::create_directory(Path("kept"));
            const std::string named = Path("kept/other");
            const std::string link = Path("name.txt");
            // Removes the link itself, not the file it points at. If the name stayed from the
            // round before, symlink would fail with EEXIST.
            std::filesystem::remove(link);
            if (!c.dangling)
                Put(named, "other file", 0600);
            ASSERT_EQ(::symlink(named.c_str(), link.c_str()), 0);

            ASSERT_EQ(WriteWholeFile(link, "new", Options(c.links, unnamed)), 0);
            EXPECT_EQ(IsLink(link), c.linkStays);
            // Reading goes through a link that stayed, so this holds in both outcomes. The checks
            // below tell which file really got the text.
            EXPECT_EQ(Read(link), "new");
            if (c.dangling) {
                EXPECT_FALSE(Exists(named)) << "nothing is created where the link pointed";
            } else if (c.linkStays) {
                EXPECT_EQ(Read(named), "new");
                EXPECT_EQ(ModeOf(named), 0600u);
                // When the link is followed, the linked file's folder must also end up without a
                // temporary.
                EXPECT_EQ(Names(Path("kept")), std::set<std::string>{"other"});
            } else {
                EXPECT_EQ(Read(named), "other file");
                EXPECT_EQ(ModeOf(named), 0600u);
                // The mode is 0644 because the fixture sets umask 022; taking over the 0600 of the
                // linked file would show here.
                EXPECT_EQ(ModeOf(link), 0644u) << "a new file's mode, not the linked file's";
            }
            EXPECT_EQ(Names(m_dir).count("name.txt"), 1u);
            EXPECT_EQ(Names(m_dir).size(), 2u) << "only the name and the folder";
        }
    }
}

// FollowUserLink is asked for, yet the link is replaced because its owner is neither the file's
// owner nor the user running the test. The linked file must keep its text.
TEST_F(AtomicFileTest, ALinkSomeoneElseMadeIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link another owner";
    const std::string named = Path("victim");
    const std::string link = Path("PIXVAL.INI");
    Put(named, "victim's text", 0600);
    ASSERT_EQ(::symlink(named.c_str(), link.c_str()), 0);
    // lchown changes the owner of the link itself; chown would follow it and change the file
    // instead.
    ASSERT_EQ(::lchown(link.c_str(), 12345, 12345), 0);
    ASSERT_EQ(WriteWholeFile(link, "new", Options(LinkPolicy::FollowUserLink)), 0);
    EXPECT_FALSE(IsLink(link));
    EXPECT_EQ(Read(link), "new");
    EXPECT_EQ(Read(named), "victim's text");
}

// A target that is no regular file, or whose folder does not exist, gives an error before anything
// is created. The pipe has no reader, so a writer that simply opened it for writing would block
// here instead of returning EINVAL.
TEST_F(AtomicFileTest, WhatIsNotAFileIsRefusedAndLeftAlone)
{
    std::filesystem::create_directory(Path("folder"));
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = {
        {Path("folder"), EISDIR},
        {Path("pipe"), EINVAL},
        {Path("missing/file"), ENOENT},
        {"", ENOENT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WriteWholeFile(c.path, "x"), c.error);
    }
    // Together these two checks show that no temporary was left beside the refused targets or
    // inside the folder that was itself a target.
    EXPECT_EQ(Names(m_dir), (std::set<std::string>{"folder", "pipe"}));
    EXPECT_TRUE(std::filesystem::is_empty(Path("folder")));
}

TEST_F(AtomicFileTest, AFailedWriteKeepsReportingAndTheOldFileStays)
{
    const std::string target = Path("data.txt");
    Put(target, "old");
    AtomicFile file;
    ASSERT_EQ(file.Begin(target), 0);
    // Discard ends the write begun above without touching the target. From then on both Write and
    // Commit report EBADF, so a caller who checks only the result of Commit still learns that
    // nothing was saved.
    file.Discard();
    EXPECT_EQ(file.Write("x", 1), EBADF);
    EXPECT_EQ(file.Commit(), EBADF);
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Names(m_dir), std::set<std::string>{"data.txt"});
}

namespace {

// Counts the calls to PlantedThenFree; the test sets it back to 0 before each write.
int g_planted = 0;
// The counter is raised before the second branch reads it, so successive calls from 0 give
// "planted", "free2", "free3". The first name tried therefore collides and the later ones are all
// different.
std::string PlantedThenFree() { return g_planted++ == 0 ? "planted" : "free" + std::to_string(g_planted); }
std::string AlwaysPlanted() { return "planted"; }

} // namespace

// The names a writer tries are unpredictable; here the test knows them, plants links at the first
// and checks that the writer neither writes through them nor removes them.
TEST_F(AtomicFileTest, ALinkPlantedAtATemporaryNameIsNotWrittenThrough)
{
    for (const bool unnamed : kTemporaryKinds) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") + (dangling ? ", dangling" : ""));
            const std::string outside = Path("outside");
            std::filesystem::remove(outside);
            if (!dangling)
                Put(outside, "someone's file", 0600);
            const std::string target = Path("menu.desktop");
            Put(target, "old");
            // While this source is set, TemporaryName returns the same name that the writer will
            // try first, which is how the test knows where to plant its link.
            const auto previous = filewrite::SetRandomPartSource(AlwaysPlanted);
            const std::string plantedName = filewrite::TemporaryName("menu.desktop");
            std::filesystem::remove(Path(plantedName));
            ASSERT_EQ(::symlink(outside.c_str(), Path(plantedName).c_str()), 0);
            g_planted = 0;
            filewrite::SetRandomPartSource(PlantedThenFree);
            const int result = WriteWholeFile(target, "new", Options(LinkPolicy::ReplaceLink, unnamed));
            // Put back before the assertion on the result, so that a failed write does not leave
            // the predictable names in use for later tests.
            filewrite::SetRandomPartSource(previous);
            ASSERT_EQ(result, 0);
            // Two calls at least: one for the planted name and one for the name that worked. The
            // unnamed kind has to pass this as well, so it too asks for a name beside the target
            // at some point.
            EXPECT_GE(g_planted, 2) << "the planted name was tried and passed over";
            EXPECT_EQ(Read(target), "new");
            // Had the writer gone through the dangling link, it would have created this file.
            EXPECT_EQ(Exists(outside), !dangling);
            if (!dangling) {
                EXPECT_EQ(Read(outside), "someone's file");
                EXPECT_EQ(ModeOf(outside), 0600u);
            }
            EXPECT_TRUE(IsLink(Path(plantedName)));
            // The target and the planted link make two names, and the linked file, when there is
            // one, makes three. Any further name is a leftover.
            EXPECT_EQ(Names(m_dir).size(), dangling ? 2u : 3u);
            std::filesystem::remove(Path(plantedName));
        }
    }
}

// The new text of 256 KiB is four times the size of the file system, so the write must run out of
// room whichever kind of temporary is used.
TEST_F(AtomicFileTest, AFullFileSystemLeavesTheOldFileWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string mountPoint = Path("small");
    std::filesystem::create_directory(mountPoint);
    const SmallTmpfs fs(mountPoint, "size=64k");
    if (!fs.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << fs.Error();
    const std::string target = mountPoint + "/data.txt";
    const std::string old = "5  50\r\n10  60\r\n15  70\r\n";
    Put(target, old, 0640);
    const std::string large(256 * 1024, '7');
    for (const bool unnamed : kTemporaryKinds) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        WriteOptions options = Options(LinkPolicy::FollowUserLink, unnamed);
        options.writeInPlaceWithoutTemporary = true; // a temporary could be made: never used here
        const int result = WriteWholeFile(target, large, options);
        // The option to write in place is on, but a full disk must not trigger it: truncating the
        // old file would lose it for a text that cannot fit.
        EXPECT_EQ(result, ENOSPC);
        EXPECT_EQ(Read(target), old);
        EXPECT_EQ(ModeOf(target), 0640u);
        EXPECT_EQ(Names(mountPoint), std::set<std::string>{"data.txt"});
    }
    // Room again: the next write succeeds.
    EXPECT_EQ(WriteWholeFile(target, "1  2\r\n"), 0);
    EXPECT_EQ(Read(target), "1  2\r\n");
}

// No file can be made at all (every inode taken): the old file is not rewritten in place, where
// the same full disk would cut it short.
TEST_F(AtomicFileTest, NoInodeForATemporaryIsNotARightToWriteInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string mountPoint = Path("tiny");
    std::filesystem::create_directory(mountPoint);
    const SmallTmpfs fs(mountPoint, "size=64k,nr_inodes=2");
    if (!fs.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << fs.Error();
    const std::string target = mountPoint + "/data.txt";
    Put(target, "old");
    for (const bool unnamed : kTemporaryKinds) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        WriteOptions options = Options(LinkPolicy::FollowUserLink, unnamed);
        options.writeInPlaceWithoutTemporary = true;
        EXPECT_EQ(WriteWholeFile(target, "new", options), ENOSPC);
        EXPECT_EQ(Read(target), "old");
    }
}

// A child writes without committing and reports through a pipe; the parent then kills it with
// SIGKILL, which leaves it no chance to clean up.
TEST_F(AtomicFileTest, AWriterKilledMidwayLeavesTheOldFileWhole)
{
    const std::string target = Path("data.txt");
    const std::string old = "old contents\r\n";
    for (const bool unnamed : kTemporaryKinds) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        Put(target, old);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves only through _exit or the kill, so it never returns into the test
        // framework. The exit codes 1 to 3 tell which step failed.
        if (child == 0) {
            AtomicFile file;
            if (file.Begin(target, Options(LinkPolicy::FollowUserLink, unnamed)) != 0)
                ::_exit(1);
            const std::string block(1 << 20, 'n');
            for (int i = 0; i < 4; ++i)
                if (file.Write(block.data(), block.size()) != 0)
                    ::_exit(2);
            // Sent only after all 4 MiB are written, so that the kill falls between the writes and
            // a commit, not before the temporary has any contents.
            const char go = 'g';
            if (::write(ready[1], &go, 1) != 1)
                ::_exit(3);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        // The parent has closed its own copy of the write end. A child that exits early therefore
        // makes read return 0 instead of leaving the parent blocked for ever.
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1) << "the writer failed before it was killed";
        ::close(ready[0]);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Reaping has to come before the clearing of stale files below: until then the child is a
        // zombie and its process number is still taken.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(Read(target), old);
        if (unnamed) {
            EXPECT_EQ(Names(m_dir), std::set<std::string>{"data.txt"}) << "an unnamed temporary dies with its writer";
        } else {
            // The named one stays until the next writer clears what a dead process left.
            EXPECT_EQ(Names(m_dir).size(), 2u);
            filewrite::RemoveStaleTemporaries(target, LinkPolicy::FollowUserLink, filewrite::StaleForms::OursOnly);
            EXPECT_EQ(Names(m_dir), std::set<std::string>{"data.txt"});
        }
    }
}

namespace {

// Runs `body` in a child process as the user nobody; its exit code is the result.
int AsNobody(const std::function<int()> &body)
{
    // The group is changed before the user, because after setuid the process may no longer change
    // its group. The body runs in a copy of the process: only its exit code comes back, and a
    // gtest check made inside it would not be counted here.
    const pid_t child = ::fork();
    if (child == 0) {
        // Dumpable again after the change of user, so that /proc/self is the process's own.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::prctl(PR_SET_DUMPABLE, 1) != 0)
            ::_exit(99);
        ::_exit(body());
    }
    // The errno values returned by the bodies fit into the eight bits of an exit status. 99 means
    // that the change of user failed, and -1 that there was no child or that it did not exit by
    // itself.
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// With a folder of mode 0755 owned by root, nobody can reach the file but cannot create a
// temporary beside it. Only then does the in-place option decide between success and EACCES.
TEST_F(AtomicFileTest, WithoutRoomForATemporaryTheFileIsWrittenInPlaceOnlyWhenAsked)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to set up a folder its user cannot write in";
    // The user may write the file but not its folder.
    ASSERT_EQ(::chmod(m_dir.c_str(), 0755), 0);
    const std::string target = Path("data.txt");
    Put(target, "old", 0640);
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    // The refused round comes first, since the allowed one changes the text and "old" could no
    // longer be expected afterwards.
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place allowed" : "in place not allowed");
        const int result = AsNobody([&] {
            WriteOptions options = Options(LinkPolicy::FollowUserLink);
            options.writeInPlaceWithoutTemporary = inPlace;
            return WriteWholeFile(target, "new", options);
        });
        EXPECT_EQ(result, inPlace ? 0 : EACCES);
        EXPECT_EQ(Read(target), inPlace ? "new" : "old");
        EXPECT_EQ(ModeOf(target), 0640u);
        EXPECT_EQ(Names(m_dir), std::set<std::string>{"data.txt"});
    }
    // A new file in that folder cannot be written at all.
    EXPECT_EQ(AsNobody([&] {
                  // Writing in place needs a file that exists already. Creating one takes write
                  // permission on the folder, so the option does not help here.
                  WriteOptions options;
                  options.writeInPlaceWithoutTemporary = true;
                  return WriteWholeFile(Path("new.txt"), "x", options);
              }),
              EACCES);
    EXPECT_FALSE(Exists(Path("new.txt")));
}

TEST_F(AtomicFileTest, AReadOnlyFileIsReplacedOnlyWhenAsked)
{
    const std::string target = Path("data.txt");
    Put(target, "old", 0444);
    // Root passes the permission checks that this test is about, so under root the write is handed
    // to nobody, who is made the owner of the file.
    const bool root = ::geteuid() == 0;
    if (root) {
        // Nobody must be able to create a temporary here, so that a refusal can come only from the
        // file's own mode.
        ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0);
        ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    }
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replacing asked" : "not asked");
        const auto write = [&] {
            WriteOptions options;
            options.replaceReadOnly = replace;
            return WriteWholeFile(target, "new", options);
        };
        EXPECT_EQ(root ? AsNobody(write) : write(), replace ? 0 : EACCES);
        EXPECT_EQ(Read(target), replace ? "new" : "old");
        // Replacing a read-only file does not make it writable: the new file carries 0444 too.
        EXPECT_EQ(ModeOf(target), 0444u);
        EXPECT_EQ(Names(m_dir), std::set<std::string>{"data.txt"});
    }
}

// Without privilege the unnamed temporary file is named through /proc: nothing shows in the
// folder until the new contents are complete, and then they replace the old ones.
TEST_F(AtomicFileTest, AnOrdinaryUsersTemporaryFileHasNoNameWhileItIsWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user";
    ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0);
    const std::string target = Path("data.txt");
    Put(target, "old", 0644);
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    // Looks into the folder between Write and Commit, when the new text exists but must not show.
    // The codes 1, 2 and 3 stand for a failed start, a visible temporary and a failed commit.
    const int result = AsNobody([&] {
        AtomicFile file;
        if (file.Begin(target) != 0 || file.Write("new", 3) != 0)
            return 1;
        if (Names(m_dir) != std::set<std::string>{"data.txt"})
            return 2;
        return file.Commit() == 0 ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Names(m_dir), std::set<std::string>{"data.txt"});
}
