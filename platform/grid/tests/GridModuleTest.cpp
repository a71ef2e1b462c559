// The grid module through its own interface: loaded by path, driven through its function table,
// with a recording host behind the callbacks.

#include "grid/GridControl.h"
#include "vbx/VbxAbi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLibrary>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace vbx;

namespace {

// One message as the host hook received it. The lParam is not kept, so tests can match on message
// and wParam alone.
struct Message {
    unsigned message;
    std::uintptr_t wParam;
};

// Plays the host for one grid control. The callbacks in m_host lead back to this object through
// its context pointer: events go to m_events, window messages to Hook. Tests drive the grid either
// through m_fn, as a host would, or through Qt input on m_grid, and then compare the two sides.
class GridModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_library.setFileName(QStringLiteral(PIXVAL_BIN_DIR "/grid.vbx"));
        ASSERT_TRUE(m_library.load()) << m_library.errorString().toStdString();
        auto create = reinterpret_cast<VbxCreateControlFn>(m_library.resolve(VBX_ENTRY_POINT_NAME));
        ASSERT_NE(create, nullptr);
        m_host.abiVersion = VBX_ABI_VERSION;
        // The callbacks are lambdas without captures, as plain function pointers require, so the
        // fixture travels in the context and each callback that needs it casts it back.
        m_host.context = this;
        m_host.fireEvent = [](void *c, const char *name) {
            static_cast<GridModuleTest *>(c)->m_events.emplace_back(name);
        };
        // The two axes differ on purpose: 1440 / 96 is 15 twips a pixel across and 1440 / 120 is
        // 12 down, so a conversion with the wrong axis gives a wrong number.
        m_host.logPixels = [](void *, int vertical) { return vertical ? 120 : 96; };
        m_host.windowProc = [](void *c, unsigned msg, std::uintptr_t w, std::intptr_t l) -> long {
            return static_cast<GridModuleTest *>(c)->Hook(msg, w, l);
        };
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(400, 400);
        m_control = create("Grid", m_parent.get(), &m_host, &m_fn);
        ASSERT_NE(m_control, nullptr);
        m_grid = static_cast<QTableWidget *>(static_cast<QWidget *>(m_fn->widget(m_control)));
        m_grid->setGeometry(0, 0, 200, 203); // 10 rows of 20 px fit, plus the 1-px frame
        m_parent->show();
        // The scroll bar and mouse tests depend on a laid-out, visible view, so setup waits until
        // the window is on screen before it hands over.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_parent.get()));
        m_grid->setFocus();
    }

    // The host's window procedure: records the message, then either keeps it or passes it to the
    // grid's default handling. Forwarding goes through m_fn and m_control, so both must be set by
    // then.
    long Hook(unsigned msg, std::uintptr_t w, std::intptr_t l)
    {
        // Recorded before the swallow check, so Saw also finds messages that the grid never got to
        // handle.
        m_seen.push_back({msg, w});
        if (m_swallow)
            return 0;
        long result = m_fn->defaultProc(m_control, msg, w, l);
        // The flag is added to the grid's own answer. With m_wantArrows off, the default answer
        // goes back unchanged.
        if (msg == VBX_WM_GETDLGCODE && m_wantArrows)
            result |= DLGC_WANTARROWS;
        return result;
    }

    std::int32_t Num(const char *name, std::int32_t index = 0)
    {
        // An unlikely start value, so a getter that reports success without writing anything fails
        // the comparison in the test.
        std::int32_t value = -12345;
        EXPECT_EQ(m_fn->getNum(m_control, name, index, &value), VBX_OK) << name;
        return value;
    }
    // Hands the status back instead of checking it, because several tests expect a refusal.
    int Set(const char *name, std::int32_t value, std::int32_t index = 0)
    {
        return m_fn->setNum(m_control, name, index, value);
    }
    std::string Text()
    {
        const char *text = nullptr;
        EXPECT_EQ(m_fn->getStr(m_control, "Text", 0, &text), VBX_OK);
        // A std::string must not be built from a null pointer; the marker makes a null result show
        // up as a failed comparison.
        return text ? text : "<null>";
    }
    // Searches everything recorded since the start or the last clear of m_seen. It tells neither
    // how often nor in what order messages came.
    bool Saw(unsigned msg, std::uintptr_t w) const
    {
        for (const Message &m : m_seen)
            if (m.message == msg && m.wParam == w)
                return true;
        return false;
    }
    // Order is start row, end row, start column, end column: {2, 5, 0, 1} is rows 2 to 5 in
    // columns 0 and 1.
    std::vector<int> Selection()
    {
        return {Num("SelStartRow"), Num("SelEndRow"), Num("SelStartCol"), Num("SelEndCol")};
    }
    // In viewport coordinates at the current scroll position, so it must be asked again after
    // scrolling and the mouse events must go to the viewport.
    QPoint CellCenter(int row, int col) { return m_grid->visualRect(m_grid->model()->index(row, col)).center(); }

    QLibrary m_library;
    VbxHostCallbacks m_host{};
    const VbxControlFunctions *m_fn = nullptr;
    VbxControl *m_control = nullptr;
    QTableWidget *m_grid = nullptr;
    std::unique_ptr<QWidget> m_parent;
    std::vector<std::string> m_events;
    std::vector<Message> m_seen;
    bool m_swallow = false;
    // On by default, since without it the arrow keys would not reach the grid as key messages.
    bool m_wantArrows = true;
};

