/*
 * Runs execute strings through a ProgmanSession in this process and checks the files they leave.
 * The fixture points the session at a temporary home, Run sends a string and keeps its error text,
 * and MenuOrder reads the item order back from disk. Snapshots before and after show that refused
 * or repeated commands change nothing. The last test skips the session and gives MenuStore::Apply
 * paths outside its folders.
 */
#include "MenuFixture.h"

#include "progman/MenuNames.h"
#include "progman/ProgmanSession.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace progman;
using namespace progman_test;

namespace {

// What desktop-file-validate says about a file: empty when it finds nothing wrong.
std::string ValidatorComplaints(const fs::path &file)
{
    // The report is written beside the checked file and must be removed, or it would show up in
    // later snapshots.
    const fs::path report = file.parent_path() / "validate.out";
    const std::string command = "desktop-file-validate '" + file.string() + "' > '" + report.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::string text = ReadText(report);
    fs::remove(report);
    // A failure without output still counts as a complaint, so it cannot pass for a valid file.
    if (status != 0 && text.empty())
        text = "desktop-file-validate failed with status " + std::to_string(status);
    return text;
}

class ProgmanSessionTest : public ::testing::Test {
protected:
    // The tests reach the temporary home as c: and the folder d under the root as d:. The viewer
    // is just a path to be written into Exec lines; no such program has to exist.
    ProgmanSessionTest()
        : session(MenuStore(MenuDirs::Under(t.dataHome, t.configHome)),
                  dos::DriveMap::FromSettings("[Drives]\nD=" + (t.root / "d").string() + "\n", t.home.string()),
                  "/opt/bin/winhelp")
    {
    }

    bool Run(const std::string &text)
    {
        // Execute leaves the string alone on success, so starting from an empty one clears the
        // error of an earlier run.
        std::string error;
        const bool ok = session.Execute(text, &error);
        last = error;
        return ok;
    }

    std::vector<std::string> MenuOrder() const
    {
        // A new store reads the menu from disk, so the order does not come from anything the
        // session remembers.
        const Group group = MenuStore(MenuDirs::Under(t.dataHome, t.configHome)).Load("pixval");
        return group.items;
    }

    // Must stay above session, whose constructor arguments use its paths.
    TempHome t;
    ProgmanSession session;
    std::string last;
};

} // namespace

TEST_F(ProgmanSessionTest, InstallerCommandsMakeAGroupWithSixItemsThatStartTheRightPrograms)
{
    // Each command is an execute of its own, so the active group has to carry over from one to the
    // next.
    for (const std::string &command : InstallerCommands())
        ASSERT_TRUE(Run(command)) << command << ": " << last;

    const auto directory = EntryKeys(t.Directories() / "progman-pixval.directory");
    EXPECT_EQ(directory.at("Type"), "Directory");
    EXPECT_EQ(directory.at("Name"), "Pixval");
    const std::string menu = ReadText(t.Menus() / "progman-pixval.menu");
    EXPECT_NE(menu.find("<Name>Applications</Name>"), std::string::npos);
    EXPECT_NE(menu.find("<Directory>progman-pixval.directory</Directory>"), std::string::npos);

    std::vector<std::string> order;
    for (const ExpectedItem &item : ExpectedInstallerItems(t, "/opt/bin/winhelp")) {
        const auto keys = EntryKeys(t.Applications() / item.file);
        ASSERT_FALSE(keys.empty()) << item.file;
        EXPECT_EQ(keys.at("Type"), "Application");
        EXPECT_EQ(keys.at("Name"), item.name);
        EXPECT_EQ(ParseExecLine(keys.at("Exec")), item.argv) << keys.at("Exec");
        EXPECT_NE(menu.find("<Filename>" + item.file + "</Filename>"), std::string::npos) << item.file;
        order.push_back(item.file);
    }
    // The command gave no working folder, so the program's own folder is used.
    EXPECT_EQ(EntryKeys(t.Applications() / "progman-pixval-pixval.desktop").at("Path"), (t.home / "pixval").string());
    EXPECT_EQ(MenuOrder(), order);
    for (const std::string &file : order)
        EXPECT_EQ(ValidatorComplaints(t.Applications() / file), "") << file;
    EXPECT_EQ(ValidatorComplaints(t.Directories() / "progman-pixval.directory"), "");

    // Running the installation again leaves the same menu.
    const auto before = Snapshot(t.root);
    // Creating the group again keeps it, and an item with a known name is rewritten at its old
    // place, so the files match byte for byte.
    for (const std::string &command : InstallerCommands())
        ASSERT_TRUE(Run(command)) << command;
    EXPECT_EQ(Snapshot(t.root), before);
}

