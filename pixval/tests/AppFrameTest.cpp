// The main frame of the running digitizer: its menus, keys, toolbar and status bar, Load
// Bitmap's file dialog and the About box.

#include "pixval/MainFrame.h"
#include "pixval/PixvalDoc.h"
#include "pixval/PixvalApp.h"
#include "pixval/PixvalView.h"
#include "pixval/ReferencePointsDlg.h"
#include "pixval/Resources.h"
#include "pixval/ResourcesImages.h"

#include "datatable/DataTableIds.h"

#include "desktop/DesktopIcon.h"

#include "framework/Dialog.h"
#include "framework/Document.h"
#include "framework/Resources.h"
#include "framework/View.h"
#include "framework/testing/ScriptedPrompts.h"
#include "keystate/LockKeyProvider.h"
#include "tests/support/MakeCalibration.h"
#include "tests/support/app/RunningApp.h"
#include "tests/support/plain/ScopedEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

// Starts the whole application for each test and drives it as a user would, with commands, keys,
// clicks and menus, then reads the result from the frame, the document, the view and the status
// bar. Pictures come in through the clipboard and the paste command. ScriptedPrompts answers
// message boxes, file dialogs and modal dialogs, so an answer has to be queued before the step
// that opens the prompt, and in the order the prompts appear. Menu items take their state when
// their menu is about to show, toolbar buttons and lock-key panes in the idle update, so the tests
// trigger these by hand before looking.
void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Reports whatever the test last stored in keys, so the lock indicators can be checked without
// touching the real keyboard.
class FakeLockKeys : public keystate::LockKeyProvider {
public:
    keystate::LockKeys Current() override { return keys; }
    keystate::LockKeys keys;
};

class AppFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the frame can be fetched once the application has started, and the
        // pending events are handled before a test looks at the window.
        ASSERT_TRUE(m_running.IsValid());
        ASSERT_TRUE(m_running.Start());
        m_frame = m_running.Frame();
        ASSERT_NE(m_frame, nullptr);
        QApplication::processEvents();
    }
    // The provider is set on the class, not on one frame, so it is taken back here before the
    // application ends; a fake left there would outlast its test.
    void TearDown() override
    {
        CMainFrame::SetLockKeyProvider(nullptr);
        m_running.End();
    }

    // Gives the menus in menu bar order, so the tests can use fixed indexes: 0 File, 1 Edit, 2
    // View, 3 Help.
    QList<QMenu *> Popups() const
    {
        QList<QMenu *> menus;
        for (QAction *a : m_frame->menuBar()->actions())
            if (a->menu())
                menus << a->menu();
        return menus;
    }

    // Null when there is no active document or it is of another type. The callers use the result
    // unchecked, so they need the application started by SetUp.
    CPixvalDoc *Document() const { return dynamic_cast<CPixvalDoc *>(m_frame->GetActiveDocument()); }

    // Puts a white picture on the clipboard and nothing more: the document changes only with a
    // paste afterwards. The events are handled here so that the application has seen the new
    // clipboard before the paste.
    static void OfferPicture(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QApplication::clipboard()->setImage(image);
        QApplication::processEvents();
    }
    // Accepts either form a copy may take: an image Qt recognises, or data under the BMP type.
    static bool ClipboardHoldsAPicture()
    {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        return data && (data->hasImage() || data->hasFormat(QStringLiteral("image/bmp")));
    }

    RunningApp m_running;
    CMainFrame *m_frame = nullptr;
};

// Compares whole lists, so a missing, added or moved item fails as well as a changed text. A
// separator has no text to compare and stands as an empty string in both lists.
TEST_F(AppFrame, MenusInTheirOrderWithTheirTexts)
{
    const QStringList expected[] = {
        {"&New\tCtrl+N", "&Load Bitmap\tCtrl+O", "&Save\tCtrl+S", "Save &As...", "", "Recent File", "", "E&xit"},
        {"&Axis Settings", "&Reference Points...", "&Data", "Remove &Last Point\tBackspace", "D&elete Point\tDel",
         "Cop&y All Data\tCtrl+Shift+C", "&Find Points...", "", "&Copy Bitmap\tCtrl+C", "&Paste Bitmap\tCtrl+V"},
        {"&Toolbar", "&Status Bar", "", "Zoom &In\tCtrl++", "Zoom &Out\tCtrl+-", "&Actual Size\tCtrl+0", "&Fit Window",
         "", "Axis &Grid", "&Magnifier\tF9", "Snap to Mar&ker\tF8"},
        {"&Index", "&Using Help", "", "&About PIXVAL..."},
    };
    const QStringList titles = {"&File", "&Edit", "&View", "&Help"};
    const QList<QMenu *> menus = Popups();
    // The count is fatal because the loop below indexes the menus by number.
    ASSERT_EQ(menus.size(), 4);
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(menus[m]->title(), titles[m]);
        QStringList texts;
        for (QAction *a : menus[m]->actions())
            texts << (a->isSeparator() ? QString() : a->text());
        EXPECT_EQ(texts, expected[m]) << titles[m].toStdString();
    }
}

