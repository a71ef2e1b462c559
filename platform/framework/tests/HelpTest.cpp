/*
 * Drives the help commands of a main window and a dialog through simulated keys and clicks, and
 * checks the calls that reach the help engine. The calls are written to a log file named by an
 * environment variable, so each test acts first and then compares the log with the lines it
 * expects. The fixture builds the resources, window, toolbar and status bar afresh for each test.
 * Log lines accumulate within a test, so the expected lists cover everything since its start.
 */
#include "framework/Dialog.h"
#include "framework/FrameWnd.h"
#include "framework/StringTable.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "framework/testing/ScriptedPrompts.h"

#include "tests/support/plain/ScopedEnv.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct BlankView : CView {
    void OnDraw(CDC *) override {}
};

struct FrameworkHelp : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        log = dir.filePath("help.log");
        // Emplaced here and not built with the fixture, because the path is known only once the
        // temporary directory exists.
        m_helpLog.emplace("PIXVAL_WINHELP_LOG", QFile::encodeName(log).toStdString());
        app.m_helpFilePath = dir.filePath("PIXVAL.HLP");
        CStringTable::Register({{2, "Pixval\nUntitled\nPIXVAL Document"}});
        AfxResources::RegisterMenu(2, {MenuItemDef::Popup("&File", {{ID_FILE_NEW, "&New"}})});
        AfxResources::RegisterAccelerators(
            2, {{QKeySequence("F1"), ID_HELP}, {QKeySequence("Shift+F1"), ID_CONTEXT_HELP}});
        frame = new CFrameWnd;
        frame->SetView(new BlankView);
        ASSERT_TRUE(frame->LoadFrame(2));
        app.m_pMainWnd = frame;
        toolBar = new CToolBar(frame); // owned by the frame
        ASSERT_TRUE(toolBar->Create(frame));
        const UINT buttons[] = {ID_FILE_NEW, ID_SEPARATOR, ID_CONTEXT_HELP};
        ASSERT_TRUE(toolBar->SetButtons(buttons, 3));
        ASSERT_TRUE(statusBar.Create(frame));
        const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
        ASSERT_TRUE(statusBar.SetIndicators(panes, 2));
        frame->show();
    }
    void TearDown() override
    {
        // The window goes before the menu, accelerator and string tables it was loaded from are
        // cleared.
        delete frame;
        m_helpLog.reset();
        AfxResources::Clear();
        CStringTable::Clear();
    }
    QStringList Calls() const
    {
        QFile f(log);
        // No log file counts as no calls, which the closing test relies on.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        // Keeps the command and its data and drops the rest of the line, since the help file's
        // path differs in each run.
        for (QString &line : lines)
            line = line.section(' ', 0, 1);
        return lines;
    }
    QTemporaryDir dir;
    std::optional<ScopedEnv> m_helpLog;
    QString log;
    CWinApp app;
    CFrameWnd *frame = nullptr;
    CToolBar *toolBar = nullptr;
    CStatusBar statusBar;
};

} // namespace

TEST_F(FrameworkHelp, F1IndexAndUsingHelpReachTheHelpEngine)
{
    QTest::keyClick(frame->GetActiveView(), Qt::Key_F1);
    EXPECT_TRUE(frame->DispatchCommand(ID_HELP_INDEX));
    EXPECT_TRUE(frame->DispatchCommand(ID_DEFAULT_HELP));
    EXPECT_TRUE(frame->DispatchCommand(ID_HELP_USING));
    // F1 gives the frame's topic, 0x20000 plus resource id 2. The index and default help commands
    // both end up as call 0x3.
    EXPECT_EQ(Calls(), QStringList({"0x1 0x20002", "0x3 0x0", "0x3 0x0", "0x4 0x0"}));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readLine()).trimmed().endsWith(app.m_helpFilePath));
}

TEST_F(FrameworkHelp, HelpModeGivesTheTopicOfTheNextClick)
{
    QTest::keyClick(frame->GetActiveView(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(frame->IsHelpMode());
    EXPECT_EQ(frame->GetMessageText(), "Select an object on which to get Help");
    // Button 0 is ID_FILE_NEW. The separator takes index 1, so the help button below is number 2.
    QTest::mouseClick(toolBar->GetButton(0), Qt::LeftButton);
    EXPECT_FALSE(frame->IsHelpMode());
    EXPECT_EQ(frame->GetMessageText(), "For Help, press F1");

    // The toolbar's help button enters help mode; a menu command then gives its topic, not its action.
    QTest::mouseClick(toolBar->GetButton(2), Qt::LeftButton);
    EXPECT_TRUE(frame->IsHelpMode());
    frame->ActionFor(ID_FILE_NEW)->trigger();
    // A click on the window itself gives the main window's topic; Escape leaves help mode.
    frame->EnterHelpMode();
    QTest::mouseClick(frame->GetActiveView(), Qt::LeftButton);
    frame->EnterHelpMode();
    QTest::keyClick(frame->GetActiveView(), Qt::Key_Escape);
    EXPECT_FALSE(frame->IsHelpMode());
    // Three topics: toolbar button, menu command, window. ID_FILE_NEW is 0xe100 and its topic
    // 0x1e100, so commands are offset by 0x10000. Entering the mode and leaving it with Escape log
    // nothing.
    EXPECT_EQ(Calls(), QStringList({"0x1 0x1e100", "0x1 0x1e100", "0x1 0x20002"}));
}

TEST_F(FrameworkHelp, F1InADialogGivesItsTemplateTopic)
{
    ScriptedPrompts prompts;
    DialogTemplate t;
    t.caption = "About";
    t.rect = QRect(0, 0, 100, 50);
    t.controls = {{ControlKind::DefPushButton, UINT(IDOK), "OK", QRect(10, 10, 40, 14)}};
    // Template id 100 is 0x64, hence topic 0x20064 below.
    CDialog about(t, 100);
    // Queued before DoModal, because this action is what ends the dialog.
    prompts.QueueDialogAction([](CDialog &d) {
        QTest::keyClick(d.GetDlgItem(IDOK), Qt::Key_F1);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_EQ(Calls(), QStringList({"0x1 0x20064"}));
}

TEST_F(FrameworkHelp, ClosingTheMainWindowQuitsHelpOnlyWhenHelpWasUsed)
{
    frame->close();
    EXPECT_TRUE(Calls().isEmpty());

    // Closing did not destroy the frame, so the same window can be shown and closed again.
    frame->show();
    EXPECT_TRUE(frame->DispatchCommand(ID_HELP_INDEX));
    frame->close();
    // The index call is followed by 0x2, the quit command; the first close added no line.
    EXPECT_EQ(Calls(), QStringList({"0x3 0x0", "0x2 0x0"}));
}
