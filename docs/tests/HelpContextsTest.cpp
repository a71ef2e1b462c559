// The documents against the digitizer itself: every help context it can ask for has a topic, the
// topics name the menu paths and keys the program really has, the contents page reaches every
// topic, and the messages the documents quote are the programs' own texts.

#include "AboutDlg.h"
#include "AxisSettingsDlg.h"
#include "FindPointsDlg.h"
#include "MainFrame.h"
#include "OriginDlg.h"
#include "PixvalApp.h"
#include "PromptDlg.h"
#include "ReferencePointDlg.h"
#include "ReferencePointsDlg.h"
#include "Resources.h"
#include "XLimitDlg.h"
#include "YLimitDlg.h"
#include "datatable/ChangeDataDlg.h"
#include "datatable/DataTableIds.h"
#include "datatable/DataTableStrings.h"
#include "datatable/EditDataDlg.h"
#include "framework/Resources.h"
#include "framework/StringTable.h"
#include "help/file/HelpFile.h"
#include "help/WinHelp.h"
#include "install/InstallSteps.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Returns the file's bytes unchanged, line ends included. A file that cannot be opened gives an
// empty string, so callers have to check for that themselves.
std::string ReadDocument(const char *name)
{
    std::ifstream in(std::string(PIXVAL_SOURCE_DIR "/docs/") + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Blanks, tabs and line ends of any kind as one blank: how a reader sees a wrapped text.
QString Flat(const QString &text) { return text.simplified(); }

// Menu item text as the documents write it: no "&", no key text after the tab, no "...".
QString PlainMenuText(const QString &text)
{
    // The key text goes first, since the dots are looked for only at the end: "&Open...\tCtrl+O"
    // becomes "&Open...", then "Open...", then "Open".
    QString plain = text.section(QLatin1Char('\t'), 0, 0);
    plain.remove(QLatin1Char('&'));
    if (plain.endsWith(QStringLiteral("...")))
        plain.chop(3);
    return plain;
}

// Gives each test the registered resources and a freshly parsed help file, so that menus, keys and
// dialogs can be held against the topics.
class HelpContexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPixvalResources();
        m_help = help::HelpFile::Parse(ReadDocument("pixval.hlp"));
    }

    // Commands and windows have separate context bases, so a command's id must be offset by this
    // one and a window's or dialog's by HID_BASE_RESOURCE.
    std::optional<std::string> CommandTopic(UINT id) const { return m_help.Topic(HID_BASE_COMMAND + id); }

    help::HelpFile m_help;
};

// Adds the commands of the items and of their submenus at any depth. An item that opens a submenu
// is not added itself, and the set merges a command that turns up twice.
void CollectMenuCommands(const std::vector<MenuItemDef> &items, std::set<UINT> &ids)
{
    for (const MenuItemDef &item : items) {
        if (!item.items.empty())
            CollectMenuCommands(item.items, ids);
        else if (item.id != ID_SEPARATOR)
            ids.insert(item.id);
    }
}

} // namespace