TEST_F(ProgmanSessionTest, ItemArgumentsAndTheOtherCommands)
{
    ASSERT_TRUE(Run("[CreateGroup(\"Tools, old\")][AddItem(c:\\pixval\\pixval.exe c:\\pixval\\readme.txt /x,"
                    "Viewer,c:\\pixval\\icon.png,0,10,10,d:\\work,0,1,0)]"))
        << last;
    const auto keys = EntryKeys(t.Applications() / "progman-tools_2c_20old-viewer.desktop");
    ASSERT_FALSE(keys.empty());
    // The DOS path among the arguments is translated as well and finds the real file, while the
    // switch /x passes through unchanged.
    EXPECT_EQ(ParseExecLine(keys.at("Exec")),
              (std::vector<std::string>{(t.home / "pixval/PIXVAL.EXE").string(),
                                        (t.home / "pixval/readme.txt").string(), "/x"}));
    // The fixture creates neither this folder nor the icon, so both paths are translated without
    // having to exist.
    EXPECT_EQ(keys.at("Path"), (t.root / "d/work").string());
    EXPECT_EQ(keys.at("Icon"), (t.home / "pixval/icon.png").string());

    // A Windows program of its own opens its document with the desktop's handler.
    ASSERT_TRUE(Run("[AddItem(write.exe c:\\pixval\\pixval.wri,Guide)]")) << last;
    EXPECT_EQ(ParseExecLine(EntryKeys(t.Applications() / "progman-tools_2c_20old-guide.desktop").at("Exec")),
              (std::vector<std::string>{"xdg-open", (t.home / "pixval/pixval.wri").string()}));

    // ReplaceItem: the next AddItem takes the replaced item's place.
    ASSERT_TRUE(Run("[CreateGroup(Pixval)][AddItem(c:\\pixval\\readme.txt,A)][AddItem(c:\\pixval\\readme.txt,B)]"
                    "[AddItem(c:\\pixval\\readme.txt,C)]"));
    // B stood at position 1. Removing it leaves A, C, and D goes in at 1, giving A, D, C.
    ASSERT_TRUE(Run("[ReplaceItem(B)][AddItem(c:\\pixval\\license.wri,D)]")) << last;
    EXPECT_EQ(MenuOrder(), (std::vector<std::string>{"progman-pixval-a.desktop", "progman-pixval-d.desktop",
                                                     "progman-pixval-c.desktop"}));
    EXPECT_FALSE(fs::exists(t.Applications() / "progman-pixval-b.desktop"));
    // The item was added as A; names are compared without regard to case.
    ASSERT_TRUE(Run("[DeleteItem(a)]"));
    EXPECT_FALSE(fs::exists(t.Applications() / "progman-pixval-a.desktop"));
    EXPECT_FALSE(Run("[DeleteItem(a)]")) << "deleting a missing item is refused";

    // ShowGroup makes a group active again; DeleteGroup removes it with its items.
    ASSERT_TRUE(Run("[ShowGroup(\"tools, OLD\",1)][DeleteItem(Guide)][Reload][DeleteGroup(Pixval)]")) << last;
    // ShowGroup found the group in another spelling, and Guide was deleted from it although Pixval
    // had been active before.
    EXPECT_FALSE(fs::exists(t.Applications() / "progman-tools_2c_20old-guide.desktop"));
    EXPECT_FALSE(fs::exists(t.Directories() / "progman-pixval.directory"));
    EXPECT_FALSE(fs::exists(t.Menus() / "progman-pixval.menu"));
    EXPECT_FALSE(fs::exists(t.Applications() / "progman-pixval-c.desktop"));
    // Deleting Pixval by name leaves the active group and its remaining item alone.
    EXPECT_TRUE(fs::exists(t.Applications() / "progman-tools_2c_20old-viewer.desktop"));
    EXPECT_FALSE(session.ExitRequested());
    ASSERT_TRUE(Run("[ExitProgman(1)]"));
    EXPECT_TRUE(session.ExitRequested());
}

