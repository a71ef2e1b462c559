/*
 * Runs the installation from the filled form to the Program Manager group. InstallFromForm makes
 * the target directory, copies the files and then requests the group, and a failure in an earlier
 * stage keeps the later ones from starting. Real folders stand in for the DOS drives, and a
 * private bus carries the DDE conversations to a recording or silent server that plays the Program
 * Manager. Tests lay out a source set, fill the form's paths, run one step or the whole
 * installation, and compare outcome, status texts, trees and recorded commands. Where a server is
 * used, the bus must exist before the server begins.
 */
#include "InstallSteps.h"
#include "ProgmanGroup.h"

#include "InstallFixture.h"

#include "dde/testing/DdeTesting.h"
#include "dos/DosRuntime.h"
#include "log/testing/IoLogCapture.h"
#include "tests/support/plain/SmallTmpfs.h"

#include "tests/support/plain/ScopedEnv.h"

#include <QElapsedTimer>
#include <QProcess>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>

using dde::testing::PrivateBus;
using dde::testing::RecordingServer;
using dde::testing::SilentServer;

namespace {

// The length is given as one more than the text, so the array includes the terminating zero that
// the server receives with a command. A plain literal would compare without it.
QByteArray WithNul(const char *text) { return QByteArray(text, static_cast<qsizetype>(qstrlen(text)) + 1); }

} // namespace

TEST(ProgmanGroup, CommandTextsForOrdinaryAndAwkwardDirectories)
{
    // The group comes first so that the six items have somewhere to go. File names are appended
    // straight to the directory, which therefore has to end in a backslash.
    const std::vector<QByteArray> ordinary = {
        "[CreateGroup(Pixval)]",
        "[AddItem(c:\\pixval\\pixval.exe,Pixval)]",
        "[AddItem(winhelp.exe c:\\pixval\\pixval.hlp,Pixval Help)]",
        "[AddItem(c:\\pixval\\pixval.wri)]",
        "[AddItem(c:\\pixval\\register.txt)]",
        "[AddItem(c:\\pixval\\readme.txt)]",
        "[AddItem(c:\\pixval\\license.wri)]",
    };
    EXPECT_EQ(ProgmanCommands("c:\\pixval\\"), ordinary);
    EXPECT_EQ(ProgmanCommands("c:\\")[1], "[AddItem(c:\\pixval.exe,Pixval)]");
    // 1 + 11 + 1 + 6 + 2 characters make 21, so the text itself holds no terminating zero.
    EXPECT_EQ(ordinary[0].size(), 21);

    // A comma or parenthesis in the directory would be read as command syntax, so the whole first
    // argument is quoted, with winhelp.exe inside the quotes in the help item. The accented letter
    // leaves as the single byte E9, not as two bytes of UTF-8.
    const auto awkward = ProgmanCommands(QString::fromUtf8("C:\\a,b(1)\\caf\u00e9\\"));
    EXPECT_EQ(awkward[1], "[AddItem(\"C:\\a,b(1)\\caf\xe9\\pixval.exe\",Pixval)]");
    EXPECT_EQ(awkward[2], "[AddItem(\"winhelp.exe C:\\a,b(1)\\caf\xe9\\pixval.hlp\",Pixval Help)]");
    EXPECT_EQ(awkward[6], "[AddItem(\"C:\\a,b(1)\\caf\xe9\\license.wri\")]");

    EXPECT_TRUE(CanNameInProgmanCommand(QString::fromUtf8("C:\\caf\u00e9_x&y\\")));
    // Refused are a quote, which would end a quoted argument early, a line break, a character that
    // has no single-byte code, and a blank.
    for (const char *bad : {"C:\\a\"b\\", "C:\\a\nb\\", "C:\\\u4e00\\", "C:\\my dir\\"})
        EXPECT_FALSE(CanNameInProgmanCommand(QString::fromUtf8(bad))) << bad;
}

// Google Test builds a new fixture for each test, but within one test the form keeps its paths and
// status texts from call to call. Tests that loop therefore refill or clear what they compare.
class Installation : public InstallFixture {
protected:
    // The installation set in home/setup, the form as the installer fills it.
    void Prepare(const QString &dest, const QStringList &skip = {})
    {
        // Files named in skip are left out of the set, which makes the copy stop at a chosen file.
        MakeInstallationSet(home.path() + "/setup", skip);
        form.m_sourcePath = "C:\\setup";
        form.m_destPath = dest;
    }
    // Fits only destinations that resolve to C:\pixval; tests that install elsewhere build their
    // own paths.
    QString Target(const QString &name) const { return home.path() + "/pixval/" + name; }
    RecordingForm form;
};