// An access letter two items share only moves between them: Alt+E, D would no longer open
// Edit Data, nor Alt+E, A the axis settings.
TEST_F(AppFrame, EachMenuGivesEveryAccessLetterToOneItem)
{
    for (QMenu *menu : Popups()) {
        // A new map for each menu: a letter has to be unique within its menu only, so Save in File
        // and Status Bar in View may both use S.
        QMap<QChar, QString> owners;
        for (QAction *a : menu->actions()) {
            const QString text = a->text();
            // The letter after the first ampersand counts, in lower case: "Save &As..." gives a,
            // "E&xit" gives x. Items without an ampersand, or with one at the very end, are
            // skipped, which also keeps at(amp + 1) inside the text.
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            if (a->isSeparator() || amp < 0 || amp + 1 >= text.size())
                continue;
            const QChar letter = text.at(amp + 1).toLower();
            EXPECT_FALSE(owners.contains(letter)) << menu->title().toStdString() << ": " << text.toStdString()
                                                  << " and " << owners.value(letter).toStdString();
            owners.insert(letter, text);
        }
    }
}

TEST_F(AppFrame, OpeningTheMenusSetsEnablingAndTicks)
{
    const QList<QMenu *> menus = Popups();
    ASSERT_EQ(menus.size(), 4);
    // Emitting the signal runs the same update as opening the menu, without putting a popup on the
    // screen.
    for (QMenu *menu : menus)
        emit menu->aboutToShow();
    auto action = [&](UINT id) { return m_frame->ActionFor(id); };
    EXPECT_FALSE(action(ID_FILE_MRU_FILE1)->isEnabled()) << "Recent File greyed while the list is empty";
    EXPECT_TRUE(action(ID_FILE_NEW)->isEnabled());
    EXPECT_FALSE(action(ID_EDIT_AXIS_SETTINGS)->isEnabled()) << "greyed while no picture is loaded";
    EXPECT_TRUE(action(ID_EDIT_DATA)->isEnabled()) << "Data is always there";
    EXPECT_FALSE(action(ID_EDIT_FIND_POINTS)->isEnabled()) << "greyed until the picture is calibrated";
    // Toolbar buttons are not refreshed by a menu opening; the idle update does that. Slots count
    // from 0 and include separators, so 4 is Data and 5 is Axis Settings.
    m_frame->OnIdleUpdateCmdUI();
    EXPECT_FALSE(m_frame->GetToolBar()->GetButton(5)->isEnabled()) << "the toolbar's Axis Settings is greyed too";
    EXPECT_TRUE(m_frame->GetToolBar()->GetButton(4)->isEnabled()) << "the toolbar's Data";
    EXPECT_TRUE(action(ID_VIEW_TOOLBAR)->isChecked());
    EXPECT_TRUE(action(ID_VIEW_STATUS_BAR)->isChecked());

    OfferPicture(QSize(40, 30));
    ASSERT_TRUE(m_frame->DispatchCommand(ID_EDIT_PASTE));
    // The paste alone does not settle the items' state, so the Edit menu is made to refresh again
    // before it is read.
    emit menus[1]->aboutToShow();
    EXPECT_TRUE(action(ID_EDIT_AXIS_SETTINGS)->isEnabled()) << "enabled with a picture";
    m_frame->OnIdleUpdateCmdUI();
    EXPECT_TRUE(m_frame->GetToolBar()->GetButton(5)->isEnabled()) << "the toolbar's Axis Settings follows";

    // The command toggles the bar, which was showing, and the tick follows when the View menu is
    // next about to show.
    m_frame->DispatchCommand(ID_VIEW_TOOLBAR);
    emit menus[2]->aboutToShow();
    EXPECT_TRUE(m_frame->GetToolBar()->isHidden());
    EXPECT_FALSE(action(ID_VIEW_TOOLBAR)->isChecked());
}

// Each action is tried with both of its key pairs. The last picture pasted stays in the document
// and is what the copy keys then copy.
TEST_F(AppFrame, InsertKeysActAsCopyAndPaste)
{
    CView *view = m_frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    ScriptedPrompts prompts;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } pasteKeys[] = {{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}},
      copyKeys[] = {{Qt::Key_C, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ControlModifier}};

    for (const auto &k : pasteKeys) {
        // The width depends on the key, so that each paste is told from the one before: Key_V is
        // 86 and leaves 2, giving 22 pixels, while Key_Insert is 0x01000006 and leaves 0, giving
        // 20.
        const QSize size(20 + int(k.key % 7), 10);
        // New asks about saving only when the document is modified, so an answer is queued only
        // then; an unneeded one would wait for some later prompt.
        if (Document()->IsModified())
            prompts.QueueMessageBoxAnswer(IDNO); // the picture pasted before is not saved
        ASSERT_TRUE(m_frame->DispatchCommand(ID_FILE_NEW));
        // Starting from an empty document makes sure that the picture found below was brought by
        // the key and not left from the last round.
        ASSERT_TRUE(Document()->m_picture.IsEmpty());
        OfferPicture(size);
        QTest::keyClick(view, k.key, k.modifiers);
        QApplication::processEvents();
        ASSERT_FALSE(Document()->m_picture.IsEmpty()) << QKeySequence(k.key | k.modifiers).toString().toStdString();
        EXPECT_EQ(Document()->m_pictureSize.cx, size.width());
    }
    for (const auto &k : copyKeys) {
        // The paste rounds left a picture on the clipboard, which would pass the check without any
        // copy, so it is emptied before each key.
        QApplication::clipboard()->clear();
        QApplication::processEvents();
        ASSERT_FALSE(ClipboardHoldsAPicture());
        QTest::keyClick(view, k.key, k.modifiers);
        QApplication::processEvents();
        EXPECT_TRUE(ClipboardHoldsAPicture()) << QKeySequence(k.key | k.modifiers).toString().toStdString();
    }
}

