/*
 * Checks how settings are parsed, changed, written and read back as INI text, and how a list of
 * recent files is kept in them. Text goes through Parse or Load into a CProfileFile, Set changes
 * it, and Serialize or Save writes it out. The file tests work in temporary directories with
 * links, pipes, folders and leftover temporary files, and compare bytes and directory listings.
 * CRecentFileList holds its own entries and meets the profile only in ReadList and WriteList, so a
 * changed list reaches the disk only after WriteList and then Save.
 */
#include "framework/Profile.h"
#include "framework/RecentFileList.h"
#include "log/testing/IoLogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Opens in binary so that CR LF is compared byte for byte. A file that can't be opened gives an
// empty string, the same as an empty file.
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(FrameworkProfile, ReadsThroughJunkAndKeepsNamesLiterally)
{
    // Line ends are mixed on purpose: both CR LF and a bare LF must end a line.
    std::string text = "stray line before any section\r\n"
                       "[Recent File List]\r\n"
                       "File1=C:\\GRAPHS\\PLOT.BMP\r\n"
                       "garbage without equals\n"
                       "=no key\n"
                       "  File2 =  /home/u/a b.pcx  \n"
                       "file1=ignored duplicate\n"
                       "[broken header\n"
                       "Orphan=1\n"
                       "; a comment\n"
                       "[Other]\n"
                       "Count=12abc\n";
    // Ten characters past the limit before the equals sign. The whole line is dropped, not cut, as
    // the key list of Other shows.
    text += std::string(CProfileFile::kMaxLine + 10, 'x') + "=overlong\n";
    // The length 8 is given because a plain C string would stop at the NUL. The line is dropped as
    // well.
    text += std::string("Nul=a\0b\n", 8);
    text += "Last=ok"; // no line end at the end of the file

    CProfileFile profile;
    profile.Parse(text);
    EXPECT_EQ(profile.Sections(), (std::vector<std::string>{"Recent File List", "Other"}));
    // Section and key names match without regard to case, and the first of two equal keys wins:
    // the later file1 is ignored.
    EXPECT_EQ(profile.GetString("recent file list", "FILE1"), "C:\\GRAPHS\\PLOT.BMP");
    // Blanks around the key and the value are trimmed, but the one inside the path stays.
    EXPECT_EQ(profile.GetString("Recent File List", "File2"), "/home/u/a b.pcx");
    EXPECT_EQ(profile.Keys("Recent File List"), (std::vector<std::string>{"File1", "File2"}));
    // A header without its closing bracket opens no section, yet ends the one before it: Orphan
    // belongs to neither.
    EXPECT_FALSE(profile.Get("Recent File List", "Orphan"));
    // Leading digits are enough: 12abc reads as 12, and the default is not used.
    EXPECT_EQ(profile.GetInt("Other", "Count", -1), 12);
    EXPECT_EQ(profile.Keys("Other"), (std::vector<std::string>{"Count", "Last"}));
    EXPECT_FALSE(profile.Get("Missing Section", "File1"));
    EXPECT_EQ(profile.GetString("Missing Section", "File1", "fallback"), "fallback");
    EXPECT_EQ(profile.GetInt("Missing Section", "File1", 7), 7);
}

TEST(FrameworkProfile, WritesASoundFileWithCrLf)
{
    CProfileFile profile;
    profile.Parse("[Recent File List]\nFile1=a\n");
    // Line breaks are taken out of the value. Otherwise the text after them would be read back as
    // a section and key of its own.
    profile.Set("Recent File List", "File2", "b\r\n[Injected]\r\nx=y");
    profile.Set("Settings", "Key=Name", "v");
    // The bracket is dropped from the section name, which makes it Settings, so this key joins the
    // one set before. The key loses its leading bracket and semicolon, which would make the line a
    // header or a comment.
    profile.Set("Sett]ings", "[;Key", "w");
    EXPECT_EQ(profile.Serialize(), "[Recent File List]\r\nFile1=a\r\nFile2=b[Injected]x=y\r\n\r\n"
                                   "[Settings]\r\nKeyName=v\r\nKey=w\r\n");

    QTemporaryDir dir;
    const std::string path = dir.filePath("PIXVAL.INI").toStdString();
    ASSERT_TRUE(profile.Save(path));
    CProfileFile again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.Serialize(), profile.Serialize());
    EXPECT_EQ(ReadFile(path), profile.Serialize());

    CProfileFile missing;
    // A missing file loads as an empty profile and counts as success, as on a first run.
    EXPECT_TRUE(missing.Load(dir.filePath("NONE.INI").toStdString()));
    EXPECT_TRUE(missing.Sections().empty());
    // Save does not create missing directories.
    EXPECT_FALSE(profile.Save(dir.filePath("no/dir/X.INI").toStdString()));

    // A profile kept elsewhere and linked in place stays linked, and the file it names changes.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("kept")));
    const QString kept = dir.filePath("kept/PIXVAL.INI");
    const QString link = dir.filePath("LINKED.INI");
    // An empty profile is saved first so that the link points to an existing file.
    ASSERT_TRUE(CProfileFile().Save(kept.toStdString()));
    ASSERT_TRUE(QFile::link(kept, link));
    ASSERT_TRUE(profile.Save(link.toStdString()));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFile(kept.toStdString()), profile.Serialize());
}