// Each call is wrong in one respect, first the class name and then the version, with the rest
// valid. The function table pointer must still be null after both.
TEST_F(GridModuleTest, UnknownClassOrAbiIsRefused)
{
    auto create = reinterpret_cast<VbxCreateControlFn>(m_library.resolve(VBX_ENTRY_POINT_NAME));
    const VbxControlFunctions *fn = nullptr;
    EXPECT_EQ(create("Listbox", m_parent.get(), &m_host, &fn), nullptr);
    VbxHostCallbacks other = m_host;
    other.abiVersion = VBX_ABI_VERSION + 1;
    EXPECT_EQ(create("Grid", m_parent.get(), &other, &fn), nullptr);
    EXPECT_EQ(fn, nullptr);
}

// Width and Height read in pixels, while column widths and row heights go through twips at the
// host's resolution for that axis.
TEST_F(GridModuleTest, PropertiesInTheirUnits)
{
    ASSERT_EQ(Set("Rows", 40), VBX_OK);
    ASSERT_EQ(Set("Cols", 2), VBX_OK);
    EXPECT_EQ(Num("Rows"), 40);
    EXPECT_EQ(Num("cols"), 2); // names are case blind
    EXPECT_EQ(Num("Width"), 200);
    EXPECT_EQ(Num("Height"), 203);
    EXPECT_EQ(Num("FixedRows"), 0);
    EXPECT_EQ(Num("FixedCols"), 0);
    EXPECT_EQ(Num("ScrollBars"), 3);
    // Twips at the host's resolution: 96 dpi across, 120 dpi down.
    ASSERT_EQ(Set("ColWidth", 1440, 1), VBX_OK);
    // 1440 twips * 96 / 1440 = 96 pixels.
    EXPECT_EQ(m_grid->columnWidth(1), 96);
    EXPECT_EQ(Num("ColWidth", 1), 1440);
    // For rows of 20 pixels this is 20 * 1440 / 120 = 240 twips; the horizontal resolution would
    // give 300.
    EXPECT_EQ(Num("RowHeight", 7), GRID_DEFAULT_ROW_PIXELS * 1440 / 120);
    ASSERT_EQ(Set("ColWidth", 750, 0), VBX_OK);
    // 750 twips * 96 / 1440 = 50 pixels.
    EXPECT_EQ(m_grid->columnWidth(0), 50);
}

