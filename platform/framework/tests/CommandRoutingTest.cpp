/*
 * Drives a frame, view, document and application object together and checks where a command ID
 * ends up when it is dispatched directly, triggered from a menu action or typed as a key. The
 * handlers append a short name to one global string, so the tests compare which of them ran, and
 * how often, as plain text. The fixture registers strings, menu and accelerators before LoadFrame
 * is called with the same resource ID. Later tests put a toolbar and a status bar on the frame and
 * check their state after idle updates, hover events and menu highlights.
 */
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/StringTable.h"
#include "framework/View.h"
#include "framework/WinApp.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT kResource = 2;
constexpr UINT ID_SHARED = 32800;
// No test gives this command a handler, so it stands for one that passes every target unanswered.
constexpr UINT ID_NOBODY = 32803;
// The toolbar test compares a button's object name with this number in decimal, so the two have to
// change together.
constexpr UINT ID_GREYED = 32804;

// Outlives the fixture, which is why SetUp empties it.
std::string g_trace;

// Adds two registration helpers to whichever framework class is passed as the base and inherits
// its constructors, so view, document, frame and application can be set up in the same way.
template <class Base>
struct Target : Base {
    using Base::Base;
    void Handle(UINT id, const char *name)
    {
        // The lambda keeps the pointer, not a copy of the text, so callers pass string literals.
        // The "this->" is required because the member comes from a base that depends on the
        // template parameter.
        this->RegisterCommand(id, [name] { g_trace += name; });
    }
    void Update(UINT id, bool enable, int check)
    {
        // The two states are captured by value. Changing them later takes another Update call for
        // the same ID.
        this->RegisterUpdate(id, [enable, check](CCmdUI *ui) {
            ui->Enable(enable);
            ui->SetCheck(check);
        });
    }
};

struct TestView : Target<CView> {
    void OnDraw(CDC *) override {}
};
using TestDoc = Target<CDocument>;
using TestFrame = Target<CFrameWnd>;
using TestApp = Target<CWinApp>;

struct FrameworkRouting : ::testing::Test {
    void SetUp() override
    {
        g_trace.clear();
        CStringTable::Register({{kResource, "Pixval\nUntitled\nPIXVAL Document"}});
        // The tests find this popup as the first action of the menu bar.
        AfxResources::RegisterMenu(kResource, {MenuItemDef::Popup("&Edit", {{ID_SHARED, "&Shared"},
                                                                            {ID_NOBODY, "&Nobody"},
                                                                            {ID_GREYED, "&Greyed"},
                                                                            MenuItemDef::Separator(),
                                                                            {ID_VIEW_TOOLBAR, "&Toolbar"}})});
        // Copy has two keys so that both can be tried against one handler. Undo has a key but gets
        // no handler in these tests, which shows what happens to a key whose command nobody takes.
        AfxResources::RegisterAccelerators(kResource, {{QKeySequence("Ctrl+C"), ID_EDIT_COPY},
                                                       {QKeySequence("Ctrl+Insert"), ID_EDIT_COPY},
                                                       {QKeySequence("Ctrl+Z"), ID_EDIT_UNDO},
                                                       {QKeySequence(Qt::CTRL | Qt::Key_Plus), ID_SHARED}});
        frame = new TestFrame;
        view = new TestView;
        // The view is linked to both the frame and the document, so that a command sent to the
        // frame can go on to the other two.
        frame->SetView(view);
        doc.AddView(view);
        ASSERT_TRUE(frame->LoadFrame(kResource));
    }
    void TearDown() override
    {
        // The document is a fixture member and outlives the frame, so it lets go of the view
        // before the frame is deleted.
        doc.RemoveView(view);
        delete frame;
        // These registries are static and would otherwise carry their entries into the next test.
        AfxResources::Clear();
        CStringTable::Clear();
    }
    TestApp app;
    TestDoc doc;
    TestFrame *frame = nullptr;
    TestView *view = nullptr;
};

} // namespace