TEST_F(Installation, CopiesTheSixFilesAndRequestsTheGroup)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.IsRunning());
    RecordingServer progman("PROGMAN");
    ASSERT_TRUE(progman.Begin());
    Prepare("c:\\pixval");
    EXPECT_EQ(InstallFromForm(form), InstallOutcome::Installed);
    for (const QString &name : InstallFileList())
        EXPECT_EQ(ReadFile(Target(name)), "bytes of " + name.toUtf8()) << name.toStdString();
    EXPECT_EQ(form.statusTexts, QStringList({"Copying pixval.exe", "Copying pixval.hlp", "Copying pixval.wri",
                                             "Copying readme.txt", "Copying license.wri", "Copying register.txt"}));
    // On success the field is rewritten with a trailing backslash, the form from which the
    // commands are built.
    EXPECT_EQ(form.m_destPath, "c:\\pixval\\");

    std::vector<QByteArray> expected;
    // ProgmanCommands gives the bare texts; the terminating zero is added on the way to the
    // server.
    for (const QByteArray &command : ProgmanCommands("c:\\pixval\\"))
        expected.push_back(command + '\0');
    EXPECT_EQ(progman.Executes(), expected);
    const auto events = progman.Events();
    // Seven commands with a connect, an execute and a disconnect each give 21 events. The check
    // must stop the test on a mismatch, because the loop reads two places past its index.
    ASSERT_EQ(events.size(), 21u) << "one conversation per command";
    for (std::size_t i = 0; i < events.size(); i += 3) {
        EXPECT_EQ(events[i].kind, "connect PROGMAN");
        EXPECT_EQ(events[i + 2].kind, "disconnect");
    }
}

TEST_F(Installation, BlockBoundariesAndAnExistingTargetAreCopiedExactly)
{
    PrivateBus bus; // no Program Manager on it
    // The sizes sit on and beside a block edge of 1000 bytes: empty, one short, exact, one over,
    // two full blocks, and five blocks with a rest of 321.
    for (const int size : {0, 999, 1000, 1001, 2000, 5321}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, '\0');
        // The pattern repeats every 251 bytes, which does not divide 1000, so a block that is
        // repeated or misplaced changes the result. Adding the size gives each round different
        // contents.
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 7 + size) % 251);
        WriteFile(home.path() + "/setup/pixval.exe", bytes);
        // At 4000 bytes the old target is longer than every source but the last, so a copy that
        // did not shorten it would leave a tail of x.
        WriteFile(Target("pixval.exe"), QByteArray(4000, 'x')); // overwritten without a question
        form.m_sourcePath = "C:\\setup";
        // The case differs from the folder's and the backslash is already present, so name lookup
        // and path joining are exercised too.
        form.m_destPath = "C:\\Pixval\\";
        EXPECT_TRUE(CopyOneFile(form, "pixval.exe"));
        EXPECT_EQ(ReadFile(Target("pixval.exe")), bytes);
    }
}