// A refused write must leave the property as it was. With 10 rows and 2 columns the valid indexes
// end at 9 and 1, so the table tries the first value past the end as well as negative ones.
TEST_F(GridModuleTest, OutOfRangeValuesAreRefusedAndKeepTheOldValue)
{
    ASSERT_EQ(Set("Rows", 10), VBX_OK);
    ASSERT_EQ(Set("Cols", 2), VBX_OK);
    ASSERT_EQ(Set("Row", 3), VBX_OK);
    ASSERT_EQ(Set("Col", 1), VBX_OK);
    // One write with the status it must return, then the property to read back and the value it
    // must still have.
    struct Case {
        const char *name;
        std::int32_t index;
        std::int32_t value;
        int result;
        const char *readBack;
        std::int32_t expected;
    } cases[] = {
        {"Row", 0, 10, VBX_ERR_RANGE, "Row", 3},
        {"Row", 0, -1, VBX_ERR_RANGE, "Row", 3},
        {"Col", 0, 2, VBX_ERR_RANGE, "Col", 1},
        {"Rows", 0, 0, VBX_ERR_RANGE, "Rows", 10},
        {"Rows", 0, GRID_MAX_ROWS + 1, VBX_ERR_RANGE, "Rows", 10},
        {"Cols", 0, -2, VBX_ERR_RANGE, "Cols", 2},
        {"TopRow", 0, 10, VBX_ERR_RANGE, "TopRow", 0},
        {"LeftCol", 0, 2, VBX_ERR_RANGE, "LeftCol", 0},
        {"SelStartRow", 0, 10, VBX_ERR_RANGE, "SelStartRow", 0},
        {"SelEndCol", 0, 2, VBX_ERR_RANGE, "SelEndCol", 0},
        {"ScrollBars", 0, 4, VBX_ERR_RANGE, "ScrollBars", 3},
        {"Width", 0, 50, VBX_ERR_READ_ONLY, "Width", 200},
        {"FixedRows", 0, 1, VBX_ERR_READ_ONLY, "FixedRows", 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Set(c.name, c.value, c.index), c.result) << c.name << "=" << c.value;
        EXPECT_EQ(Num(c.readBack), c.expected) << c.name << "=" << c.value;
    }
    // Read beforehand rather than written as a number, so the check does not depend on the default
    // column width.
    const std::int32_t width = Num("ColWidth", 1);
    // Index 2 is one past the last of two columns; the next line has a valid index but a negative
    // width.
    EXPECT_EQ(Set("ColWidth", 1440, 2), VBX_ERR_RANGE);
    EXPECT_EQ(Set("ColWidth", -15, 1), VBX_ERR_RANGE);
    EXPECT_EQ(Num("ColWidth", 1), width);
    std::int32_t value = 0;
    EXPECT_EQ(m_fn->getNum(m_control, "RowHeight", 10, &value), VBX_ERR_RANGE);
    EXPECT_EQ(m_fn->getNum(m_control, "Colour", 0, &value), VBX_ERR_NO_PROPERTY);
    // A property answers only to the accessor of its own type: Text is unknown to getNum and Rows
    // to setStr, with the same error as a name that does not exist.
    EXPECT_EQ(m_fn->getNum(m_control, "Text", 0, &value), VBX_ERR_NO_PROPERTY);
    EXPECT_EQ(m_fn->setStr(m_control, "Rows", 0, "5"), VBX_ERR_NO_PROPERTY);
}