TEST_F(FrameworkRouting, CommandsGoToViewDocumentFrameApplicationFirstHandlerWins)
{
    struct Case {
        bool view, doc, frame, app;
        const char *expected;
    };
    // The second row reads: no handler in the view, one in each of the others, so "D" is expected
    // and the frame and application must stay silent.
    const Case cases[] = {
        {true, true, true, true, "V"},    {false, true, true, true, "D"},  {false, false, true, true, "F"},
        {false, false, false, true, "A"}, {true, false, false, true, "V"},
    };
    UINT id = 33000;
    for (const Case &c : cases) {
        // Handlers from earlier rows stay registered on the same four targets, so each row takes a
        // fresh ID, 33001 to 33005. With a shared ID the view's handler from the first row could
        // answer for the second.
        ++id;
        if (c.view)
            view->Handle(id, "V");
        if (c.doc)
            doc.Handle(id, "D");
        if (c.frame)
            frame->Handle(id, "F");
        if (c.app)
            app.Handle(id, "A");
        g_trace.clear();
        EXPECT_TRUE(frame->DispatchCommand(id));
        // An exact match also shows that one handler ran, since a second one would have lengthened
        // the string.
        EXPECT_EQ(g_trace, c.expected) << "command " << id;
    }
    EXPECT_FALSE(frame->DispatchCommand(ID_NOBODY));
}

TEST_F(FrameworkRouting, UpdateHandlersEnableAndTickAndUnhandledCommandsAreDisabled)
{
    // This command gets a handler but no update handler, and is still expected to be enabled.
    doc.Handle(ID_SHARED, "D");
    doc.Handle(ID_GREYED, "G");
    doc.Update(ID_GREYED, false, 1);
    EXPECT_TRUE(frame->ProbeCommand(ID_SHARED).m_bEnabled);
    const CCmdUI greyed = frame->ProbeCommand(ID_GREYED);
    EXPECT_FALSE(greyed.m_bEnabled);
    EXPECT_EQ(greyed.m_nCheck, 1);
    EXPECT_FALSE(frame->ProbeCommand(ID_NOBODY).m_bEnabled);
    // A disabled command is not carried out.
    EXPECT_FALSE(frame->DispatchCommand(ID_GREYED));
    // Neither the probes nor the refused dispatch may have run a handler.
    EXPECT_EQ(g_trace, "");

    // Opening the menu applies the same state to its items.
    QMenu *edit = frame->menuBar()->actions().front()->menu();
    ASSERT_NE(edit, nullptr);
    // The signal is emitted directly, so the item states are refreshed without a popup appearing
    // on screen.
    emit edit->aboutToShow();
    EXPECT_TRUE(frame->ActionFor(ID_SHARED)->isEnabled());
    EXPECT_FALSE(frame->ActionFor(ID_NOBODY)->isEnabled());
    EXPECT_FALSE(frame->ActionFor(ID_GREYED)->isEnabled());
    EXPECT_TRUE(frame->ActionFor(ID_GREYED)->isChecked());

    // Registering again under the same ID changes the answer, and the next aboutToShow carries it
    // to the action.
    doc.Update(ID_GREYED, true, 0);
    emit edit->aboutToShow();
    EXPECT_TRUE(frame->ActionFor(ID_GREYED)->isEnabled());
    EXPECT_FALSE(frame->ActionFor(ID_GREYED)->isChecked());
    // Qt ignores trigger() on a disabled action, so "G" confirms both that the item is enabled and
    // that it is wired to the command route.
    frame->ActionFor(ID_GREYED)->trigger();
    EXPECT_EQ(g_trace, "G");
}

TEST_F(FrameworkRouting, AcceleratorsAreTakenEvenInAnEditField)
{
    view->Handle(ID_EDIT_COPY, "C");
    auto *edit = new QLineEdit("text", view);
    frame->show();
    edit->setFocus();
    // With text selected the edit would have something to copy itself, so the trace shows that the
    // view's handler got the key instead.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(g_trace, "CC");
    // Undo has no handler: the key does nothing, and the edit never sees it.
    edit->setText("abc");
    // Moves the cursor to the end without selecting, so the typed "d" is appended to give "abcd".
    // Had the edit received Ctrl+Z, it would have gone back to "abc".
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_D);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "abcd");
}

TEST_F(FrameworkRouting, ShiftTypedSymbolsMatchTheirAcceleratorButShiftedLettersDoNot)
{
    view->Handle(ID_SHARED, "+");
    view->Handle(ID_EDIT_COPY, "C");
    frame->show();
    view->setFocus();
    // On most layouts "+" is typed with Shift, so Ctrl++ arrives as Ctrl+Shift+Plus.
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // One "+" comes from the shifted key and one from the keypad. Ctrl+Shift+C must not count as
    // Ctrl+C, so no "C" appears.
    EXPECT_EQ(g_trace, "++");
}