TEST_F(ProgmanSessionTest, RefusedCommandsChangeNothing)
{
    for (const std::string &command : InstallerCommands())
        ASSERT_TRUE(Run(command));
    // The snapshot covers the whole temporary root, so a stray file beside the menu folders would
    // be noticed too.
    const auto before = Snapshot(t.root);
    const std::string hostile[] = {
        "[CreateGroup(../../../home/evil)]",             // becomes a safe name: accepted, checked below
        "[CreateGroup(ok)][AddItem(q:\\nodrive.exe,X)]", // the second fails: the first is not applied
        "[CreateGroup(a\nName=evil)]",
        "[AddItem(c:\\pixval\\readme.txt,\"Read\nExec=rm -rf ~\")]",
        "[AddItem(c:\\pixval\\readme.txt,\"unbalanced)]",
        "[AddItem(c:\\pixval\\readme.txt,x) [DeleteGroup(Pixval)]",
        "[DeleteGroup(Pixval)][Frobnicate]",
        "[ShowGroup(nosuchgroup,1)][AddItem(c:\\pixval\\readme.txt)]",
        "[AddItem(c:\\pixval\\readme.txt extra,x)]",
        "[AddItem(relative\\path.exe,x)]",
        "[DeleteGroup(nosuchgroup)]",
        "[DeleteGroup(Pixval)][DeleteItem(]",
        "[AddItem(\"c:\\pixval\\pixval.exe\" z:\\etc\\passwd,ok)",
        "[AddItem(c:\\pixval\\a=b.exe,X)]", // '=' in the program name
        "[AddItem(\"c:\\pi=x\\pixval.exe\" arg,X)]",
        "[AddItem(pixval.exe,X,,,,,c:\\a=b)]",
    };
    // Starts at 1 because the first string is accepted and gets its own checks below.
    for (std::size_t i = 1; i < std::size(hostile); ++i) {
        EXPECT_FALSE(Run(hostile[i])) << hostile[i];
        EXPECT_FALSE(last.empty()) << hostile[i];
        // The same snapshot serves the whole loop, so a change made by one string cannot become
        // the baseline for the next.
        EXPECT_EQ(Snapshot(t.root), before) << hostile[i];
    }
    // One of the strings creates the group ok before it fails. Had the planned state been kept, ok
    // would be active now.
    EXPECT_EQ(session.ActiveGroup(), "pixval") << "a refused execute moved the active group";

    ASSERT_TRUE(Run(hostile[0]));
    for (const auto &[path, text] : Snapshot(t.root)) {
        EXPECT_TRUE(path.rfind("data/", 0) == 0 || path.rfind("config/", 0) == 0 || path.rfind("home/pixval/", 0) == 0)
            << path;
        // The slash matters: the safe file name itself contains evil, but no folder of that name
        // may appear.
        EXPECT_EQ(path.find("evil/"), std::string::npos) << path;
    }
    // Dots and slashes are encoded in the file name, while the Name key keeps the text as it was
    // given.
    EXPECT_EQ(EntryKeys(t.Directories() / "progman-_2e_2e_2f_2e_2e_2f_2e_2e_2fhome_2fevil.directory").at("Name"),
              "../../../home/evil");
}

TEST_F(ProgmanSessionTest, OddNamesAndArgumentsGiveValidEntriesThatRunWhatWasAsked)
{
    // Mixes a leading blank, characters with a meaning in desktop entries or a shell, and é as the
    // single byte e9. The quotes in the command keep the leading blank.
    const std::string name = " Odd; Name=$HOME %f \\ \xe9";
    ASSERT_TRUE(
        Run("[CreateGroup(\"" + name + "\")][AddItem(c:\\pixval\\pixval.exe $x 100% a;b `id` \\n,\"" + name + "\")]"))
        << last;
    // SafeName gets the decoded text here, with é as its two UTF-8 bytes. Lower case gives the
    // same result as the original spelling.
    const std::string group = SafeName(" odd; name=$home %f \\ \xc3\xa9");
    const fs::path entry = t.Applications() / ("progman-" + group + "-" + group + ".desktop");
    ASSERT_TRUE(fs::exists(entry)) << entry;
    EXPECT_EQ(ValidatorComplaints(entry), "");
    EXPECT_EQ(ValidatorComplaints(t.Directories() / ("progman-" + group + ".directory")), "");
    const auto keys = EntryKeys(entry);
    // EntryKeys does not unescape, so the blank shows as \s and the backslash is doubled. The
    // percent sign stays single, because field codes belong to Exec.
    EXPECT_EQ(keys.at("Name"), "\\sOdd; Name=$HOME %f \\\\ \xc3\xa9");
    // The last argument is a backslash followed by n and must not come back as a line break.
    EXPECT_EQ(ParseExecLine(keys.at("Exec")),
              (std::vector<std::string>{(t.home / "pixval/PIXVAL.EXE").string(), "$x", "100%", "a;b", "`id`", "\\n"}));
}

// '=' may stand in arguments and documents, only not in the program's name.
TEST_F(ProgmanSessionTest, AnEqualsSignOutsideTheProgramNameIsKept)
{
    ASSERT_TRUE(
        Run("[CreateGroup(Pixval)][AddItem(c:\\pixval\\pixval.exe a=b,Args)][AddItem(c:\\pixval\\a=b.txt,Doc)]"))
        << last;
    EXPECT_EQ(ParseExecLine(EntryKeys(t.Applications() / "progman-pixval-args.desktop").at("Exec")),
              (std::vector<std::string>{(t.home / "pixval/PIXVAL.EXE").string(), "a=b"}));
    // The '=' is in the document's path, which is an argument of xdg-open, so the entry is
    // accepted.
    EXPECT_EQ(ParseExecLine(EntryKeys(t.Applications() / "progman-pixval-doc.desktop").at("Exec")),
              (std::vector<std::string>{"xdg-open", (t.home / "pixval/a=b.txt").string()}));
}