// Tells the commands apart by the prompt each key brings up. The prompts keep a record of their
// requests, so the file dialog count goes from 1 to 2 and the newest request is the last one.
TEST_F(AppFrame, FileKeysReachNewLoadBitmapAndSave)
{
    CView *view = m_frame->GetActiveView();
    ScriptedPrompts prompts;
    prompts.QueueFileDialogCancel();
    QTest::keyClick(view, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(prompts.FileDialogs().size(), 1u);
    EXPECT_TRUE(prompts.FileDialogs()[0].open) << "Ctrl+O: Load Bitmap";
    EXPECT_TRUE(prompts.FileDialogs()[0].filterText.startsWith(QStringLiteral("Bitmap files")));

    prompts.QueueFileDialogCancel();
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(prompts.FileDialogs().size(), 2u);
    EXPECT_FALSE(prompts.FileDialogs()[1].open) << "Ctrl+S of an untitled document: Save As";

    // An unmodified document would be replaced without a question, so the flag is set to make New
    // ask. The answer is Cancel, which must leave the document modified.
    Document()->SetModifiedFlag(true);
    prompts.QueueMessageBoxAnswer(IDCANCEL);
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_TRUE(prompts.MessageBoxes()[0].text.startsWith(QStringLiteral("Save Changes to "))) << "Ctrl+N: New";
    EXPECT_TRUE(Document()->IsModified()) << "Cancel keeps the document";
}

// A picture is pasted first so that there is something an undo could take away. Its size, the
// window title and the prompts' records are then compared after the keys.
TEST_F(AppFrame, UndoAndPaneKeysDoNothing)
{
    CView *view = m_frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    ScriptedPrompts prompts;
    OfferPicture(QSize(30, 20));
    ASSERT_TRUE(m_frame->DispatchCommand(ID_EDIT_PASTE));
    const std::size_t pictureBytes = Document()->m_picture.Size();
    const QString title = m_frame->windowTitle();
    const QPair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Z, Qt::ControlModifier},
                                                          {Qt::Key_Backspace, Qt::AltModifier},
                                                          {Qt::Key_F6, Qt::NoModifier},
                                                          {Qt::Key_F6, Qt::ShiftModifier}};
    for (const auto &[key, modifiers] : keys) {
        QTest::keyClick(view, key, modifiers);
        QApplication::processEvents();
    }
    // Besides the keys, the commands themselves must report that they are disabled.
    for (UINT id : {ID_EDIT_UNDO, ID_NEXT_PANE, ID_PREV_PANE})
        EXPECT_FALSE(m_frame->ProbeCommand(id).m_bEnabled) << id;
    EXPECT_TRUE(prompts.MessageTexts().isEmpty());
    EXPECT_EQ(prompts.DialogsRun(), 0);
    EXPECT_EQ(Document()->m_picture.Size(), pictureBytes);
    EXPECT_EQ(m_frame->windowTitle(), title);
    EXPECT_TRUE(m_frame->isVisible());
}