TEST_F(FrameworkRouting, ControlBarToggleShowsItsTick)
{
    CToolBar bar;
    ASSERT_TRUE(bar.Create(frame));
    const UINT buttons[] = {ID_SHARED, ID_SEPARATOR, ID_GREYED};
    ASSERT_TRUE(bar.SetButtons(buttons, 3));
    // A separator keeps its index but has no button, which is why ID_GREYED is found at 2.
    EXPECT_EQ(bar.GetItemID(1), ID_SEPARATOR);
    EXPECT_EQ(bar.GetButton(1), nullptr);
    ASSERT_NE(bar.GetButton(2), nullptr);
    EXPECT_EQ(bar.GetButton(2)->objectName(), "32804");

    EXPECT_EQ(frame->ProbeCommand(ID_VIEW_TOOLBAR).m_nCheck, 1);
    EXPECT_TRUE(frame->DispatchCommand(ID_VIEW_TOOLBAR));
    // The frame is not shown in this test, so isVisible() would be false in either case.
    // isHidden() tells whether the bar itself was hidden.
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(frame->ProbeCommand(ID_VIEW_TOOLBAR).m_nCheck, 0);

    // Idle updates reach the toolbar's buttons.
    doc.Handle(ID_GREYED, "G");
    doc.Update(ID_GREYED, false, 0);
    frame->OnIdleUpdateCmdUI();
    EXPECT_FALSE(bar.GetButton(2)->isEnabled());
    // ID_SHARED has no handler in this test, so the same idle pass disables its action too.
    EXPECT_FALSE(frame->ActionFor(ID_SHARED)->isEnabled());
    // The bar is a local and dies before TearDown deletes the frame, so the frame is made to drop
    // it here.
    frame->SetControlBars(nullptr, nullptr);
}

TEST_F(FrameworkRouting, StatusBarShowsPromptsAndTheIndicatorsTheProviderReports)
{
    // The text before the newline is what the message line is expected to show.
    CStringTable::Register({{ID_SHARED, "Share the thing\nShare"}});
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    ASSERT_TRUE(status.SetIndicators(panes, 4));
    EXPECT_EQ(status.GetPaneText(0), "For Help, press F1");
    EXPECT_EQ(status.GetPaneText(1), ""); // off without a provider

    CStatusBar::SetKeyStateProvider([](UINT id) { return id == ID_INDICATOR_NUM; });
    frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(status.GetPaneText(1), "");
    EXPECT_EQ(status.GetPaneText(2), "NUM");
    // The provider is static, so it is reset rather than left for later tests.
    CStatusBar::SetKeyStateProvider({});

    // A toolbar button shows its prompt while the mouse is over it.
    CToolBar *bar = new CToolBar(frame);
    ASSERT_TRUE(bar->Create(frame));
    const UINT buttons[] = {ID_SHARED};
    ASSERT_TRUE(bar->SetButtons(buttons, 1));
    frame->show();
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    // Sending the events directly avoids depending on where the real mouse pointer is.
    QApplication::sendEvent(bar->GetButton(0), &enter);
    EXPECT_EQ(frame->GetMessageText(), "Share the thing");
    QApplication::sendEvent(bar->GetButton(0), &leave);
    EXPECT_EQ(frame->GetMessageText(), "For Help, press F1");

    // A highlighted item of an open menu shows its prompt until the menu closes; the hover a
    // toolbar button gives its action does not count as a highlight.
    QMenu *edit = frame->menuBar()->actions().front()->menu();
    emit edit->hovered(frame->ActionFor(ID_SHARED));
    EXPECT_EQ(frame->GetMessageText(), "For Help, press F1");
    // The same signal is emitted as before, and the difference is that the menu is now really
    // open. The wait is needed because a popup is not on screen at once.
    edit->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
    emit edit->hovered(frame->ActionFor(ID_SHARED));
    EXPECT_EQ(frame->GetMessageText(), "Share the thing");
    edit->hide();
    EXPECT_EQ(frame->GetMessageText(), "For Help, press F1");
    frame->SetControlBars(nullptr, nullptr);
}
