/*
 * Checks how a destination directory is judged and made: first the plain rules for name components
 * and path joining, then CreateTargetDirectory against real folders that stand in for DOS drives.
 * The home folder is what C: holds, and WriteDrives maps D: onto the data folder, so the host
 * trees can be compared after each call. A refused or failed destination must leave no new
 * directory behind.
 */
#include "InstallSteps.h"

#include "InstallFixture.h"

#include "dos/DosRuntime.h"

#include <QDir>

TEST(InstallSteps, PathComponentNames)
{
    // a.b.c passes with three characters after its first dot, while a.b.cd below fails with four.
    for (const char *good : {"pixval", "PIXVAL", "a.b", "abcdefgh", "abcdefgh.txt", "a.b.c", "x-y_z", "a,b", "a;b"})
        EXPECT_TRUE(IsValidPathComponent(good)) << good;
    for (const char *bad :
         {"", ".", "..", ".txt", "abcdefghi", "pixval.data", "a.b.cd", "my dir", "a&b", "a*b", "a:b", "a+b", "a.b c"})
        EXPECT_FALSE(IsValidPathComponent(bad)) << bad;
    // One backslash separates the parts: a root that already ends in one gets no second, while a
    // bare drive and an empty directory each receive one.
    EXPECT_EQ(JoinPath("c:\\pixval", "x"), "c:\\pixval\\x");
    EXPECT_EQ(JoinPath("c:\\", "x"), "c:\\x");
    EXPECT_EQ(JoinPath("c:", "x"), "c:\\x");
    EXPECT_EQ(JoinPath("", "x"), "\\x");
}

class TargetDirectory : public InstallFixture {};

TEST_F(TargetDirectory, DestinationsAgainstARealTree)
{
    const struct {
        const char *dest;
        bool ok;
        Entries homeAfter; // what C: holds afterwards (it starts with Tools/)
        Entries dataAfter;
        const char *cwdAfter; // the current drive's directory on success
    } cases[] = {
        {"c:\\pixval\\", true, {"Tools", "pixval"}, {}, "C:\\pixval"},
        {"c:\\pixval\\\\", false, {"Tools"}, {}, nullptr},
        {"c:\\", true, {"Tools"}, {}, "C:\\"},
        {"c:", true, {"Tools"}, {}, "C:\\"},
        {"c:\\my dir", false, {"Tools"}, {}, nullptr},
        {"c:\\abcdefghi", false, {"Tools"}, {}, nullptr},
        {"c:\\pixval.data", false, {"Tools"}, {}, nullptr},
        {"c:\\a&b", false, {"Tools"}, {}, nullptr},
        {"c:\\x\\..", false, {"Tools"}, {}, nullptr},
        {"c:\\a.b", true, {"Tools", "a.b"}, {}, "C:\\a.b"},
        {"c:\\PIXVAL", true, {"Tools", "PIXVAL"}, {}, "C:\\PIXVAL"},
        {"c:\\tools\\pixval", true, {"Tools", "Tools/pixval"}, {}, "C:\\tools\\pixval"},
        {"d:\\a\\b\\c", true, {"Tools"}, {"a", "a/b", "a/b/c"}, "D:\\a\\b\\c"},
        {"D:\\A\\b", true, {"Tools"}, {"A", "A/b"}, "D:\\A\\b"},
        {"q:\\pixval", false, {"Tools"}, {}, nullptr},
        {"1:\\pixval", false, {"Tools"}, {}, nullptr},
        {"new\\sub", true, {"Tools", "new", "new/sub"}, {}, "C:\\new\\sub"},
        // a name DOS cannot create although it passes the name check: B and then A are removed
        {"d:\\a\\b\\c;d", false, {"Tools"}, {}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dest);
        // Both trees are rebuilt for each case, since a directory left by the case before would
        // hide what this call made or removed.
        QDir(home.path()).removeRecursively();
        QDir(data.path()).removeRecursively();
        QDir().mkpath(home.path() + "/Tools");
        QDir().mkpath(data.path());
        WriteDrives("D=" + data.path() + "\n");
        RecordingForm form;
        form.m_destPath = c.dest;
        EXPECT_EQ(CreateTargetDirectory(form), c.ok);
        EXPECT_EQ(form.m_destPath, c.dest) << "the field itself is not changed";
        EXPECT_EQ(Tree(home.path()), c.homeAfter);
        EXPECT_EQ(Tree(data.path()), c.dataAfter);
        // Refused destinations carry a null pointer here, so the current directory is compared on
        // success only.
        if (c.cwdAfter) {
            EXPECT_EQ(dos::_getcwd(), c.cwdAfter);
        }
    }
}

TEST_F(TargetDirectory, AFailedCreationRemovesOnlyWhatThisRunMade)
{
    QDir().mkpath(home.path() + "/TOOLS");
    // The file takes the name of the last component, so that directory cannot be made. TOOLS was
    // there before the call, matched by tools in another case, and must survive the cleanup.
    WriteFile(home.path() + "/TOOLS/pixval", "a file in the way");
    RecordingForm form;
    form.m_destPath = "c:\\tools\\pixval";
    EXPECT_FALSE(CreateTargetDirectory(form));
    EXPECT_EQ(Tree(home.path()), (Entries{"TOOLS", "TOOLS/pixval"}));
    EXPECT_EQ(ReadFile(home.path() + "/TOOLS/pixval"), "a file in the way");
}