// Backspace and Delete take points back in the main window; in Edit Data, a modal window of its
// own, they stay the grid's keys and the document's points stay as they are.
TEST_F(AppFrame, BackspaceAndDeleteRemovePointsButNotInsideEditData)
{
    auto *view = dynamic_cast<CPixvalView *>(m_frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ScriptedPrompts prompts;
    OfferPicture(QSize(200, 150));
    ASSERT_TRUE(m_frame->DispatchCommand(ID_EDIT_PASTE));
    CPixvalDoc *doc = Document();
    // The points are added to a calibrated picture. The axes run from pixel (0, 100) to 10 at
    // pixel (100, 100) across and to 10 at pixel (0, 0) upwards.
    doc->m_calibration = MakeCalibration(
        {.origin = {0, 100}, .xLimit = {100, 100}, .yLimit = {0, 0}, .xLimitValue = 10, .yLimitValue = 10});
    for (const PixelPoint p : {PixelPoint{10, 10}, PixelPoint{50, 60}, PixelPoint{90, 20}})
        ASSERT_TRUE(doc->AddDataPoint(p));
    QApplication::processEvents();

    // Backspace takes the point added last, (90, 20), wherever the pointer is; (10, 10) and (50,
    // 60) stay.
    QTest::keyClick(view, Qt::Key_Backspace);
    ASSERT_EQ(doc->m_pixelPoints.size(), 2u);
    EXPECT_EQ(doc->m_pixelPoints[1], (PixelPoint{50, 60}));
    // Delete goes by the pointer instead. (14, 13) is 4 across and 3 down from (10, 10), a
    // distance of 5, while (50, 60) is about 59 away, so the first point goes although it is not
    // the newest.
    QTest::mouseMove(view, QPoint(14, 13));
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(doc->m_pixelPoints.size(), 1u);
    EXPECT_EQ(doc->m_pixelPoints[0], (PixelPoint{50, 60}));

    // Notes the key presses that reach the grid. It returns false so that the grid still receives
    // them and acts as it would without the filter.
    struct KeyRecorder : QObject {
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress)
                keys << static_cast<QKeyEvent *>(event)->key();
            return false;
        }
        QList<int> keys;
    } recorder;
    // The pointer is left on the remaining point, so a Delete that got through to the main window
    // would remove it and be noticed.
    QTest::mouseMove(view, QPoint(50, 60));
    // The action runs while the modal dialog is open, inside the DispatchCommand call below, so
    // what it captures by reference is still alive. A failing ASSERT in it leaves only the lambda,
    // not the test.
    prompts.QueueDialogAction([&](CDialog &d) {
        QWidget *grid = d.GetDlgItem(IDC_DATA);
        ASSERT_NE(grid, nullptr);
        grid->installEventFilter(&recorder);
        for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Backspace})
            QTest::keyClick(grid, key);
        // This is read while the dialog is still open, before Return closes it.
        EXPECT_EQ(doc->m_xValues.size(), 1u) << "the main window's keys stay out of the dialog";
        QTest::keyClick(&d, Qt::Key_Return);
    });
    ASSERT_TRUE(m_frame->DispatchCommand(ID_EDIT_DATA));
    // Shows that the keys did arrive at the grid; without this, unchanged points could just mean
    // that nothing was sent.
    EXPECT_EQ(recorder.keys, (QList<int>{Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Backspace}));
    EXPECT_EQ(prompts.DialogsLeftOpen(), 0);
    ASSERT_EQ(doc->m_pixelPoints.size(), 1u);
    EXPECT_EQ(doc->m_pixelPoints[0], (PixelPoint{50, 60}));
}

TEST_F(AppFrame, ToolbarHasTwelveSlotsWithNineDistinctImages)
{
    CToolBar *bar = m_frame->GetToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetDlgCtrlID(), 59392u);
    // An id of 0 marks a separator, for which GetButton gives null. Three of the twelve slots are
    // separators, at 3, 6 and 9 counted from 0, which leaves nine buttons.
    const UINT buttonIds[12] = {57600, 57601, 57603, 0, 32769, 32768, 0, 57634, 57637, 0, 57664, 57668};
    ASSERT_EQ(bar->GetCount(), 12);
    const char *tips[12] = {"New", "Load Bitmap", "Save",         "", "Data",  "Axis Settings",
                            "",    "Copy Bitmap", "Paste Bitmap", "", "About", "Help"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(bar->GetItemID(i), buttonIds[i]) << "slot " << i + 1;
        EXPECT_EQ(bar->GetButton(i) == nullptr, buttonIds[i] == 0) << "slot " << i + 1;
        if (buttonIds[i]) {
            EXPECT_EQ(m_frame->ActionFor(buttonIds[i])->toolTip(), QString::fromLatin1(tips[i])) << "slot " << i + 1;
        }
    }

    const QImage *bitmap = AfxResources::Bitmap(IDR_MAINFRAME);
    ASSERT_NE(bitmap, nullptr);
    // The images lie side by side, 16 pixels wide and 15 high: 9 x 16 = 144.
    EXPECT_EQ(bitmap->size(), QSize(144, 15));
    EXPECT_EQ(bitmap->format(), QImage::Format_Indexed8);
    EXPECT_LE(bitmap->colorCount(), 16);
    QSet<QByteArray> tiles;
    for (int i = 0; i < kToolbarImageCount; ++i) {
        const QImage tile = bitmap->copy(i * 16, 0, 16, 15);
        QSet<int> colours;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                colours << tile.pixelIndex(x, y);
        EXPECT_GE(colours.size(), 3) << "image " << i << " is drawn";
        // Equal tiles fall together in the set, so its size shows whether the images differ. A
        // tile's row is 16 bytes, already a multiple of four, so its 240 bytes are pixels alone,
        // with no padding that could make equal tiles look different.
        tiles << QByteArray(reinterpret_cast<const char *>(tile.constBits()), int(tile.sizeInBytes()));
    }
    EXPECT_EQ(tiles.size(), kToolbarImageCount) << "every button has its own image";
}