TEST_F(GridModuleTest, TextBelongsToTheCurrentCellAndShrinkingKeepsCellsInRange)
{
    ASSERT_EQ(Set("Rows", 6), VBX_OK);
    ASSERT_EQ(Set("Cols", 2), VBX_OK);
    EXPECT_EQ(Text(), "");
    Set("Row", 4);
    Set("Col", 1);
    // A string that looks like a number must come back character for character, not parsed and
    // formatted again.
    ASSERT_EQ(m_fn->setStr(m_control, "Text", 0, "-3.5e+006"), VBX_OK);
    Set("Col", 0);
    EXPECT_EQ(Text(), "");
    Set("Col", 1);
    EXPECT_EQ(Text(), "-3.5e+006");
    EXPECT_EQ(m_grid->item(4, 1)->text(), QStringLiteral("-3.5e+006"));
    // Adding a column keeps the cells.
    ASSERT_EQ(Set("Cols", 3), VBX_OK);
    EXPECT_EQ(Num("Rows"), 6);
    EXPECT_EQ(Text(), "-3.5e+006");
    ASSERT_EQ(Set("Cols", 2), VBX_OK);
    m_fn->setStr(m_control, "Text", 0, "");
    EXPECT_EQ(Text(), "");
    // Puts the selection end on the last of six rows, so that shrinking to three has to pull back
    // both the current row (4 to 2) and the selection end (5 to 2). The columns stay at 0 because
    // setting Col did not move the selection.
    Set("SelEndRow", 5);
    ASSERT_EQ(Set("Rows", 3), VBX_OK);
    EXPECT_EQ(Num("Row"), 2);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 2, 0, 0}));
}

// The two ends are written one at a time, so between two writes the start may lie below the end.
// Reading must still give the smaller one first.
TEST_F(GridModuleTest, SelectionReadsOrderedWhateverTheWritingOrder)
{
    Set("Rows", 10);
    Set("Cols", 2);
    Set("SelStartRow", 2);
    Set("SelEndRow", 4);
    EXPECT_EQ(Selection(), (std::vector<int>{2, 4, 0, 0}));
    // Collapsing onto a row above the block: end first, then start.
    Set("SelEndRow", 0);
    // The start is still 2 and the end is now 0, which reads as rows 0 to 2.
    EXPECT_EQ(Selection(), (std::vector<int>{0, 2, 0, 0}));
    Set("SelStartRow", 0);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 0, 0, 0}));
    Set("SelEndCol", 1);
    QCoreApplication::processEvents(); // the view follows once the host is done
    const QModelIndexList shown = m_grid->selectionModel()->selectedIndexes();
    // Row 0 across columns 0 and 1 makes two selected cells.
    EXPECT_EQ(shown.size(), 2);
}

// Tries three usual ways into an item view's editor: double click, F2 and typing. An open editor
// would be a QLineEdit below the grid, and the text must be untouched.
TEST_F(GridModuleTest, CellsAreNotEditedInPlace)
{
    Set("Rows", 5);
    Set("Cols", 2);
    m_fn->setStr(m_control, "Text", 0, "7");
    QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, CellCenter(0, 0));
    QTest::keyClick(m_grid, Qt::Key_F2);
    QTest::keyClick(m_grid, Qt::Key_5);
    EXPECT_EQ(m_grid->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(Text(), "7");
    EXPECT_FALSE(m_grid->item(0, 0)->flags() & Qt::ItemIsEditable);
}