// Links planted where the menu files and their temporary files go: nothing is written through
// them and nothing is created outside the menu folders.
TEST_F(ProgmanSessionTest, PlantedLinksAreReplacedNotFollowed)
{
    for (const std::string &command : InstallerCommands())
        ASSERT_TRUE(Run(command));
    const fs::path outside = t.root / "outside";
    fs::create_directories(outside);
    WriteText(outside / "victim", "someone's file");
    // Differs from the 0644 that the menu files get, so a permission change made through a link
    // would be seen.
    fs::permissions(outside / "victim", fs::perms(0600));
    // Rebuilds the names of the store's temporary files, so it must follow any change to that
    // naming. If the two differed, the planted links would remain and the last check of this test
    // would fail.
    const std::string pid = std::to_string(::getpid());
    const fs::path item = t.Applications() / "progman-pixval-pixval.desktop";
    const fs::path directory = t.Directories() / "progman-pixval.directory";
    const fs::path menu = t.Menus() / "progman-pixval.menu";
    const fs::path readme = t.Applications() / "progman-pixval-readme_2etxt.desktop";
    fs::create_symlink(outside / "victim", item.string() + ".tmp" + pid);
    // This link and the next have no target yet; writing through them would create a file in
    // outside.
    fs::create_symlink(outside / "created-by-directory", directory.string() + ".tmp" + pid);
    fs::create_symlink(outside / "created-by-menu", menu.string() + ".tmp" + pid);
    fs::remove(readme);
    // Stands at the final name rather than a temporary one, to test the replacement of the menu
    // file itself.
    fs::create_symlink(outside / "victim", readme);

    for (const std::string &command : InstallerCommands())
        ASSERT_TRUE(Run(command)) << command << ": " << last;

    EXPECT_EQ(ReadText(outside / "victim"), "someone's file");
    EXPECT_EQ(fs::status(outside / "victim").permissions(), fs::perms(0600));
    // The one file is victim.
    EXPECT_EQ(Snapshot(outside).size(), 1u) << "nothing created outside the menu folders";
    EXPECT_FALSE(fs::is_symlink(readme));
    EXPECT_EQ(EntryKeys(readme).at("Name"), "readme.txt");
    for (const fs::path &written : {item, directory, menu, readme}) {
        EXPECT_EQ(fs::status(written).permissions(), fs::perms(0644)) << written;
        // symlink_status looks at the link itself, so a leftover link is found even when its
        // target does not exist.
        EXPECT_FALSE(fs::exists(fs::symlink_status(written.string() + ".tmp" + pid))) << written;
    }
}

TEST_F(ProgmanSessionTest, AddItemWithoutAGroupIsRefused)
{
    // The session is new and has no active group, so the command fails while it is being planned.
    EXPECT_FALSE(Run("[AddItem(c:\\pixval\\readme.txt)]"));
    // The fixture does not create this folder, so its absence shows that the store wrote nothing.
    EXPECT_FALSE(fs::exists(t.Applications()));
}

TEST_F(ProgmanSessionTest, NoChangeIsMadeOutsideTheMenuFolders)
{
    // Apply is called directly because the commands build their paths from safe names and so do
    // not reach these cases.
    const MenuStore store(MenuDirs::Under(t.dataHome, t.configHome));
    const auto before = Snapshot(t.root);
    // Comes first in each batch: if Apply wrote files before checking all the paths, this one
    // would appear in the snapshot.
    const MenuStore::FileChange good{t.Applications() / "progman-ok.desktop", std::string("[Desktop Entry]\n")};
    // A file above the folders, one in a subfolder, a path ending in "..", and a menu file next to
    // the merged folder instead of in it.
    for (const fs::path &bad : {t.root / "outside.desktop", t.Applications() / "sub" / "x.desktop",
                                t.Applications() / "..", t.Menus().parent_path() / "other.menu"}) {
        std::string error;
        EXPECT_FALSE(store.Apply({good, {bad, std::string("x")}}, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Snapshot(t.root), before) << bad;
    }
    std::string error;
    // The same change alone goes through, so the refusals above were due to the second path.
    EXPECT_TRUE(store.Apply({good}, error)) << error;
    EXPECT_EQ(ReadText(good.path), "[Desktop Entry]\n");
}