TEST_F(AppFrame, StatusBarShowsTheHighlightedItemsPromptElseTheIdleText)
{
    CStatusBar *status = m_frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetDlgCtrlID(), 59393u);
    // Pane 0 holds the message text; the indexes checked below place the pointer, zoom and
    // lock-key panes to the right of it.
    ASSERT_EQ(status->GetCount(), 6);
    EXPECT_EQ(status->CommandToIndex(ID_INDICATOR_POINTER), 1); // left of the zoom and the lock keys
    EXPECT_EQ(status->CommandToIndex(ID_INDICATOR_ZOOM), 2);
    EXPECT_EQ(status->CommandToIndex(ID_INDICATOR_CAPS), 3);
    EXPECT_EQ(m_frame->GetMessageText(), QStringLiteral("For Help, press F1"));
    OfferPicture(QSize(16, 16)); // so that Copy Bitmap is enabled
    ASSERT_TRUE(m_frame->DispatchCommand(ID_EDIT_PASTE));

    const struct {
        int menu;
        UINT id;
        const char *prompt;
    } items[] = {
        {0, ID_FILE_OPEN, "Open an existing document"},
        {0, ID_APP_EXIT, "Quit the application; prompts to save documents"},
        {0, ID_FILE_SAVE_AS, "Save the active document with a new name"},
        {0, ID_FILE_MRU_FILE1, "Open this document"}, // greyed while the list is empty
        {1, ID_EDIT_COPY, "Copy the selection and put it on the Clipboard"},
        {2, ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
        {2, ID_VIEW_ZOOM_IN, "Enlarge the picture by one step"},
        {2, ID_VIEW_FIT_WINDOW, "Show the whole picture as large as the window allows"},
        {2, ID_VIEW_MAGNIFIER, "Show or hide the magnifier beside the pointer"},
        {3, ID_APP_ABOUT, "Display program information, version number and copyright"},
    };
    const QList<QMenu *> menus = Popups();
    for (const auto &item : items) {
        QMenu *menu = menus.value(item.menu);
        ASSERT_NE(menu, nullptr);
        // The menu is really opened here, because the prompt follows the highlighted item. Events
        // are handled after each step so that the frame has reacted before its text is read, and
        // closing the menu must bring the idle text back.
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
        menu->setActiveAction(m_frame->ActionFor(item.id));
        QApplication::processEvents();
        EXPECT_EQ(m_frame->GetMessageText(), QString::fromLatin1(item.prompt));
        menu->hide();
        QApplication::processEvents();
        EXPECT_EQ(m_frame->GetMessageText(), QStringLiteral("For Help, press F1"));
    }
}

// The pointer's pane, left of the lock keys, follows the pointer over the picture; the message
// pane keeps its own text.
TEST_F(AppFrame, PointerPaneShowsThePixelUnderThePointer)
{
    CStatusBar *status = m_frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    OfferPicture(QSize(64, 48));
    ASSERT_TRUE(m_frame->DispatchCommand(ID_EDIT_PASTE));
    CView *view = m_frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    // A fresh picture is shown at 100 % from its corner, so the view's position is also the
    // picture's pixel.
    QTest::mouseMove(view, QPoint(12, 34));
    EXPECT_EQ(status->GetPaneText(1), QStringLiteral("12, 34"));
    EXPECT_EQ(m_frame->GetMessageText(), QStringLiteral("For Help, press F1"));
    m_frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(status->GetPaneText(1), QStringLiteral("12, 34")) << "the key panes' update leaves it";
    // The picture is 64 pixels wide, so 100 lies outside it and the pane must be emptied instead
    // of keeping the last position.
    QTest::mouseMove(view, QPoint(100, 34)); // right of the picture
    EXPECT_EQ(status->GetPaneText(1), QString());
}

