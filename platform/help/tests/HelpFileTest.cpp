/*
 * Checks the help file parser without any window: how context numbers are read, how topics are cut
 * out of the markup, and what is returned when the input is damaged. The sample file covers the
 * regular cases, and short literal strings cover the odd ones.
 */
#include "help/HelpFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using help::HelpFile;

namespace {

std::string ReadSample()
{
    std::ifstream in(PIXVAL_TEST_DATA_DIR "/sample.hlp", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}

TEST(HelpFile, ContextNumbersParseOnlyInHexForm)
{
    // The largest value taken is 0xffffffff; nine digits, as in 0x123456789, are refused rather
    // than cut to 32 bits. A decimal number or a leading blank is refused too.
    struct Case {
        const char *text;
        std::optional<unsigned long> value;
    } cases[] = {
        {"0x1e100", 0x1e100}, {"0X1E100", 0x1e100}, {"0x20064", 0x20064}, {"0xffffffff", 0xffffffffUL},
        {"65537", std::nullopt}, {"0x", std::nullopt}, {"0x1g", std::nullopt}, {"", std::nullopt},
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
    EXPECT_EQ(file.Topics().size(), 3u);

    ASSERT_TRUE(file.Contents());
    EXPECT_NE(file.Contents()->find("Contents"), std::string::npos);
}

TEST(HelpFile, ContentsFallsBackToFirstTopicAndBrokenInputIsHarmless)
{
    // The ids are out of order on purpose: Contents gives 0x10002, the first topic in the file,
    // not the one with the lowest number. The first id also shows that quotes around the value are
    // optional.
    const HelpFile plain = HelpFile::Parse("<div id=0x10002>first</div><div id=\"0x10001\">second</div>");
    ASSERT_TRUE(plain.Contents());
    EXPECT_EQ(*plain.Contents(), "first");
    EXPECT_EQ(plain.Topic(0x10001), std::optional<std::string>("second"));

    for (const char *broken : {"", "<", "<div", "<div id=\"0x1", "<!-- <div id=\"0x1\">x</div>",
             "<div id=\"0x1\"></div></div></div>", "<div id=>", "<div =\"0x1\">"}) {
        const HelpFile file = HelpFile::Parse(broken);
        // The bound is one, not zero, because some of these inputs still hold a readable topic
        // before the damage.
        EXPECT_LE(file.Topics().size(), 1u) << broken;
    }
    EXPECT_FALSE(HelpFile::Parse("").Contents());
}
