/*
 * Checks the parsing of help files from text in memory, either the sample file or short literals
 * whose topics can be compared in full. Results are read through the parsed object: topics by
 * number, the contents page and the title. One test looks at cost instead, parsing thousands of
 * unclosed topics in a forked child so that the peak memory measured belongs to that parse.
 */
#include "help/file/HelpFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using help::HelpFile;

namespace {

// A sample that cannot be opened gives an empty string, which shows up as failed checks in the
// caller.
std::string ReadSample()
{
    std::ifstream in(PIXVAL_TEST_DATA_DIR "/sample.hlp", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(HelpFile, ContextNumbersParseOnlyInHexForm)
{
    // The prefix is required, in either case, with nothing before it, not even a space. Eight
    // digits are the most accepted: 0x123456789 has nine and is refused even where unsigned long
    // could hold it.
    struct Case {
        const char *text;
        std::optional<unsigned long> value;
    } cases[] = {
        {"0x1e100", 0x1e100},          {"0X1E100", 0x1e100},   {"0x20064", 0x20064},   {"0xffffffff", 0xffffffffUL},
        {"65537", std::nullopt},       {"0x", std::nullopt},   {"0x1g", std::nullopt}, {"", std::nullopt},
        {"0x123456789", std::nullopt}, {" 0x1", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HelpFile::ParseContext(c.text), c.value) << c.text;
}

TEST(HelpFile, TopicsAreFoundByContextWithNestedDivsAndAnyCase)
{
    const HelpFile file = HelpFile::Parse(ReadSample());
    EXPECT_EQ(file.Title(), "Sample Help");

    const auto topicNew = file.Topic(0x1e100);
    ASSERT_TRUE(topicNew);
    EXPECT_NE(topicNew->find("Starts over."), std::string::npos);
    EXPECT_NE(topicNew->find("After the note."), std::string::npos) << "a nested div ended the topic";
    EXPECT_EQ(topicNew->find("About"), std::string::npos) << "the topic ran into the next one";

    ASSERT_TRUE(file.Topic(0x20064));
    EXPECT_NE(file.Topic(0x20064)->find("About"), std::string::npos);

    EXPECT_FALSE(file.Topic(0x99999)) << "a topic inside a comment was taken";
    EXPECT_FALSE(file.Topic(0x1e101));
    ASSERT_TRUE(file.Topic(0x10001)) << "an unclosed last topic runs to the end of the file";
    // The three are 0x1e100, 0x20064 and 0x10001; the contents page has no number and is not
    // counted.
    EXPECT_EQ(file.Topics().size(), 3u);

    ASSERT_TRUE(file.Contents());
    EXPECT_NE(file.Contents()->find("Contents"), std::string::npos);
}

TEST(HelpFile, ContentsFallsBackToFirstTopicAndBrokenInputIsHarmless)
{
    // The first topic in the file has the higher number, so the fallback must follow the order of
    // the file and not that of the sorted map, which would give "second". The first id also has no
    // quotes.
    const HelpFile plain = HelpFile::Parse("<div id=0x10002>first</div><div id=\"0x10001\">second</div>");
    ASSERT_TRUE(plain.Contents());
    EXPECT_EQ(*plain.Contents(), "first");
    EXPECT_EQ(plain.Topic(0x10001), std::optional<std::string>("second"));

    // What matters is that parsing returns at all; beyond that, none of these may yield more than
    // one topic.
    for (const char *broken : {"", "<", "<div", "<div id=\"0x1", "<!-- <div id=\"0x1\">x</div>",
                               "<div id=\"0x1\"></div></div></div>", "<div id=>", "<div =\"0x1\">"}) {
        const HelpFile file = HelpFile::Parse(broken);
        EXPECT_LE(file.Topics().size(), 1u) << broken;
    }
    EXPECT_FALSE(HelpFile::Parse("").Contents());
}

TEST(HelpFile, AnUnclosedTopicEndsAtTheNextTopicOrTheEndOfTheFile)
{
    // Text after a closed topic, such as the "c" of the first case, belongs to no topic. Of two
    // topics with the same number the first is kept. A div with an id that is neither a context
    // number nor "contents" is ordinary nested markup, a topic start inside a comment does not
    // count, and a tag cut off by the end of the file stays as text.
    struct Case {
        const char *html;
        std::map<unsigned long, std::string> topics;
        std::optional<std::string> contents;
    } cases[] = {
        {"<div id=\"0x1\">a<div id=\"0x2\">b</div>c", {{1, "a"}, {2, "b"}}, "a"},
        {"<div id=\"0x1\">a<div>x</div>b<div id=\"0x2\">c", {{1, "a<div>x</div>b"}, {2, "c"}}, "a<div>x</div>b"},
        {"<div id=\"0x1\"><div>a<div id=\"0x2\">b</div>", {{1, "<div>a"}, {2, "b"}}, "<div>a"},
        {"<div id=\"contents\">list<div id=\"0x3\">three", {{3, "three"}}, "list"},
        {"<div id=\"0x1\">first<div id=\"0x1\">again</div>", {{1, "first"}}, "first"},
        {"<div id=\"0x1\">a<div id=\"other\">b</div>c</div>d",
         {{1, "a<div id=\"other\">b</div>c"}},
         "a<div id=\"other\">b</div>c"},
        {"<div id=\"0x1\">a<!-- <div id=\"0x2\"> -->b",
         {{1, "a<!-- <div id=\"0x2\"> -->b"}},
         "a<!-- <div id=\"0x2\"> -->b"},
        {"<div id=\"0x1\">a<div id=\"0x2\"", {{1, "a<div id=\"0x2\""}}, "a<div id=\"0x2\""},
    };
    for (const Case &c : cases) {
        const HelpFile file = HelpFile::Parse(c.html);
        EXPECT_EQ(file.Topics(), c.topics) << c.html;
        EXPECT_EQ(file.Contents(), c.contents) << c.html;
    }
}

namespace {

// Peak resident memory of a child that parses `html`, in KiB; the child checks the topic count.
long ParsePeakKiB(const std::string &html, std::size_t topics)
{
    // Peak memory never goes down within a process, so measuring here would include whatever
    // earlier tests had used; wait4 reports on this one child.
    const pid_t child = fork();
    if (child == 0) {
        const HelpFile file = HelpFile::Parse(html);
        // _exit leaves out the exit handlers and stream flushing, which would repeat the parent's
        // buffered output. Code 3 marks a wrong topic count.
        _exit(file.Topics().size() == topics ? 0 : 3);
    }
    int status = 0;
    rusage usage{};
    // The caller requires a peak above 0, so -1 fails its test.
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return usage.ru_maxrss;
}

} // namespace

TEST(HelpFile, ManyUnclosedTopicsTakeMemoryInProportionToTheFile)
{
    std::string html = "<html><body>\n";
    const std::size_t count = 5000;
    // The ids run from 0x10000 to 0x11387 without repeats, so each line is a topic of its own. At
    // 33 to 36 bytes a line the file is about 179 kB. If every topic were kept up to the end of
    // the file, the 5000 copies would average half of that and take some 447 MB, far above the 150
    // MiB allowed below.
    for (std::size_t i = 0; i < count; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "<div id=\"0x%zx\"><p>Topic %zu</p>\n", 0x10000 + i, i);
        html += line;
    }
    ASSERT_GT(html.size(), 80'000u);
    const long peak = ParsePeakKiB(html, count);
    ASSERT_GT(peak, 0);
    RecordProperty("peak_kib", std::to_string(peak));
    EXPECT_LT(peak, 150L * 1024) << "peak resident memory " << peak / 1024 << " MiB";
}