// The zoom's pane follows every zoom command and starts at 100 % with every new picture; it is
// empty while there is no picture.
TEST_F(AppFrame, ZoomPaneShowsTheZoom)
{
    CStatusBar *status = m_frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    const int pane = status->CommandToIndex(ID_INDICATOR_ZOOM);
    ASSERT_GT(pane, 0);
    EXPECT_EQ(status->GetPaneText(pane), QString());
    ScriptedPrompts prompts;
    OfferPicture(QSize(64, 48));
    ASSERT_TRUE(m_frame->DispatchCommand(ID_EDIT_PASTE));
    EXPECT_EQ(status->GetPaneText(pane), QStringLiteral("100 %"));
    const struct {
        UINT command;
        const char *shown;
    } steps[] = {
        {ID_VIEW_ZOOM_IN, "200 %"},   {ID_VIEW_ZOOM_IN, "300 %"},    {ID_VIEW_ACTUAL_SIZE, "100 %"},
        {ID_VIEW_ZOOM_OUT, "50 %"},   {ID_VIEW_ZOOM_OUT, "25 %"},    {ID_VIEW_ZOOM_OUT, "12.5 %"},
        {ID_VIEW_ZOOM_OUT, "12.5 %"}, {ID_VIEW_FIT_WINDOW, nullptr}, {ID_VIEW_ZOOM_IN, nullptr},
    };
    auto *view = dynamic_cast<CPixvalView *>(m_frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    for (const auto &s : steps) {
        m_frame->DispatchCommand(s.command);
        const QString expected =
            s.shown ? QString::fromLatin1(s.shown) : QString::fromStdString(ZoomPercentText(view->GetZoom()));
        EXPECT_EQ(status->GetPaneText(pane), expected) << s.command;
    }
    EXPECT_NE(view->GetZoom(), (Zoom{1, 1})) << "Fit Window zoomed the small picture in";

    // A new picture opens at actual size, and so says the pane.
    prompts.QueueMessageBoxAnswer(IDNO); // the pasted picture is not saved
    OfferPicture(QSize(30, 20));
    ASSERT_TRUE(m_frame->DispatchCommand(ID_EDIT_PASTE));
    EXPECT_EQ(status->GetPaneText(pane), QStringLiteral("100 %"));
    // Pasting made the document modified again, so New asks a second time and needs an answer of
    // its own.
    prompts.QueueMessageBoxAnswer(IDNO);
    ASSERT_TRUE(m_frame->DispatchCommand(ID_FILE_NEW));
    EXPECT_EQ(status->GetPaneText(pane), QString());
}

TEST_F(AppFrame, AnArmedReferencePointIsAnnouncedInTheStatusBar)
{
    OfferPicture(QSize(64, 48));
    ASSERT_TRUE(m_frame->DispatchCommand(ID_EDIT_PASTE));
    auto *view = dynamic_cast<CPixvalView *>(m_frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    emit Popups()[1]->aboutToShow();
    EXPECT_FALSE(m_frame->ActionFor(ID_EDIT_REFERENCE_POINTS)->isEnabled()) << "greyed until calibrated";
    ScriptedPrompts prompts;
    // Four dialogs are answered in the order they come: the origin, the X limit, the Y limit and
    // then the axis settings. The two limits are set to 10 through the fields 104 and 105.
    prompts.QueueDialogAction([](CDialog &d) { d.OnOK(); }); // Origin X and Y: 0, 0
    prompts.QueueDialogAction([](CDialog &d) {
        d.SetDlgItemText(104, QStringLiteral("10"));
        d.OnOK();
    });
    prompts.QueueDialogAction([](CDialog &d) {
        d.SetDlgItemText(105, QStringLiteral("10"));
        d.OnOK();
    });
    prompts.QueueDialogAction([](CDialog &d) { d.OnOK(); }); // Plot Axes Settings
    // The three right clicks set the origin, a point on the X axis and a point on the Y axis. They
    // lie inside the 64 x 48 picture, and each runs its dialog from the queue before the next
    // click is sent; the last runs two.
    for (QPoint at : {QPoint(5, 40), QPoint(60, 40), QPoint(5, 5)})
        QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at);
    emit Popups()[1]->aboutToShow();
    ASSERT_TRUE(m_frame->ActionFor(ID_EDIT_REFERENCE_POINTS)->isEnabled());
    // This window does not block the main one: the command returns while it is open, so the test
    // can press its button and then send a key to the view.
    ASSERT_TRUE(m_frame->DispatchCommand(ID_EDIT_REFERENCE_POINTS));
    CReferencePointsDlg *window = view->ReferencePointsWindow();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(qobject_cast<QPushButton *>(window->GetDlgItem(IDC_REFPOINTS_ADD)), Qt::LeftButton);
    EXPECT_EQ(m_frame->GetMessageText(), QStringLiteral("Right-click a point whose values you know"));
    // Escape goes to the view, not to the reference points window, and must both disarm the point
    // and give the message pane its idle text back.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(view->ReferencePointArmed());
    EXPECT_EQ(m_frame->GetMessageText(), QStringLiteral("For Help, press F1"));
}

TEST_F(AppFrame, LockIndicatorsFollowTheProvider)
{
    // Test and frame share the provider, so changing its keys field later is enough; it need not
    // be set again for each state.
    auto keys = std::make_shared<FakeLockKeys>();
    CMainFrame::SetLockKeyProvider(keys);
    CStatusBar *status = m_frame->GetStatusBar();
    const struct {
        keystate::LockKeys keys;
        const char *panes[3];
    } states[] = {
        {{false, false, false}, {"", "", ""}},
        {{true, false, true}, {"CAP", "", "SCRL"}},
        {{false, true, false}, {"", "NUM", ""}},
        {{true, true, true}, {"CAP", "NUM", "SCRL"}},
    };
    for (const auto &s : states) {
        keys->keys = s.keys;
        // The panes are filled in the idle update, so a changed key state shows only after this
        // call.
        m_frame->OnIdleUpdateCmdUI();
        const UINT ids[3] = {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(status->GetPaneText(status->CommandToIndex(ids[i])), QString::fromLatin1(s.panes[i])) << ids[i];
    }
}

TEST_F(AppFrame, LoadBitmapAsksWithItsFilterAndCancelChangesNothing)
{
    ScriptedPrompts prompts;
    prompts.QueueFileDialogCancel();
    m_frame->DispatchCommand(ID_FILE_OPEN);
    ASSERT_EQ(prompts.FileDialogs().size(), 1u);
    const FileDialogRequest &request = prompts.FileDialogs().front();
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.owner, nullptr);
    EXPECT_TRUE(request.defaultExt.isEmpty());
    EXPECT_TRUE(request.initialPath.isEmpty());
    EXPECT_TRUE(request.flags & OFN_HIDEREADONLY);
    EXPECT_EQ(request.filterText,
              QStringLiteral("Bitmap files (*.BMP, *.DIB) | *.bmp;*.dib | PCX files (*.PCX) | *.pcx | Other pictures "
                             "(*.PNG, *.JPG, *.GIF, *.TIF, *.WEBP, *.PDF) | "
                             "*.png;*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.webp;*.pdf | All files (*.*) | *.*||"));
    // The filter text is split at its bars into pairs of description and patterns. Descriptions
    // keep the spaces next to the bars, as in " Other pictures (...) ", while the patterns are
    // trimmed and split at the semicolons.
    ASSERT_EQ(request.filters.size(), 4u);
    EXPECT_EQ(request.filters[0].description, QStringLiteral("Bitmap files (*.BMP, *.DIB) "));
    EXPECT_EQ(request.filters[0].patterns, (QStringList{"*.bmp", "*.dib"}));
    EXPECT_EQ(request.filters[1].patterns, (QStringList{"*.pcx"}));
    EXPECT_EQ(request.filters[2].description,
              QStringLiteral(" Other pictures (*.PNG, *.JPG, *.GIF, *.TIF, *.WEBP, *.PDF) "));
    EXPECT_EQ(request.filters[2].patterns,
              (QStringList{"*.png", "*.jpg", "*.jpeg", "*.gif", "*.tif", "*.tiff", "*.webp", "*.pdf"}));
    EXPECT_EQ(request.filters[3].patterns, (QStringList{"*.*"}));
    EXPECT_TRUE(prompts.MessageTexts().isEmpty());
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("Pixval - Untitled"));
}

