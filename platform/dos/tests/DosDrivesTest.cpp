/*
 * Checks the drive map against settings text, fixed host paths and a temporary directory, and then
 * the name rules it relies on. The first two tests build their maps from strings and compare
 * results as text; the third needs real directories, because the lookup of names reads the disk.
 * The last one calls the name functions directly.
 */
#include "dos/DosDrives.h"
#include "dos/DosNames.h"

#include "TempTree.h"

#include <gtest/gtest.h>

using dos::DriveMap;

TEST(DosDrives, SettingsGiveFurtherLettersAndJunkIsIgnored)
{
    const std::string ini = "garbage line\n"
                            "[Other]\nE=/mnt/other\n"
                            "[ drives ]\r\n"
                            "d = /mnt/data/ \r\n"
                            "C=/elsewhere\n"       // C: stays the home directory
                            "Z=/tmp\n"             // Z: stays the root
                            "D=/second/wins/not\n" // the first line of a letter wins
                            "F=relative/path\n"
                            "GH=/two/letters\n"
                            "\x01\xff=\xfe\n"
                            "; K=/comment\n"
                            "Y=/y\n" +
                            std::string(5000, 'x') + "\n";
    const DriveMap map = DriveMap::FromSettings(ini, "/home/u/");
    EXPECT_EQ(map.Root('C'), "/home/u");
    EXPECT_EQ(map.Root('c'), "/home/u");
    EXPECT_EQ(map.Root('Z'), "/");
    EXPECT_EQ(map.Root('D'), "/mnt/data");
    EXPECT_EQ(map.Root('Y'), "/y");
    // E stands in another section, F has a relative path, G is part of a two-letter key, K is in a
    // comment and A has no line.
    for (const char absent : {'E', 'F', 'G', 'K', 'A'})
        EXPECT_FALSE(map.Root(absent)) << absent;
}

TEST(DosDrives, HostPathGoesToTheDriveWithTheDeepestRoot)
{
    // E's root is the beginning of D's as text, so "/home/u/data/a" would fit both if components
    // were not compared whole.
    const DriveMap map = DriveMap::FromSettings("[Drives]\nD=/home/u/data\nE=/home/u/dat\n", "/home/u");
    const struct {
        const char *host;
        const char *dos;
    } cases[] = {
        {"/home/u", "C:\\"},
        {"/home/u/", "C:\\"},
        {"/home/u/x/y.txt", "C:\\x\\y.txt"},
        {"/home/u/data/a", "D:\\a"},
        {"/home/u/data", "D:\\"},
        {"/home/u/database", "C:\\database"}, // a root holds only whole components
        {"/home/user2", "Z:\\home\\user2"},
        {"/", "Z:\\"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(map.ToDosPath(c.host), c.dos) << c.host;
    EXPECT_FALSE(map.ToDosPath("relative/x"));
}

TEST(DosDrives, DosPathFindsExistingNamesWithoutRegardToCase)
{
    TempTree tree;
    tree.MakeDir("Tools/PixVal");
    const DriveMap map = DriveMap::FromSettings("", tree.Root());
    // The first two names are found on disk in their real case; New does not exist, so it and Sub
    // stay as typed.
    EXPECT_EQ(map.ToHostPath("C:\\TOOLS\\pixval\\New\\Sub"), tree.Path("Tools/PixVal/New/Sub"));
    EXPECT_EQ(map.ToHostPath("c:\\tools"), tree.Path("Tools"));
    EXPECT_EQ(map.ToHostPath("C:\\"), tree.Root());
    EXPECT_FALSE(map.ToHostPath("Q:\\x")); // not mapped
    EXPECT_FALSE(map.ToHostPath("C:relative"));
}

TEST(DosNames, ForbiddenNamesAndAnsiCase)
{
    for (const char *bad : {"",    ".",   "..",  "my dir", "a\"b", "a*b",  "a+b", "a,b", "a/b",  "a:b",  "a;b",
                            "a<b", "a=b", "a>b", "a?b",    "a[b",  "a\\b", "a]b", "a|b", "a\tb", "a\x7f"})
        EXPECT_TRUE(dos::IsForbiddenName(bad)) << bad;
    for (const char *good : {"pixval", "a&b", "a.b", "README.TXT", "x-y_z", "caf\xc3\xa9"})
        EXPECT_FALSE(dos::IsForbiddenName(good)) << good;
    // C3 A9 is U+00E9 and becomes U+00C9, or C3 89; C5 93 is U+0153 and becomes U+0152, or C5 92.
    // The lone FF is not UTF-8 and stays.
    EXPECT_EQ(dos::AnsiUpper("caf\xc3\xa9 \xc5\x93 a1\xff"), "CAF\xc3\x89 \xc5\x92 A1\xff");
    EXPECT_TRUE(dos::SameNameIgnoringCase("PixVal.EXE", "pixval.exe"));
}