namespace {

// The number of a process that has ended.
pid_t EndedProcess()
{
    // The child leaves with _exit, so it runs none of the test program's exit handlers and flushes
    // none of its copied buffers.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Waiting reaps the child; until then its number would still belong to a zombie process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

// A link planted at the name the profile's temporary file once had, and the files a killed run
// left: nothing is written through the link, the leftovers are never read and go at the next save.
TEST(FrameworkProfile, TemporaryFilesBesideTheProfile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("PIXVAL.INI").toStdString();
    const std::string victim = dir.filePath("victim").toStdString();
    {
        std::ofstream(victim) << "someone's file";
    }
    // A known mode, so that a change of permissions through the link would show as well as a
    // change of content.
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    // Carries the number of this running process, unlike the two leftovers below, which carry that
    // of an ended one.
    const std::string planted = path + ".tmp" + std::to_string(::getpid());
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    const std::string ended = path + ".tmp" + std::to_string(EndedProcess());
    {
        // Two forms of leftover name, with and without a suffix. The second holds a valid section,
        // so reading it by mistake would show in Sections.
        std::ofstream(ended) << "";
        std::ofstream(ended + "-abcdefabcdef") << "[Recent File List]\r\nFile1=/stale/one.bmp\r\n";
    }

    CProfileFile profile;
    ASSERT_TRUE(profile.Load(path));
    EXPECT_TRUE(profile.Sections().empty()) << "a half-written file of an earlier run is not read";
    profile.Set("Recent File List", "File1", "/home/u/plot.bmp");
    ASSERT_TRUE(profile.Save(path));
    EXPECT_EQ(ReadFile(path), "[Recent File List]\r\nFile1=/home/u/plot.bmp\r\n");
    EXPECT_EQ(ReadFile(victim), "someone's file");
    struct stat st {};
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Hidden and system entries are listed too, so no leftover can escape the check. The planted
    // link is gone and its target remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"PIXVAL.INI", "victim"}));
}

// Neither waits for a writer nor keeps what was read before: nothing is read from them.
TEST(FrameworkProfile, APipeOrADirectoryIsNotReadAsAProfile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pipe = dir.filePath("PIPE.INI").toStdString();
    // Opening a pipe for reading normally blocks until a writer comes, so a Load that simply
    // opened it would hang here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = dir.filePath("FOLDER.INI").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    for (const std::string &path : {pipe, folder}) {
        SCOPED_TRACE(path);
        CProfileFile profile;
        // Filled beforehand to show that a failed Load empties the profile instead of keeping the
        // old entries.
        profile.Parse("[Recent File List]\nFile1=a\n");
        EXPECT_FALSE(profile.Load(path));
        EXPECT_TRUE(profile.Sections().empty());
    }
    EXPECT_FALSE(CProfileFile().Save(folder));
    // The failed Save left no temporary file behind. The folder is not listed because directories
    // are not asked for.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList{"PIPE.INI"});
}

// The program goes on without its settings; the log says which file and why.
TEST(FrameworkProfile, AProfileThatCannotBeReadOrSavedLogsWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("FOLDER.INI");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString nowhere = dir.filePath("no/dir/X.INI");
    IoLogCapture log;
    CProfileFile profile;
    EXPECT_FALSE(profile.Load(folder.toStdString()));
    EXPECT_FALSE(profile.Save(nowhere.toStdString()));
    EXPECT_TRUE(profile.Load(dir.filePath("NONE.INI").toStdString())) << "a missing profile is no failure";
    // Two lines for three calls: the missing profile logs nothing. The save's reason is the
    // system's own text for ENOENT.
    EXPECT_EQ(log.Text(), ("profile read failed: " + folder + ": not a regular file\n" +
                           "profile save failed: " + nowhere + ": " + QString::fromLocal8Bit(std::strerror(ENOENT)))
                              .toStdString());
}

TEST(FrameworkProfile, AnyJunkIsRewrittenToAFileThatReadsTheSame)
{
    // A fixed seed gives the same inputs on each run, so a failing round can be repeated.
    std::mt19937 random(12345);
    const std::string alphabet = "[]=;\r\n \tabcXYZ019\\/%#";
    for (int round = 0; round < 300; ++round) {
        std::string junk(std::size_t(random() % 400), ' ');
        // About one character in four is an arbitrary byte. The rest come from an alphabet rich in
        // brackets, equals signs and line ends, so that sections and keys do turn up.
        for (char &c : junk)
            c = random() % 4 == 0 ? char(random() % 256) : alphabet[random() % alphabet.size()];
        CProfileFile first;
        first.Parse(junk);
        const std::string written = first.Serialize();
        CProfileFile second;
        second.Parse(written);
        // Equal text alone would not reveal a value altered by the first writing, so the loops
        // below also compare each value with the first parse.
        ASSERT_EQ(second.Serialize(), written) << "round " << round;
        for (const std::string &section : first.Sections())
            for (const std::string &key : first.Keys(section))
                ASSERT_EQ(second.Get(section, key), first.Get(section, key));
    }
}

TEST(FrameworkRecentFiles, MenuTextsShowShortPaths)
{
    struct Case {
        const char *path;
        const char *currentDir;
        const char *shown;
    };
    // With a limit of 30, leading folders give way to /... one by one until the rest fits.
    // /.../2026/december/scan.bmp has 27 characters; with /measurements it would have 40. If no
    // folder fits, /.../a.bmp remains, and a file name of 35 characters is shown whole. Only the
    // file's own folder as current directory reduces the path to its name; a parent folder does
    // not.
    const Case cases[] = {
        {"/home/ann/plots/scan.bmp", "/home/ann/plots", "scan.bmp"},
        {"/home/ann/plots/scan.bmp", "/home/ann/plots/", "scan.bmp"},
        {"/home/ann/plots/scan.bmp", "/home/ann", "/home/ann/plots/scan.bmp"},
        {"/home/ann/measurements/2026/december/scan.bmp", "/", "/.../2026/december/scan.bmp"},
        {"/home/ann/measurements/2026/december-and-later/a.bmp", "/", "/.../december-and-later/a.bmp"},
        {"/home/ann/measurements/2026/december-and-much-later/a.bmp", "/", "/.../a.bmp"},
        {"/home/ann/measurements/a-very-long-file-name-of-a-scan.bmp", "/", "a-very-long-file-name-of-a-scan.bmp"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AbbreviatePath(c.path, 30, c.currentDir), c.shown) << c.path;

    CRecentFileList list(57616, "Recent File List", "File%1", 4);
    list.Add("/home/ann/R&D/plot.bmp");
    // The ampersand before the number marks the menu's access key. One that belongs to the path is
    // doubled, or the menu would take it for another mark.
    EXPECT_EQ(list.GetMenuText(0, "/home/ann/R&D"), "&1 plot.bmp");
    EXPECT_EQ(list.GetMenuText(0, "/"), "&1 /home/ann/R&&D/plot.bmp");
}

TEST(FrameworkRecentFiles, FourEntriesNewestFirstSurvivingAReload)
{
    CRecentFileList list(57616, "Recent File List", "File%1", 4);
    // Five paths for four places: the oldest, /a/1.bmp, falls out.
    for (const char *path : {"/a/1.bmp", "/a/2.bmp", "/a/3.bmp", "/a/4.bmp", "/a/5.bmp"})
        list.Add(path);
    EXPECT_EQ(list.Paths(), QStringList({"/a/5.bmp", "/a/4.bmp", "/a/3.bmp", "/a/2.bmp"}));
    list.Add("/a/3.bmp"); // an entry opened again moves to the top
    EXPECT_EQ(list.Paths(), QStringList({"/a/3.bmp", "/a/5.bmp", "/a/4.bmp", "/a/2.bmp"}));
    EXPECT_EQ(list.GetMenuText(0), "&1 /a/3.bmp");

    QTemporaryDir dir;
    const std::string path = dir.filePath("PIXVAL.INI").toStdString();
    CProfileFile profile;
    // An entry outside the list's section, which must survive WriteList and the reload.
    profile.Set("Other", "Keep", "1");
    list.WriteList(profile);
    ASSERT_TRUE(profile.Save(path));
    EXPECT_NE(ReadFile(path).find("[Recent File List]\r\nFile1=/a/3.bmp\r\nFile2=/a/5.bmp\r\n"), std::string::npos);

    CProfileFile reread;
    ASSERT_TRUE(reread.Load(path));
    CRecentFileList restored(57616, "Recent File List", "File%1", 4);
    restored.ReadList(reread);
    // The order must hold as well: File1 is the newest, so passing the entries to Add in file
    // order would reverse the list.
    EXPECT_EQ(restored.Paths(), list.Paths());
    EXPECT_EQ(reread.GetString("Other", "Keep"), "1");

    list.Remove(0);
    // Written into the profile that still holds four entries. With three left, WriteList must also
    // remove the old File4.
    list.WriteList(profile);
    EXPECT_FALSE(profile.Get("Recent File List", "File4"));
}
