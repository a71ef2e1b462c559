/*
 * Tests the text functions that need no menu folders. ParseExecute is checked for what it accepts,
 * how it decodes and what it refuses; SafeName for its alphabet, length and distinct results;
 * EscapeValue and ExecLine for staying on one line. ParseExecLine serves as the inverse of
 * ExecLine, so arguments are compared after a round trip.
 */
#include "progman/DesktopEntry.h"
#include "progman/MenuNames.h"
#include "progman/ProgmanCommand.h"

#include <gtest/gtest.h>

#include <set>

using namespace progman;

TEST(ProgmanParse, AcceptsTheCommandLanguage)
{
    // Covers the tolerated forms: blanks and a line break between commands, verbs in any case,
    // blanks around arguments, a comma inside quotes, an empty argument, and Reload with and
    // without parentheses.
    const char text[] =
        " [CreateGroup(Pixval)][additem( c:\\pixval\\pixval.exe , \"Pixval, the digitizer\" ,,2,10,20,c:\\pixval,0,1,0)]\r\n"
        "[ShowGroup(\"Pixval\",1)] [Reload] [Reload()] [DeleteItem(Pixval)][ReplaceItem(x)][DeleteGroup(Pixval,0)][EXITPROGMAN(1)]";
    const ParsedExecute full = ParseExecute(std::string_view(text, sizeof text)); // with its NUL, as sent
    ASSERT_TRUE(full.ok) << full.error;
    ASSERT_EQ(full.commands.size(), 9u);
    EXPECT_EQ(full.commands[0].verb, Verb::CreateGroup);
    EXPECT_EQ(full.commands[0].args, std::vector<std::string>{"Pixval"});
    const Command &add = full.commands[1];
    EXPECT_EQ(add.verb, Verb::AddItem);
    // The quoted comma does not split and the empty icon path still counts, which makes ten
    // arguments.
    ASSERT_EQ(add.args.size(), 10u);
    EXPECT_EQ(add.args[kCmdLine], "c:\\pixval\\pixval.exe");
    EXPECT_EQ(add.args[kName], "Pixval, the digitizer");
    EXPECT_EQ(add.args[kIconPath], "");
    EXPECT_EQ(add.args[kDefDir], "c:\\pixval");
    EXPECT_EQ(full.commands[2].args, (std::vector<std::string>{"Pixval", "1"}));
    EXPECT_TRUE(full.commands[3].args.empty());
    EXPECT_TRUE(full.commands[4].args.empty());
    EXPECT_EQ(full.commands[8].verb, Verb::ExitProgman);
}

TEST(ProgmanParse, DecodesTheAnsiCodePage)
{
    // The bytes are Windows-1252: fc, df and 80 must come out as the UTF-8 for ü, ß and €. The e
    // is written as \x65 because a plain e would be read as part of the hex escape before it.
    const ParsedExecute parsed = ParseExecute("[CreateGroup(Gr\xfc\xdf\x65 \x80)]");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.commands[0].args[0], "Gr\xc3\xbc\xc3\x9f"
                                          "e \xe2\x82\xac");
}

TEST(ProgmanParse, RefusesMalformedTextWhole)
{
    // Some cases start with a complete command, so a parser that kept what it had read before the
    // error would fail the check for empty commands.
    const char *const cases[] = {
        "",
        "   ",
        "CreateGroup(x)",
        "[CreateGroup(x)",
        "[CreateGroup(x]",
        "[CreateGroup x)]",
        "[CreateGroup(\"x)]",
        "[CreateGroup(x\"y)]",
        "[CreateGroup(x)] trailing",
        "[Frobnicate(x)]",
        "[CreateGroup()]",
        "[CreateGroup(a,b,c)]",
        "[DeleteItem(a,b)]",
        "[ShowGroup(a)]",
        "[ShowGroup(a,x)]",
        "[AddItem(a,b,c,notanumber)]",
        "[AddItem(1,2,3,4,5,6,7,8,9,10,11)]",
        "[CreateGroup(a\nb)]",
        "[CreateGroup(\"a\rb\")]",
        "[CreateGroup(a\x7f)]",
        "[CreateGroup(a\x81)]",
        "[CreateGroup(ok)][CreateGroup(",
        "[CreateGroup(x)]]",
        "[[CreateGroup(x)]",
        "[ExitProgman(yes)]",
    };
    for (const char *text : cases) {
        const ParsedExecute parsed = ParseExecute(text);
        EXPECT_FALSE(parsed.ok) << "accepted: " << text;
        EXPECT_TRUE(parsed.commands.empty()) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
    }
    // The length is given because a plain literal would end at the NUL: 16 characters, the NUL and
    // 16 more make 33.
    EXPECT_FALSE(ParseExecute(std::string_view("[CreateGroup(a)]\0[DeleteGroup(a)]", 33)).ok)
        << "a NUL inside the text";
    // Leading blanks are accepted in a short text, so this is refused for its length.
    EXPECT_FALSE(ParseExecute(std::string(70000, ' ') + "[Reload]").ok);
}

TEST(ProgmanNames, SafeNamesAreFileNamePartsAndKeepNamesApart)
{
    EXPECT_EQ(SafeName("Pixval"), "pixval");
    EXPECT_EQ(SafeName("PIXVAL"), "pixval");
    EXPECT_EQ(SafeName("Pixval Help"), "pixval_20help");
    EXPECT_EQ(SafeName("../../.bashrc"), "_2e_2e_2f_2e_2e_2f_2ebashrc");
    // Close pairs show that escaping is unambiguous: "a b" becomes a_20b, so the name "a_20b" must
    // give something else. The two 200-character names differ in their last character, so cutting
    // them to 64 would not keep them apart.
    const std::string names[] = {"a b",
                                 "a_b",
                                 "a-b",
                                 "a_20b",
                                 "a/b",
                                 "a\\b",
                                 "",
                                 ".",
                                 "..",
                                 std::string(200, 'x'),
                                 std::string(199, 'x') + "y",
                                 std::string(100, '/')};
    std::set<std::string> seen;
    for (const std::string &name : names) {
        const std::string safe = SafeName(name);
        EXPECT_LE(safe.size(), 64u) << name;
        EXPECT_EQ(safe.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos) << name;
        EXPECT_TRUE(seen.insert(safe).second) << "collision for " << name;
    }
}

TEST(ProgmanDesktopEntry, ValuesAndExecLinesCannotBreakOutOfTheirLine)
{
    // A leading blank is written as \s, since readers may drop blanks after the '='.
    EXPECT_EQ(EscapeValue(" a\\b\nX=1\tc\r"), "\\sa\\\\b\\nX=1\\tc\\r");
    const std::vector<std::vector<std::string>> argvs = {
        {"/home/u/pixval/pixval.exe"},
        {"xdg-open", "/home/u/my docs/read me.txt"},
        {"/bin/prog", "$(rm -rf ~)", "`id`", "a\"b", "back\\slash", "100%", "%f", "line\nbreak", ";|&<>*?#~'"},
    };
    for (const auto &argv : argvs) {
        const std::string line = ExecLine(argv);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(ParseExecLine(line), argv) << line;
    }
    // A percent sign starts a field code in an Exec line, so a literal one is doubled.
    EXPECT_EQ(ExecLine({"/a b/c", "100%"}), "\"/a b/c\" \"100%%\"");
    // One backslash becomes four: quoting the argument doubles it and escaping the value doubles
    // it again.
    EXPECT_EQ(ExecLine({"c\\d"}), "\"c\\\\\\\\d\"");
}