TEST_F(AppFrame, AboutBoxIsDialog100WithItsTextAndOk)
{
    ScriptedPrompts prompts;
    QString caption, text;
    UINT templateId = 0;
    bool okIsDefault = false;
    QColor background;
    QSize size;
    // The dialog exists only while it runs, so the action copies out what is to be checked and the
    // comparisons follow once it has closed. OnOK has to come last, since it ends the dialog.
    prompts.QueueDialogAction([&](CDialog &dialog) {
        caption = dialog.windowTitle();
        templateId = dialog.GetTemplateId();
        // The label that carries the icon has no text, so it is passed over and the version text
        // remains.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            if (!label->text().isEmpty())
                text = label->text();
        if (auto *ok = qobject_cast<QPushButton *>(dialog.GetDlgItem(IDOK)))
            okIsDefault = ok->isDefault();
        background = dialog.palette().color(dialog.backgroundRole());
        size = dialog.size();
        dialog.OnOK();
    });
    QWidget *aboutButton = m_frame->GetToolBar()->GetButton(10);
    ASSERT_NE(aboutButton, nullptr);
    QTest::mouseClick(aboutButton, Qt::LeftButton); // the toolbar's About
    EXPECT_EQ(prompts.DialogsRun(), 1);
    EXPECT_EQ(prompts.DialogsLeftOpen(), 0);
    EXPECT_EQ(templateId, 100u);
    EXPECT_EQ(caption, QStringLiteral("About PIXVAL"));
    EXPECT_EQ(text, QStringLiteral("Pixval Version 1.0"));
    EXPECT_TRUE(okIsDefault);
    EXPECT_EQ(background, QColor(192, 192, 192));
    // The template gives the size in dialog units, so it is converted to pixels before the
    // comparison.
    EXPECT_EQ(size, DialogUnitsToPixels(QSize(217, 127)));
}