// Gathers the ids from the menu, the keys and the toolbar into one set first, so a command
// reachable in several ways is checked once.
TEST_F(HelpContexts, EveryCommandOfTheMenusKeysAndToolbarHasATopic)
{
    std::set<UINT> ids;
    const MenuDef *menu = AfxResources::Menu(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    CollectMenuCommands(*menu, ids);
    const AcceleratorTable *keys = AfxResources::Accelerators(IDR_MAINFRAME);
    ASSERT_NE(keys, nullptr);
    for (const AcceleratorDef &key : *keys)
        ids.insert(key.id);
    for (UINT id : CMainFrame::kToolbarButtons)
        if (id != ID_SEPARATOR)
            ids.insert(id);
    // The recent-file list grows to four items below the first one of the menu.
    for (UINT id = ID_FILE_MRU_FILE1; id < ID_FILE_MRU_FILE1 + 4; ++id)
        ids.insert(id);
    // Keeps the test from passing on a nearly empty set, should the resource tables come back
    // short.
    ASSERT_GT(ids.size(), 20u);
    for (UINT id : ids) {
        const auto topic = CommandTopic(id);
        // Stops here when there is no topic, because the next line dereferences it.
        ASSERT_TRUE(topic) << "no topic for command " << id;
        // More than 60 characters are asked for, so an empty or very short topic does not count.
        EXPECT_GT(topic->size(), 60u) << "command " << id;
    }
}

// The dialogs are constructed but not shown; that is enough to ask each for its template id, from
// which its help context is formed. A new dialog has to be added to the list by hand to be
// covered.
TEST_F(HelpContexts, TheMainWindowAndEveryDialogThatF1CanFindHasATopic)
{
    std::vector<double> xs, ys;
    CAboutDlg about;
    CPromptDlg prompt(nullptr);
    COriginDlg origin(nullptr);
    CXLimitDlg xLimit(nullptr);
    CYLimitDlg yLimit(nullptr);
    CAxisSettingsDlg settings(nullptr);
    CEditDataDlg editData(xs, ys, nullptr);
    CChangeDataDlg changeData(nullptr);
    CReferencePointsDlg referencePoints(nullptr);
    CReferencePointDlg referencePoint(0, 0);
    CFindPointsDlg findPoints(nullptr);
    // The main window has no dialog object here and is entered by its resource id.
    std::vector<UINT> resources = {IDR_MAINFRAME};
    for (const CDialog *dialog :
         std::initializer_list<const CDialog *>{&about, &prompt, &origin, &xLimit, &yLimit, &settings, &editData,
                                                &changeData, &referencePoints, &referencePoint, &findPoints})
        resources.push_back(dialog->GetTemplateId());
    for (UINT id : resources) {
        const auto topic = m_help.Topic(HID_BASE_RESOURCE + id);
        ASSERT_TRUE(topic) << "no topic for window or dialog " << id;
        EXPECT_GT(topic->size(), 60u) << "resource " << id;
    }
}

// Looks at the items directly below each top-level popup, so a path has two parts.
TEST_F(HelpContexts, EveryMenuItemsTopicNamesItsMenuPath)
{
    const MenuDef *menu = AfxResources::Menu(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    int checked = 0;
    for (const MenuItemDef &popup : *menu) {
        for (const MenuItemDef &item : popup.items) {
            // The recent-file item is left out of the path check; that it has a topic is checked
            // with the other commands.
            if (item.id == ID_SEPARATOR || item.id == ID_FILE_MRU_FILE1)
                continue;
            const auto topic = CommandTopic(item.id);
            ASSERT_TRUE(topic) << item.id;
            // Topics are HTML, so the ">" between the parts is sought in its escaped form: "&File"
            // and "&Open..." give "File &gt; Open".
            const QString path = PlainMenuText(popup.text) + QStringLiteral(" &gt; ") + PlainMenuText(item.text);
            // Only the text before the first closing h1 tag is searched, so that a path mentioned
            // further down does not count as the heading.
            const QString heading = QString::fromStdString(*topic).section(QStringLiteral("</h1>"), 0, 0);
            EXPECT_TRUE(heading.contains(path)) << "topic " << item.id << " should be headed " << path.toStdString()
                                                << ", is " << heading.toStdString();
            ++checked;
        }
    }
    // Guards against a menu whose items were nearly all skipped.
    EXPECT_GE(checked, 14);
}

// A command with several keys must have all of them in its topic, because the loop goes over the
// keys and not the commands.
TEST_F(HelpContexts, EveryKeyOfTheProgramIsNamedInItsCommandsTopic)
{
    const AcceleratorTable *keys = AfxResources::Accelerators(IDR_MAINFRAME);
    ASSERT_NE(keys, nullptr);
    ASSERT_FALSE(keys->empty());
    for (const AcceleratorDef &key : *keys) {
        // The portable form does not vary with the platform or the language, as the native one
        // does.
        QString text = key.key.toString(QKeySequence::PortableText);
        // Qt writes "Ins" where the topics write "Insert": "Ctrl+Ins" becomes "Ctrl+Insert". The
        // anchor limits this to the key at the end.
        text.replace(QRegularExpression(QStringLiteral("\\bIns$")), QStringLiteral("Insert"));
        const auto topic = CommandTopic(key.id);
        ASSERT_TRUE(topic) << key.id;
        EXPECT_TRUE(QString::fromStdString(*topic).contains(text))
            << "the topic of command " << key.id << " does not name its key " << text.toStdString();
    }
}

// Works in one direction: each topic in the file must be among the linked contexts. A link that
// leads to no topic is not looked for.
TEST_F(HelpContexts, TheContentsPageLinksEveryTopic)
{
    const auto contents = m_help.Contents();
    ASSERT_TRUE(contents);
    std::set<unsigned long> linked;
    const QRegularExpression link(QStringLiteral("href=\"#(0x[0-9a-fA-F]+)\""));
    for (auto it = link.globalMatch(QString::fromStdString(*contents)); it.hasNext();) {
        // The captured text, such as "0x1A", is parsed to a number, so the case of its digits and
        // leading zeros do not affect the comparison.
        const auto context = help::HelpFile::ParseContext(it.next().captured(1).toStdString());
        ASSERT_TRUE(context);
        linked.insert(*context);
    }
    // Without topics the loop below would check nothing and pass.
    ASSERT_FALSE(m_help.Topics().empty());
    for (const auto &[context, text] : m_help.Topics())
        EXPECT_TRUE(linked.count(context)) << "the contents page does not link topic 0x" << std::hex << context;
}

// A quoted message must be the program's text; a text with "%1" or line breaks is quoted piece
// by piece, as the reader sees it.
TEST_F(HelpContexts, TheMessagesTheDocumentsQuoteAreTheProgramsTexts)
{
    struct Quote {
        QString message;
        std::vector<const char *> documents;
    };
    // The table is built inside the test body because SetUp has to register the resources before
    // the strings are loaded.
    const std::vector<Quote> quotes = {
        {QString::fromLatin1(kCannotLoadGrid), {"pixval.wri", "readme.txt"}},
        {AfxLoadString(IDS_PCX_UNSUPPORTED), {"pixval.hlp", "pixval.wri"}},
        {AfxLoadString(IDS_CONFIRM_CLEAR_ALL), {"pixval.hlp"}},
        {AfxLoadString(AFX_IDP_PARSE_REAL), {"pixval.hlp", "pixval.wri"}},
        {AfxLoadString(AFX_IDP_PARSE_INT), {"pixval.hlp"}},
        {AfxLoadString(AFX_IDP_FAILED_TO_SAVE_DOC), {"pixval.hlp"}},
        {AfxLoadString(AFX_IDP_ASK_TO_SAVE), {"pixval.hlp"}},
        {AfxLoadString(AFX_IDS_REPLACE_FILE), {"pixval.hlp"}},
        {AfxLoadString(AFX_IDS_HELPMODEMESSAGE), {"pixval.hlp"}},
        {QString::fromLatin1(kCouldNotCreateTarget), {"readme.txt"}},
        {QString::fromLatin1(kInstallFailed), {"readme.txt"}},
        {QString::fromLatin1(kInstallSucceeded), {"readme.txt"}},
    };
    for (const Quote &quote : quotes) {
        // An empty message would yield no pieces and so pass unchecked.
        ASSERT_FALSE(quote.message.isEmpty());
        // For example "Replace %1?\nIt exists." gives "Replace" and "It exists."; the "?" is
        // dropped as too short to prove anything.
        QStringList pieces;
        for (const QString &line : quote.message.split(QLatin1Char('\n')))
            for (const QString &piece : line.split(QStringLiteral("%1")))
                if (piece.trimmed().size() > 3) // not a lone "?" left of a "%1"
                    pieces << piece.trimmed();
        for (const char *name : quote.documents) {
            // Document and piece are both flattened, so a quotation wrapped over two lines still
            // matches.
            const QString document = Flat(QString::fromStdString(ReadDocument(name)));
            // Also catches a document that could not be opened, which ReadDocument returns as
            // empty text.
            ASSERT_FALSE(document.isEmpty()) << name;
            // Each piece is sought on its own anywhere in the document; their order and distance
            // are not checked.
            for (const QString &piece : pieces)
                EXPECT_TRUE(document.contains(Flat(piece)))
                    << name << " does not quote \"" << piece.toStdString() << "\"";
        }
    }
}