// Covers click, Shift click, drag and double click. The empty event list before the double click
// shows that the earlier clicks and drags raised nothing.
TEST_F(GridModuleTest, MouseSelectsAndDoubleClickRaisesItsEvent)
{
    Set("Rows", 20);
    Set("Cols", 2);
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, CellCenter(2, 0));
    EXPECT_EQ(Num("Row"), 2);
    EXPECT_EQ(Selection(), (std::vector<int>{2, 2, 0, 0}));
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(5, 1));
    EXPECT_EQ(Num("Row"), 2); // the current cell stays; the block grows
    EXPECT_EQ(Selection(), (std::vector<int>{2, 5, 0, 1}));
    QTest::mousePress(m_grid->viewport(), Qt::LeftButton, {}, CellCenter(6, 1));
    QTest::mouseMove(m_grid->viewport(), CellCenter(3, 0));
    QTest::mouseRelease(m_grid->viewport(), Qt::LeftButton, {}, CellCenter(3, 0));
    // Dragged from (6, 1) up and left to (3, 0), and still read in ascending order.
    EXPECT_EQ(Selection(), (std::vector<int>{3, 6, 0, 1}));
    // Dragging below the view scrolls it a line a move.
    QTest::mousePress(m_grid->viewport(), Qt::LeftButton, {}, CellCenter(1, 0));
    const QPoint below(10, m_grid->viewport()->height() + 5);
    QTest::mouseMove(m_grid->viewport(), below);
    QTest::mouseMove(m_grid->viewport(), below + QPoint(0, 1));
    QTest::mouseRelease(m_grid->viewport(), Qt::LeftButton, {}, below);
    // Two moves below the edge scroll the view from row 0 to row 2. With 10 rows in view the last
    // one is 11, which is where the block that began at row 1 now ends.
    EXPECT_EQ(Num("TopRow"), 2);
    EXPECT_EQ(Selection(), (std::vector<int>{1, 11, 0, 0}));
    Set("TopRow", 0);
    EXPECT_TRUE(m_events.empty());
    QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, CellCenter(4, 1));
    ASSERT_EQ(m_events, (std::vector<std::string>{"DBLCLICK"}));
    EXPECT_EQ(Num("Row"), 4);
    EXPECT_EQ(Num("Col"), 1);
}