TEST_F(Installation, ProgramsStayRunnableAndReadOnlySourcesGiveWritableCopies)
{
    PrivateBus bus;
    MakeInstallationSet(home.path() + "/setup");
    const QString program = home.path() + "/setup/pixval.exe";
    const QString document = home.path() + "/setup/readme.txt";
    // Neither source has a write bit. The program's execute bit must pass to its copy, but the
    // missing write bit must not.
    ASSERT_TRUE(
        QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    ASSERT_TRUE(QFile::setPermissions(document, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    form.m_sourcePath = "C:\\setup";
    form.m_destPath = "C:\\pixval";
    // CopyOneFile does not make the target directory, so it has to exist before the first copy.
    QDir().mkpath(home.path() + "/pixval");
    for (int run = 0; run < 2; ++run) { // the second run overwrites the first one's copies
        ASSERT_TRUE(CopyOneFile(form, "pixval.exe"));
        ASSERT_TRUE(CopyOneFile(form, "readme.txt"));
    }
    const QFile::Permissions installed = QFile::permissions(Target("pixval.exe"));
    EXPECT_TRUE(installed & QFile::ExeOwner);
    EXPECT_TRUE(installed & QFile::WriteOwner);
    const QFile::Permissions readme = QFile::permissions(Target("readme.txt"));
    EXPECT_TRUE(readme & QFile::WriteOwner) << "not read-only like its source";
    EXPECT_FALSE(readme & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
}

TEST_F(Installation, AMissingFileEndsTheCopyAndNoGroupIsMade)
{
    PrivateBus bus;
    RecordingServer progman("PROGMAN");
    ASSERT_TRUE(progman.Begin());
    // readme.txt is fourth in the copy order, so three files are in place when the copy stops.
    Prepare("c:\\pixval", {"readme.txt"});
    EXPECT_EQ(InstallFromForm(form), InstallOutcome::Failed);
    EXPECT_EQ(form.statusTexts.last(), "Copying readme.txt");
    // The files copied before the failure stay; nothing is rolled back.
    EXPECT_EQ(Tree(home.path() + "/pixval"), (Entries{"pixval.exe", "pixval.hlp", "pixval.wri"}));
    // The group is requested only after all copies, so the server does not even see a connect.
    EXPECT_TRUE(progman.Events().empty());
}

TEST_F(Installation, AFailedCopyLogsThePathAndTheReason)
{
    Prepare("c:\\pixval", {"readme.txt"});
    IoLogCapture log;
    EXPECT_FALSE(CopyOneFile(form, "readme.txt")); // not in the set
    EXPECT_FALSE(CopyOneFile(form, "pixval.exe")); // into a folder not made
    // pixval.wri is in the set and its folder exists, so the identity of source and target is the
    // one reason left to refuse it.
    form.m_destPath = form.m_sourcePath;
    EXPECT_FALSE(CopyOneFile(form, "pixval.wri"));
    // The reason is taken from the C library in the running locale, so the comparison does not
    // depend on English message texts.
    const QString noEntry = QString::fromLocal8Bit(std::strerror(ENOENT));
    // The logged path tells which side failed: the source when it cannot be read, the target when
    // it cannot be made.
    EXPECT_EQ(log.Text(), ("copy failed: " + home.path() + "/setup/readme.txt: fileNotFound: " + noEntry + "\n" +
                           "copy failed: " + Target("pixval.exe") + ": " + noEntry + "\n" +
                           "copy failed: " + home.path() + "/setup/pixval.wri: the target is the source")
                              .toStdString());
}

TEST_F(Installation, StartedFromTheTargetCopiesNothingAndStillMakesTheGroup)
{
    PrivateBus bus;
    RecordingServer progman("PROGMAN");
    ASSERT_TRUE(progman.Begin());
    MakeInstallationSet(home.path() + "/PixVal");
    // The first two spell the source directory in another case, without and with the trailing
    // backslash. The third would lead back to it as well, but its .. component is refused before
    // the paths matter.
    for (const char *dest : {"c:\\pixval", "C:\\PIXVAL\\", "c:\\x\\..\\pixval"}) {
        SCOPED_TRACE(dest);
        form.statusTexts.clear();
        form.m_sourcePath = "C:\\PixVal";
        // Set anew in each round, because a successful run writes the full path back into the
        // field.
        form.m_destPath = dest;
        const InstallOutcome expected = QString(dest).contains("..")
                                            ? InstallOutcome::TargetNotCreated // the name check
                                            : InstallOutcome::Installed;
        EXPECT_EQ(InstallFromForm(form), expected);
        // The absence of any status text shows that the copying was skipped as a whole, not
        // carried out file by file onto itself.
        EXPECT_TRUE(form.statusTexts.isEmpty());
        EXPECT_EQ(ReadFile(home.path() + "/PixVal/pixval.exe"), "bytes of pixval.exe");
    }
    // One server listens through all rounds: two installations of seven commands make 14, and the
    // refused destination adds none.
    EXPECT_EQ(progman.Executes().size(), 14u);
}

TEST_F(Installation, TheSourceIsNeverTruncatedThroughAnotherName)
{
    // D: is the installation set's own directory, so d:\ and c:\setup are one directory that the
    // path comparison cannot see.
    MakeInstallationSet(home.path() + "/setup");
    WriteDrives("D=" + home.path() + "/setup\n");
    PrivateBus bus;
    form.m_sourcePath = "C:\\setup";
    form.m_destPath = "d:\\";
    // With false here the installation does not skip the copying, so the copy of the first file
    // has to notice that both names lead to the same file. Opening the target for truncation would
    // already have emptied the source.
    EXPECT_FALSE(SourceIsTarget(form));
    EXPECT_EQ(InstallFromForm(form), InstallOutcome::Failed);
    // The first refused file ends the run, so no second status text follows.
    EXPECT_EQ(form.statusTexts, QStringList{"Copying pixval.exe"});
    EXPECT_EQ(ReadFile(home.path() + "/setup/pixval.exe"), "bytes of pixval.exe");
}

TEST_F(Installation, RefusedDestinationsMakeNothing)
{
    PrivateBus bus;
    MakeInstallationSet(home.path() + "/setup");
    // An existing directory with a blank, entered by a relative destination's first name, which
    // the name check does not see.
    QDir().mkpath(home.path() + "/My Dir");
    // Taken once the set and the extra directory exist, so that any folder a refused destination
    // leaves behind shows as a difference.
    const Entries before = Tree(home.path());
    // In the third destination the quote stands in a middle component, so even the components
    // around it must not be left on disk.
    for (const char *dest : {"", "c:\\pix\"val", "c:\\a\"b\\c", "My Dir\\pixval"}) {
        form.m_sourcePath = "C:\\setup";
        form.m_destPath = dest;
        EXPECT_EQ(InstallFromForm(form), InstallOutcome::TargetNotCreated) << dest;
        // A refusal leaves the field as it was typed, whereas a success replaces it with the full
        // path.
        EXPECT_EQ(form.m_destPath, dest);
    }
    EXPECT_EQ(Tree(home.path()), before);
}

TEST_F(Installation, ARelativeDestinationIsMadeFullBeforeTheCopies)
{
    PrivateBus bus;
    RecordingServer progman("PROGMAN");
    ASSERT_TRUE(progman.Begin());
    // Without a drive the path is taken from the current directory, here the root of C:, and both
    // apps and pixval have to be made.
    Prepare("apps\\pixval");
    EXPECT_EQ(InstallFromForm(form), InstallOutcome::Installed);
    EXPECT_EQ(Tree(home.path() + "/apps"),
              (Entries{"pixval", "pixval/pixval.exe", "pixval/pixval.hlp", "pixval/pixval.wri", "pixval/readme.txt",
                       "pixval/license.wri", "pixval/register.txt"}));
    ASSERT_EQ(progman.Executes().size(), 7u);
    // The item needs drive and full path, as the Program Manager does not share the installer's
    // current directory. The capital C: comes from that directory, not from the typed text.
    EXPECT_EQ(progman.Executes()[1], WithNul("[AddItem(C:\\apps\\pixval\\pixval.exe,Pixval)]"));
}

TEST_F(Installation, AFullDiskFailsTheInstallationAndKeepsTheOldFile)
{
    PrivateBus bus;
    RecordingServer progman("PROGMAN");
    ASSERT_TRUE(progman.Begin());
    MakeInstallationSet(home.path() + "/setup");
    // 256 KB cannot fit into the 64 KB file system mounted below, so the write is bound to fail
    // partway.
    WriteFile(home.path() + "/setup/pixval.exe", QByteArray(256 * 1024, 'p'));
    const QString small = data.path() + "/small";
    QDir().mkpath(small);
    const SmallTmpfs fs(small.toLocal8Bit().toStdString(), "size=64k");
    if (!fs.Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    // Written after the mount; a file put there earlier would be hidden beneath it.
    WriteFile(small + "/pixval.exe", "the old program");
    WriteDrives("D=" + small + "\n");
    form.m_sourcePath = "C:\\setup";
    form.m_destPath = "d:\\";
    EXPECT_EQ(InstallFromForm(form), InstallOutcome::Failed);
    EXPECT_EQ(form.statusTexts, QStringList{"Copying pixval.exe"});
    EXPECT_TRUE(progman.Events().empty());
    // The copy grows in a temporary file and takes the target's name only when it is whole, so
    // running out of space does not touch the old program.
    EXPECT_EQ(ReadFile(small + "/pixval.exe"), "the old program");
    EXPECT_EQ(Tree(small), Entries{"pixval.exe"}) << "no temporary file left";
}

// Links planted in the destination: each is replaced by the copy; the files they name keep their
// bytes and their mode (the program's link does not make its file executable).
TEST_F(Installation, LinksInTheDestinationAreReplacedNotWrittenThrough)
{
    PrivateBus bus;
    Prepare("c:\\pixval");
    ASSERT_TRUE(QFile::setPermissions(home.path() + "/setup/pixval.exe",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString other = data.path() + "/other";
    WriteFile(other, "someone's file");
    // Readable and writable by the owner alone, so a mode change made through one of the links
    // would show in the comparison at the end.
    ASSERT_TRUE(QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner));
    // Made in advance to hold the links; a destination directory that already exists is accepted.
    QDir().mkpath(home.path() + "/pixval");
    ASSERT_TRUE(QFile::link(other, Target("readme.txt")));
    ASSERT_TRUE(QFile::link(other, Target("pixval.exe")));
    // This link points to nothing, and writing through it would create the missing file in the
    // data folder.
    ASSERT_TRUE(QFile::link(data.path() + "/nothing", Target("license.wri")));
    EXPECT_EQ(InstallFromForm(form), InstallOutcome::Installed);
    for (const QString &name : InstallFileList()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(QFileInfo(Target(name)).isSymLink());
        EXPECT_EQ(ReadFile(Target(name)), "bytes of " + name.toUtf8());
    }
    EXPECT_EQ(ReadFile(other), "someone's file");
    // Qt reports the rights of the current user beside those of the owner, so for a file of one's
    // own both sets appear.
    EXPECT_EQ(QFile::permissions(other), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_FALSE(QFileInfo::exists(data.path() + "/nothing"));
    EXPECT_EQ(Tree(data.path()), Entries{"other"});
    EXPECT_TRUE(QFileInfo(Target("pixval.exe")).isExecutable());
}

TEST_F(Installation, ModesOfReplacedAndNewCopies)
{
    PrivateBus bus;
    MakeInstallationSet(home.path() + "/setup");
    ASSERT_EQ(::chmod((home.path() + "/setup/pixval.exe").toLocal8Bit().constData(), 0755), 0);
    form.m_sourcePath = "C:\\setup";
    form.m_destPath = "C:\\pixval";
    QDir().mkpath(home.path() + "/pixval");
    struct Case {
        const char *file;
        mode_t umaskBits;
        mode_t oldMode; // 0: no old file
        mode_t expected;
    };
    // A new copy is limited by the umask: readme.txt gets 0644 under 022 and 0600 under 077. A
    // replacement starts from the old file's mode, so 0640 stays 0640. The program also gains
    // execute wherever the old mode allows reading: 0640 becomes 0750 and 0600 becomes 0700.
    const Case cases[] = {
        {"readme.txt", 022, 0, 0644}, {"readme.txt", 077, 0, 0600},    {"readme.txt", 022, 0640, 0640},
        {"pixval.exe", 022, 0, 0755}, {"pixval.exe", 022, 0640, 0750}, {"pixval.exe", 077, 0600, 0700},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " old " + std::to_string(c.oldMode) + " umask " +
                     std::to_string(c.umaskBits));
        const QByteArray target = Target(c.file).toLocal8Bit();
        ::unlink(target.constData());
        // The previous case's file has just been removed, so an old mode of 0 really means that no
        // target exists.
        if (c.oldMode) {
            WriteFile(Target(c.file), "old");
            // The mode is set explicitly because the umask in force would have cut the one given
            // at creation.
            ASSERT_EQ(::chmod(target.constData(), c.oldMode), 0);
        }
        // The umask belongs to the whole process, so it is changed for the copy alone and put back
        // before an assertion can leave the test.
        const mode_t previous = ::umask(c.umaskBits);
        const bool copied = CopyOneFile(form, c.file);
        ::umask(previous);
        ASSERT_TRUE(copied);
        struct stat st {};
        ASSERT_EQ(::stat(target.constData(), &st), 0);
        // The mask drops the file type but keeps the setuid, setgid and sticky bits, so a stray
        // one of these fails the comparison too.
        EXPECT_EQ(st.st_mode & 07777, c.expected);
    }
}

// Copies of a large program killed at random moments: the installed file is always the old one
// or the new one, whole. Beside it is at most the new file of a copy killed right before its
// rename, which the next copy clears.
TEST_F(Installation, ACopyKilledMidwayLeavesTheOldFileWhole)
{
    // 32 MB make the copy slow enough to be hit by a kill that comes 2 to 42 ms after the fork.
    // One byte in every 4096 is marked, so the contents are not the same throughout.
    QByteArray program(32 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < program.size(); i += 4096)
        program[i] = static_cast<char>(i / 4096);
    WriteFile(home.path() + "/setup/pixval.exe", program);
    form.m_sourcePath = "C:\\setup";
    form.m_destPath = "C:\\pixval";
    const QByteArray old("the old program");
    // A fixed seed repeats the same delays in each run, though where they strike still depends on
    // the machine.
    std::srand(1234);
    int killedMidway = 0;
    pid_t lastChild = 0;
    for (int round = 0; round < 12; ++round) {
        WriteFile(Target("pixval.exe"), old);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, so it runs none of the exit handlers and destructors
        // inherited from the test process, which would otherwise act on the parent's folders and
        // results.
        if (child == 0)
            ::_exit(CopyOneFile(form, "pixval.exe") ? 0 : 1);
        ::usleep(static_cast<useconds_t>(2000 + std::rand() % 40000));
        ::kill(child, SIGKILL);
        int status = 0;
        // The file may be read only after the child has been waited for; until then it could still
        // be writing or renaming.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const QByteArray now = ReadFile(Target("pixval.exe"));
        // A child that finished before the signal reports a normal exit, and then the new program
        // must be in place. A killed one may have died before or after its rename, so either
        // content is right as long as it is whole.
        if (WIFSIGNALED(status)) {
            ++killedMidway;
            EXPECT_TRUE(now == old || now == program) << "round " << round << ": " << now.size() << " bytes";
        } else {
            EXPECT_EQ(now, program) << "round " << round;
        }
        Entries left = Tree(home.path() + "/pixval");
        // Temporary names carry the process id of their copy. Only those of this round's child are
        // excused, so a leftover from an earlier round that was not cleared fails the comparison.
        const std::string killedOnes = "pixval.exe.tmp" + std::to_string(child) + "-";
        std::erase_if(left, [&](const std::string &name) { return name.starts_with(killedOnes); });
        EXPECT_EQ(left, Entries{"pixval.exe"}) << "round " << round;
        lastChild = child;
    }
    EXPECT_GT(killedMidway, 0) << "no copy was slow enough to be killed";
    // The planted name carries the id of the last child, which has already been reaped, so the
    // file belongs to no running copy and has to be cleared by the next one.
    WriteFile(Target(QStringLiteral("pixval.exe.tmp%1-stalecopy012").arg(lastChild)), "half");
    ASSERT_TRUE(CopyOneFile(form, "pixval.exe"));
    EXPECT_EQ(Tree(home.path() + "/pixval"), Entries{"pixval.exe"});
}

// The optional files of the set go after the six, each keeping its bytes and a program staying
// runnable: the grid module seventh, then the help viewer, so that Help works from the menu entry
// whatever PATH holds. The Program Manager commands stay the same.
TEST_F(Installation, TheSetsOptionalFilesAreCopiedAfterTheSix)
{
    // The contents include zero bytes and the length ends inside a 1000-byte block, so a copy that
    // treated them as text or wrote whole blocks would be noticed.
    QByteArray module(2500, '\0');
    for (int i = 0; i < module.size(); ++i)
        module[i] = static_cast<char>(i % 253);
    struct Extra {
        const char *name;
        QByteArray bytes;
        bool runnable;
    };
    const struct Case {
        const char *what;
        std::vector<Extra> extras;
    } cases[] = {
        {"the grid module", {{"grid.vbx", module, true}}},
        {"the grid module and the help viewer", {{"grid.vbx", "module", false}, {"winhelp", "viewer", true}}},
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A set and a destination of its own for each case.
        const QString set = QStringLiteral("setup%1").arg(++run);
        const QString dest = QStringLiteral("pixval%1").arg(run);
        const auto target = [&](const QString &name) { return home.path() + "/" + dest + "/" + name; };
        // Bus and server live for one case, so the count of commands starts again from zero.
        PrivateBus bus;
        RecordingServer progman("PROGMAN");
        ASSERT_TRUE(progman.Begin());
        MakeInstallationSet(home.path() + "/" + set);
        QStringList expected = {"Copying pixval.exe", "Copying pixval.hlp",  "Copying pixval.wri",
                                "Copying readme.txt", "Copying license.wri", "Copying register.txt"};
        // The extras must be listed in the order in which they are copied, because their status
        // texts are appended to the expected ones as they come.
        for (const Extra &extra : c.extras) {
            const QString source = home.path() + "/" + set + "/" + extra.name;
            WriteFile(source, extra.bytes);
            if (extra.runnable) {
                ASSERT_EQ(::chmod(source.toLocal8Bit().constData(), 0755), 0);
            }
            expected << QStringLiteral("Copying ") + extra.name;
        }
        form.statusTexts.clear();
        form.m_sourcePath = "C:\\" + set;
        form.m_destPath = "c:\\" + dest;
        EXPECT_EQ(InstallFromForm(form), InstallOutcome::Installed);
        EXPECT_EQ(form.statusTexts, expected);
        for (const Extra &extra : c.extras) {
            EXPECT_EQ(ReadFile(target(extra.name)), extra.bytes) << extra.name;
            if (extra.runnable) {
                EXPECT_TRUE(QFileInfo(target(extra.name)).isExecutable()) << extra.name;
            }
        }
        EXPECT_EQ(progman.Executes().size(), 7u) << "the Program Manager commands are unchanged";
    }
}

// A grid module that cannot be put in place (a folder of its name in the destination) fails the
// installation like any other file; the six are copied by then.
TEST_F(Installation, AGridModuleThatCannotBeCopiedFailsTheInstallation)
{
    PrivateBus bus;
    RecordingServer progman("PROGMAN");
    ASSERT_TRUE(progman.Begin());
    Prepare("c:\\pixval");
    WriteFile(home.path() + "/setup/grid.vbx", "module");
    // A file cannot be renamed over a directory, so this copy fails even for root, whom file
    // permissions would not stop.
    QDir().mkpath(Target("grid.vbx"));
    EXPECT_EQ(InstallFromForm(form), InstallOutcome::Failed);
    // Six texts for the fixed files and one for the module, whose text is set before its copy
    // fails.
    EXPECT_EQ(form.statusTexts.size(), 7);
    EXPECT_EQ(form.statusTexts.last(), "Copying grid.vbx");
    EXPECT_EQ(ReadFile(Target("register.txt")), "bytes of register.txt");
    EXPECT_TRUE(progman.Events().empty()) << "no group after a failed copy";
}

TEST_F(Installation, WithoutProgramManagerTheInstallationStillSucceeds)
{
    PrivateBus bus;
    Prepare("c:\\pixval");
    // A bus without a Program Manager only means that no group is made; the copied files still
    // count as an installation. A missing bus is treated differently in the last test.
    EXPECT_EQ(InstallFromForm(form), InstallOutcome::Installed);
    EXPECT_EQ(ReadFile(Target("license.wri")), "bytes of license.wri");
}

TEST_F(Installation, AProgramManagerThatNeverAnswersCostsAboutASecondACommand)
{
    PrivateBus bus;
    SilentServer progman(dde::ServiceBusName("PROGMAN"));
    ASSERT_TRUE(progman.Begin());
    // CreateProgramGroup is called directly here, so the trailing backslash that InstallFromForm
    // would have added is given by hand.
    form.m_destPath = "c:\\pixval\\";
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(CreateProgramGroup(form));
    const qint64 waited = timer.elapsed();
    EXPECT_EQ(progman.Executes(), 7);
    // Each of the seven commands waits about one second. The lower bound of 6300 ms leaves 100 ms
    // per command for timer tolerance, and the upper one of 28000 ms leaves room for a busy
    // machine.
    EXPECT_GE(waited, 7 * 900);
    EXPECT_LT(waited, 7 * 4000);
}

TEST_F(Installation, WithoutASessionBusTheInstallationFails)
{
    // Held as optionals so that both settings can be undone before the checks, not only at the end
    // of the test.
    std::optional<ScopedEnv> noBus, runtime;
    noBus.emplace("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    // With the address variable gone, a D-Bus client may still look for a socket in the runtime
    // directory, so that is pointed at a folder without one.
    runtime.emplace("XDG_RUNTIME_DIR", config.path().toStdString());
    Prepare("c:\\pixval");
    const InstallOutcome outcome = InstallFromForm(form);
    runtime.reset();
    noBus.reset();
    // The files are copied before the group is requested, so the failure comes from the last stage
    // and does not undo them.
    EXPECT_EQ(outcome, InstallOutcome::Failed);
    EXPECT_EQ(ReadFile(Target("register.txt")), "bytes of register.txt") << "the files stay copied";
}