TEST_F(AppFrame, MainWindowAndAboutBoxShowTheDesktopIcon)
{
    // Brings each picture to one format first, because images of different formats could count as
    // unequal although they look the same.
    const auto pixels = [](const QPixmap &pixmap) {
        return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage desktop = pixels(DesktopIcon().pixmap(32, 32));
    // Two null images compare as equal, so a missing icon would otherwise pass the checks below.
    ASSERT_FALSE(desktop.isNull());
    EXPECT_EQ(pixels(m_frame->windowIcon().pixmap(32, 32)), desktop);

    ScriptedPrompts prompts;
    QImage shown;
    prompts.QueueDialogAction([&](CDialog &dialog) {
        for (QLabel *label : dialog.findChildren<QLabel *>())
            if (!label->pixmap().isNull())
                shown = pixels(label->pixmap());
        dialog.OnOK();
    });
    ASSERT_TRUE(m_frame->DispatchCommand(ID_APP_ABOUT));
    EXPECT_EQ(prompts.DialogsRun(), 1);
    EXPECT_EQ(shown, desktop);
}

TEST_F(AppFrame, DialogsRunWithoutAParentOpenOverTheMainWindow)
{
    m_frame->setGeometry(QRect(30, 40, 520, 420)); // well away from the screen's centre
    QApplication::processEvents();
    // Read back after the events instead of worked out from the rectangle, in case the window was
    // not placed exactly as asked.
    const QPoint frameCentre = m_frame->geometry().center();
    const struct {
        int slot;
        const char *caption;
    } cases[] = {{10, "About PIXVAL"}, {4, "Edit Data"}};
    ScriptedPrompts prompts;
    for (const auto &c : cases) {
        QString caption;
        QPoint dialogCentre;
        prompts.QueueDialogAction([&](CDialog &dialog) {
            caption = dialog.windowTitle();
            dialogCentre = dialog.geometry().center();
            dialog.OnCancel();
        });
        QTest::mouseClick(m_frame->GetToolBar()->GetButton(c.slot), Qt::LeftButton);
        EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        // The distance adds both directions, so 2 pixels across and 2 down still pass. The slack
        // allows for small differences such as halves lost in the centring.
        EXPECT_LE((dialogCentre - frameCentre).manhattanLength(), 4)
            << c.caption << " centred at " << dialogCentre.x() << "," << dialogCentre.y() << ", the window at "
            << frameCentre.x() << "," << frameCentre.y();
    }
    EXPECT_EQ(prompts.DialogsRun(), 2);
    EXPECT_EQ(prompts.DialogsLeftOpen(), 0);
}

// The help engine writes each call to PIXVAL_WINHELP_LOG instead of reaching a viewer.
TEST_F(AppFrame, HelpCommandsAskForTheirTopicsInPixvalHlp)
{
    const QString log = m_running.ConfigFile(QStringLiteral("help.log"));
    // Set before the first help command, so that every call of the test lands in the log, in the
    // order made.
    const ScopedEnv helpLog("PIXVAL_WINHELP_LOG", QFile::encodeName(log).toStdString());
    CView *view = m_frame->GetActiveView();
    ScriptedPrompts prompts;

    m_frame->DispatchCommand(ID_HELP_INDEX);
    m_frame->DispatchCommand(ID_HELP_USING);
    QTest::keyClick(view, Qt::Key_F1); // the main window: resource 2
    QMenu *file = Popups().value(0);
    ASSERT_NE(file, nullptr);
    file->popup(QPoint(0, 0));
    QApplication::processEvents();
    file->setActiveAction(m_frame->ActionFor(ID_FILE_SAVE_AS));
    // The key goes to the open menu, which has the keyboard, and not to the view; otherwise the
    // topic would be the main window's again.
    QTest::keyClick(file, Qt::Key_F1); // the highlighted item's command
    QApplication::processEvents();
    QTest::keyClick(view, Qt::Key_F1, Qt::ShiftModifier); // help mode: the next click picks the topic
    EXPECT_EQ(m_frame->GetMessageText(), QStringLiteral("Select an object on which to get Help"));
    QWidget *copyButton = m_frame->GetToolBar()->GetButton(7);
    ASSERT_NE(copyButton, nullptr);
    // In help mode the click asks for help on the button instead of copying. It also ends the
    // mode, which the idle text shows.
    QTest::mouseClick(copyButton, Qt::LeftButton);
    EXPECT_EQ(m_frame->GetMessageText(), QStringLiteral("For Help, press F1"));
    prompts.QueueDialogAction([](CDialog &dialog) {
        QTest::keyClick(&dialog, Qt::Key_F1); // the About box: dialog 100
        dialog.OnOK();
    });
    m_frame->DispatchCommand(ID_APP_ABOUT);

    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(logFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each line starts with the help command and its data. For a topic, the data is 0x10000 plus a
    // command's id or 0x20000 plus a resource's: 0x1e122 is Copy Bitmap, id 57634 or 0xE122, and
    // 0x20064 is dialog 100.
    const QStringList expected = {"0x3 0x0", "0x4 0x0", "0x1 0x20002", "0x1 0x1e104", "0x1 0x1e122", "0x1 0x20064"};
    ASSERT_EQ(lines.size(), expected.size()) << lines.join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < lines.size(); ++i) {
        // The added space ends the number, so a longer one that merely begins with the same digits
        // does not pass.
        EXPECT_TRUE(lines[i].startsWith(expected[i] + QLatin1Char(' '))) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral("/PIXVAL.HLP"))) << lines[i].toStdString();
    }
}

} // namespace

// Both handlers are called directly, without a palette message from the system. The first must
// report that it was handled while a view is active; the second only has to cope with a null
// window.
TEST_F(AppFrame, QueryNewPaletteTurnsToTheActiveView)
{
    ASSERT_NE(m_frame->GetActiveView(), nullptr);
    EXPECT_TRUE(m_frame->OnQueryNewPalette());
    m_frame->OnPaletteChanged(nullptr);
}