// An arrow key is first offered as a dialog code query. The key message follows only if the answer
// asks for arrows, and the grid moves only if the host passes that message on.
TEST_F(GridModuleTest, KeysReachTheHostFirstAndArrowsNeedTheDialogCode)
{
    Set("Rows", 30);
    Set("Cols", 2);
    m_wantArrows = false;
    QTest::keyClick(m_grid, Qt::Key_Down);
    EXPECT_TRUE(Saw(VBX_WM_GETDLGCODE, VK_DOWN));
    EXPECT_FALSE(Saw(VBX_WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(Num("Row"), 0);

    m_wantArrows = true;
    // Drops the messages of the first half, so that the checks below can be met only by the second
    // key press.
    m_seen.clear();
    QTest::keyClick(m_grid, Qt::Key_Down);
    EXPECT_TRUE(Saw(VBX_WM_KEYDOWN, VK_DOWN));
    EXPECT_TRUE(Saw(VBX_WM_KEYUP, VK_DOWN));
    EXPECT_EQ(Num("Row"), 1);
    QTest::keyPress(m_grid, Qt::Key_Shift);
    EXPECT_TRUE(Saw(VBX_WM_KEYDOWN, VK_SHIFT));
    QTest::keyRelease(m_grid, Qt::Key_Shift);
    EXPECT_TRUE(Saw(VBX_WM_KEYUP, VK_SHIFT));

    // What the host keeps gets no handling of the grid's.
    m_swallow = true;
    QTest::keyClick(m_grid, Qt::Key_PageDown);
    EXPECT_EQ(Num("Row"), 1);
    EXPECT_EQ(Num("TopRow"), 0);
}

// A scroll bar action becomes a message to the host first, and the grid scrolls only when that
// message reaches its default handling.
TEST_F(GridModuleTest, ScrollBarStepsArriveAsLineAndPageMessages)
{
    Set("Rows", 100);
    Set("Cols", 2);
    QScrollBar *bar = m_grid->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    m_swallow = true;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(Saw(VBX_WM_VSCROLL, SB_LINEDOWN));
    // The message was seen but swallowed, so the view must not have moved.
    EXPECT_EQ(Num("TopRow"), 0);
    m_swallow = false;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Num("TopRow"), 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_TRUE(Saw(VBX_WM_VSCROLL, SB_PAGEDOWN));
    const int afterPage = Num("TopRow");
    // A page from row 1 must go further than a single line would; the exact page size is left
    // open.
    EXPECT_GT(afterPage, 2);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Num("TopRow"), afterPage - 1);
    // Horizontal steps come the same way once the columns do not fit.
    Set("ColWidth", 3000, 0);
    Set("ColWidth", 3000, 1);
    ASSERT_TRUE(m_grid->horizontalScrollBar()->isVisible());
    m_grid->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The step code is the same as for the vertical bar; the message tells the direction.
    EXPECT_TRUE(Saw(VBX_WM_HSCROLL, SB_LINEDOWN));
    EXPECT_EQ(Num("LeftCol"), 1);
}

// Follows one long key sequence in which each step starts from the row and scroll position the
// previous one left, so steps cannot be reordered or dropped alone. With 10 rows in view, the
// current row goes 9, 10, 9, 19, 99, 0 and the top row 0, 1, 2, 12, 90, 0.
TEST_F(GridModuleTest, OwnKeysMoveExtendAndScroll)
{
    Set("Rows", 100);
    Set("Cols", 2);
    const int visible = m_grid->viewport()->height() / GRID_DEFAULT_ROW_PIXELS;
    ASSERT_GE(visible, 3);
    for (int i = 0; i < visible - 1; ++i)
        QTest::keyClick(m_grid, Qt::Key_Down);
    EXPECT_EQ(Num("Row"), visible - 1);
    EXPECT_EQ(Num("TopRow"), 0);
    QTest::keyClick(m_grid, Qt::Key_Down); // off the bottom: the view follows by one row
    EXPECT_EQ(Num("Row"), visible);
    EXPECT_EQ(Num("TopRow"), 1);

    QTest::keyClick(m_grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(m_grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Num("Row"), visible);
    EXPECT_EQ(Selection(), (std::vector<int>{visible, visible + 1, 0, 1}));
    // Without Shift the move starts from the current cell, not from the extended corner, and the
    // block collapses onto the new cell.
    QTest::keyClick(m_grid, Qt::Key_Up);
    EXPECT_EQ(Num("Row"), visible - 1);
    EXPECT_EQ(Selection(), (std::vector<int>{visible - 1, visible - 1, 0, 0}));

    EXPECT_EQ(Num("TopRow"), 2); // the extended corner was brought into view

    QTest::keyClick(m_grid, Qt::Key_PageDown);
    // With 10 rows in view, row 9 moves to 19 and the top row from 2 to 12: both go down by one
    // page.
    EXPECT_EQ(Num("Row"), 2 * visible - 1);
    EXPECT_EQ(Num("TopRow"), 2 + visible);
    QTest::keyClick(m_grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Num("Row"), 99);
    EXPECT_EQ(Num("Col"), 1);
    EXPECT_EQ(Num("TopRow"), 100 - visible);
    QTest::keyClick(m_grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Num("Row"), 0);
    EXPECT_EQ(Num("TopRow"), 0);
}

TEST_F(GridModuleTest, TopRowScrollsAndStopsWithTheLastRowShown)
{
    Set("Rows", 50);
    Set("Cols", 2);
    const int visible = m_grid->viewport()->height() / GRID_DEFAULT_ROW_PIXELS;
    ASSERT_EQ(Set("TopRow", 7), VBX_OK);
    EXPECT_EQ(Num("TopRow"), 7);
    // Asks the view itself which row is at its top edge, so the property cannot merely echo what
    // was written.
    EXPECT_EQ(m_grid->rowAt(0), 7);
    EXPECT_EQ(Num("Row"), 0); // scrolling does not move the current cell
    ASSERT_EQ(Set("TopRow", 49), VBX_OK);
    // 49 is a valid row, so the write succeeds, but the view stops when the last row is at the
    // bottom: with 10 rows in view, at 50 - 10 = 40.
    EXPECT_EQ(Num("TopRow"), 50 - visible);
}

} // namespace
