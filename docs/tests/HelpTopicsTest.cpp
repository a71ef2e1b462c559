/*
 * Checks the program's help file and installation documents by their structure, not against stored
 * copies. The first test asks a viewer for topics of the built help file by context number. The
 * other two load files from the source tree through ReadFile: one resolves the help file's links
 * with the parser, the other walks text and RTF files byte by byte.
 */
#include "help/file/HelpFile.h"
#include "help/viewer/HelpViewer.h"
#include "help/WinHelp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <fstream>
#include <set>
#include <sstream>

namespace {

// The help file as the build puts it beside the programs.
const QString kBuiltHelp = QStringLiteral(PIXVAL_BIN_DIR "/pixval.hlp");

std::string ReadFile(const std::string &path)
{
    // A file that cannot be opened yields an empty string and no error, so callers must test for
    // that themselves.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The digitizer's commands (every id of its command table) and its windows and dialogs.
constexpr unsigned long kCommands[] = {57600, 57601, 57603, 57604, 57616, 57617, 57618, 57619, 57665, 32768, 32769,
                                       57634, 57637, 59392, 59393, 57666, 57667, 57664, 57669, 57668, 57670, 57680,
                                       57681, 57643, 32784, 32785, 32786, 32787, 32788, 32789, 32790};
constexpr unsigned long kResources[] = {2, 100, 101, 102, 103, 104, 105, 106, 108};

} // namespace

TEST(HelpTopics, EveryCommandDialogAndTheMainWindowHasATopicInTheViewer)
{
    help::HelpViewer viewer;
    for (unsigned long id : kCommands) {
        const unsigned long context = HID_BASE_COMMAND + id;
        ASSERT_TRUE(viewer.Request(kBuiltHelp, HELP_CONTEXT, context));
        // The viewer is reused, so a request that changed nothing would still show the previous
        // topic and fail here. Names are lower-case hex without padding: a context of 57600 would
        // read 0xe100.
        EXPECT_EQ(viewer.ShownTopic(), QStringLiteral("0x") + QString::number(context, 16)) << "command " << id;
        EXPECT_GT(viewer.ShownText().size(), 40) << "command " << id;
    }
    for (unsigned long id : kResources) {
        const unsigned long context = HID_BASE_RESOURCE + id;
        ASSERT_TRUE(viewer.Request(kBuiltHelp, HELP_CONTEXT, context));
        EXPECT_EQ(viewer.ShownTopic(), QStringLiteral("0x") + QString::number(context, 16)) << "resource " << id;
    }
    ASSERT_TRUE(viewer.Request(kBuiltHelp, HELP_INDEX, 0));
    EXPECT_EQ(viewer.ShownTopic(), QStringLiteral("contents"));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Pixval Help"));
}

TEST(HelpTopics, EveryLinkOfTheHelpFileLeadsToATopic)
{
    const std::string html = ReadFile(PIXVAL_SOURCE_DIR "/docs/pixval.hlp");
    const help::HelpFile file = help::HelpFile::Parse(html);
    QString body = QString::fromStdString(html);
    // Links inside comments do not count. The dot must match newlines for comments of several
    // lines, and the lazy match stops at the first end mark.
    body.remove(QRegularExpression(QStringLiteral("<!--.*?-->"), QRegularExpression::DotMatchesEverythingOption));
    const QRegularExpression link(QStringLiteral("href=\"#([^\"]*)\""));
    int links = 0;
    auto it = link.globalMatch(body);
    while (it.hasNext()) {
        const QString target = it.next().captured(1);
        ++links;
        // These two targets are names, not context numbers, so they skip the number lookup.
        if (target == QStringLiteral("contents") || target == QStringLiteral("helponhelp"))
            continue;
        const auto context = help::HelpFile::ParseContext(target.toStdString());
        ASSERT_TRUE(context) << target.toStdString();
        EXPECT_TRUE(file.Topic(*context)) << "link to a missing topic " << target.toStdString();
    }
    EXPECT_GT(links, 0);
}

TEST(InstallationDocuments, TextFilesEndLinesWithCrLfAndRtfDocumentsAreRtf)
{
    for (const char *name : {"readme.txt", "register.txt"}) {
        const std::string text = ReadFile(std::string(PIXVAL_SOURCE_DIR "/docs/") + name);
        // Also keeps size() - 2 below from wrapping round on an empty text.
        ASSERT_FALSE(text.empty()) << name;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << name << ": bare LF at byte " << i;
            }
        }
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
    }
    for (const char *name : {"pixval.wri", "license.wri"}) {
        const std::string text = ReadFile(std::string(PIXVAL_SOURCE_DIR "/docs/") + name);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(text.rfind("{\\rtf1", 0), 0u) << name;
        int depth = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\') {
                ++i; // an escaped brace is text
                continue;
            }
            depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
            // The final count alone would accept "}{", which goes to -1 and back to 0.
            ASSERT_GE(depth, 0) << name << ": unbalanced at byte " << i;
        }
        EXPECT_EQ(depth, 0) << name;
    }
}
