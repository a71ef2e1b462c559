// The Edit Data and Change Data dialogs and the grid wrapper, in-process: dialogs answered
// through the framework's seam, keys simulated on the real grid module.

#include "datatable/ChangeDataDlg.h"
#include "datatable/DataTableIds.h"
#include "datatable/DataTableStrings.h"
#include "datatable/EditDataDlg.h"

#include "framework/testing/ScriptedPrompts.h"
#include "vbx/Vbx.h"

#include "tests/support/plain/ScopedEnv.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

// Holds the two lists that a dialog edits by reference and the script that answers the prompts. A
// test fills the lists, lets Run show the dialog while its lambda acts on it, and then checks the
// lists for what OK or Cancel left in them.
class EditDataDlgTest : public ::testing::Test {
protected:
    // Runs once for the suite. The path is extended first, so that it is in place before a dialog
    // looks for the grid module.
    static void SetUpTestSuite()
    {
        // The module lies beside the programs; the tests run from their own directory.
        s_path.emplace("PATH", PIXVAL_BIN_DIR ":" + qgetenv("PATH").toStdString());
        EnableVBX();
        RegisterDataTableStrings();
    }
    static void TearDownTestSuite() { s_path.reset(); }
    // Optional, so that the changed PATH can be set up after static initialization, last through
    // all tests of the suite and end at the reset.
    static inline std::optional<ScopedEnv> s_path;

    // Runs the dialog over the lists; `act` runs while it is shown.
    int Run(std::function<void(CEditDataDlg &)> act)
    {
        // Queued before DoModal, because the action has to be waiting when the modal dialog
        // starts. A failed ASSERT in it leaves only the lambda, and act is then not run.
        m_prompts.QueueDialogAction([act](CDialog &d) {
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            act(static_cast<CEditDataDlg &>(d));
        });
        CEditDataDlg dlg(m_x, m_y);
        return dlg.DoModal();
    }

    // The ASSERT returns from Click alone, so the calling test goes on after a missing button; the
    // id in the message tells which one it was.
    static void Click(CDialog &d, UINT id)
    {
        auto *button = qobject_cast<QAbstractButton *>(d.GetDlgItem(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }

    // Moves the current cell to the one read and leaves it there, so a test that depends on Row or
    // Col has to set them again afterwards.
    static QString Cell(CEditDataDlg &d, int row, int col)
    {
        d.Grid().SetNumProperty("Row", row);
        d.Grid().SetNumProperty("Col", col);
        return d.Grid().GetStrProperty("Text");
    }
    static void SetCell(CEditDataDlg &d, int row, int col, const char *text)
    {
        d.Grid().SetNumProperty("Row", row);
        d.Grid().SetNumProperty("Col", col);
        d.Grid().SetStrProperty("Text", QString::fromLatin1(text));
    }
    // Covers the spare empty rows as well, so comparing with a full list also checks the number of
    // rows.
    static QStringList Column(CEditDataDlg &d, int col)
    {
        QStringList texts;
        const int rows = d.Grid().GetNumProperty("Rows");
        for (int r = 0; r < rows; ++r)
            texts << Cell(d, r, col);
        return texts;
    }
    // Sets the selected block without touching Row and Col, which lets a test keep the current
    // cell outside the block.
    static void Select(CEditDataDlg &d, int top, int bottom, int left, int right)
    {
        d.Grid().SetNumProperty("SelStartRow", top);
        d.Grid().SetNumProperty("SelEndRow", bottom);
        d.Grid().SetNumProperty("SelStartCol", left);
        d.Grid().SetNumProperty("SelEndCol", right);
    }

    // Dialog actions are taken in the order they were queued: the first for the Edit Data dialog,
    // later ones for the Change Data dialogs opened from it.
    ScriptedPrompts m_prompts;
    std::vector<double> m_x;
    std::vector<double> m_y;
};

// No points give 0 + 5 rows. On OK every first column is empty, so no row turns into a point.
TEST_F(EditDataDlgTest, NoPointsOpenFiveEmptyRowsAndOkLeavesTheListsEmpty)
{
    const int result = Run([](CEditDataDlg &d) {
        CDataGrid &grid = d.Grid();
        EXPECT_EQ(grid.GetNumProperty("Rows"), 5);
        EXPECT_EQ(grid.GetNumProperty("Cols"), 2);
        EXPECT_EQ(Column(d, 0), QStringList(5, QString()));
        EXPECT_EQ(Column(d, 1), QStringList(5, QString()));
        // The same integer steps as in the dialog, so that the widths can be compared exactly.
        const int twips = (grid.GetNumProperty("Width") - 15) * 1440 / VBXLogPixels(false);
        EXPECT_EQ(grid.GetNumProperty("ColWidth", 0), twips / 2);
        EXPECT_EQ(grid.GetNumProperty("ColWidth", 1), twips / 2);
        // Both columns fit beside the vertical scroll bar: no horizontal one.
        auto *table = qobject_cast<QTableWidget *>(grid.GetSafeHwnd());
        EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(d.focusWidget(), d.GetDlgItem(IDOK));
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_x.empty());
    EXPECT_TRUE(m_y.empty());
}

// Three points make eight rows, hence five empty texts after the values. The exponent is written
// with three digits, as in "1.23457e+006".
TEST_F(EditDataDlgTest, ValuesShowAsGTextsAndOkKeepsOnlyTheirSixDigits)
{
    m_x = {1.23456789, 1234567, 0.5};
    m_y = {-2.5e-5, 100, 0};
    EXPECT_EQ(Run([](CEditDataDlg &d) {
                  EXPECT_EQ(Column(d, 0), (QStringList{"1.23457", "1.23457e+006", "0.5", "", "", "", "", ""}));
                  EXPECT_EQ(Column(d, 1).mid(0, 3), (QStringList{"-2.5e-005", "100", "0"}));
                  Click(d, IDCANCEL);
              }),
              IDCANCEL);
    // The digits past the sixth are still there, which shows that Cancel wrote nothing back.
    EXPECT_EQ(m_x[0], 1.23456789);

    // OK without any edit is enough to round: 1234567 comes back from its cell text as 1234570.
    EXPECT_EQ(Run([](CEditDataDlg &d) { Click(d, IDOK); }), IDOK);
    EXPECT_EQ(m_x, (std::vector<double>{1.23457, 1.23457e6, 0.5}));
    EXPECT_EQ(m_y, (std::vector<double>{-2.5e-5, 100, 0}));
}

// Filling the table ends at row 1, column 1, so zeros here show that the dialog put the current
// cell back.
TEST_F(EditDataDlgTest, FirstCellIsCurrentAndSelectedOnOpening)
{
    m_x = {1, 2};
    m_y = {3, 4};
    Run([](CEditDataDlg &d) {
        for (const char *name : {"Row", "Col", "SelStartRow", "SelEndRow", "SelStartCol", "SelEndCol"})
            EXPECT_EQ(d.Grid().GetNumProperty(name), 0) << name;
        Click(d, IDCANCEL);
    });
}

// Three points give rows 0 to 7, with 3 to 7 spare. Rows 0, 2, 4 and 6 have text in the first
// column and become the points 1, 3, 7.5 and 0.
TEST_F(EditDataDlgTest, RowsWithAnEmptyFirstColumnAreDroppedAndAnEmptySecondGivesZero)
{
    m_x = {1, 2, 3};
    m_y = {10, 20, 30};
    Run([](CEditDataDlg &d) {
        SetCell(d, 1, 0, "");      // X gone, Y kept: dropped
        SetCell(d, 2, 1, "");      // Y gone: Y = 0
        SetCell(d, 4, 0, " 7.5x"); // the longest number prefix
        SetCell(d, 5, 1, "9");     // Y alone in an empty row: dropped
        SetCell(d, 6, 0, "abc");   // no number: 0
        Click(d, IDOK);
    });
    EXPECT_EQ(m_x, (std::vector<double>{1, 3, 7.5, 0}));
    EXPECT_EQ(m_y, (std::vector<double>{10, 0, 0, 0}));
}

// Three actions are queued: one for Edit Data and two for the Change Data dialogs that its clicks
// open. The first of these enters a bad and then a good number, the second cancels.
TEST_F(EditDataDlgTest, EditValueShowsOldValueValidatesAndWritesTheCell)
{
    m_x = {1};
    m_y = {2};
    std::vector<std::string> seen;
    m_prompts.QueueDialogAction([&](CDialog &d) {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        auto &dlg = static_cast<CEditDataDlg &>(d);
        dlg.Grid().SetNumProperty("Row", 1); // an empty row
        dlg.Grid().SetNumProperty("Col", 0);
        // The click returns only after the modal Change Data dialog has closed, so the next line
        // already sees the new cell text.
        Click(d, IDC_EDIT_VALUE);
        EXPECT_EQ(Cell(dlg, 1, 0), QStringLiteral("3.25"));
        EXPECT_EQ(d.focusWidget(), d.GetDlgItem(IDOK));
        // Cancel of Change Data keeps the cell.
        dlg.Grid().SetNumProperty("Row", 0);
        // Col is still 0 here, left so by the Cell call above.
        Click(d, IDC_EDIT_VALUE);
        EXPECT_EQ(Cell(dlg, 0, 0), QStringLiteral("1"));
        Click(d, IDOK);
    });
    m_prompts.QueueDialogAction([&](CDialog &d) {
        // The empty cell is read as 0, shown as "0" in the old value and as "0." in the edit
        // field.
        seen.push_back(d.GetDlgItemText(IDC_OLD_VALUE).toStdString());
        seen.push_back(d.GetDlgItemText(IDC_NEW_VALUE).toStdString());
        EXPECT_EQ(d.focusWidget(), d.GetDlgItem(IDC_NEW_VALUE));
        // A comma is not taken as the decimal point, so OK brings up the message and the dialog
        // stays; blanks around a number, as below, are accepted.
        d.SetDlgItemText(IDC_NEW_VALUE, QStringLiteral("1,5"));
        Click(d, IDOK);
        EXPECT_TRUE(d.isVisible()); // refused: the dialog stays
        d.SetDlgItemText(IDC_NEW_VALUE, QStringLiteral(" 3.25 "));
        Click(d, IDOK);
    });
    m_prompts.QueueDialogAction([&](CDialog &d) {
        seen.push_back(d.GetDlgItemText(IDC_OLD_VALUE).toStdString());
        seen.push_back(d.GetDlgItemText(IDC_NEW_VALUE).toStdString());
        // A valid number, so it is Cancel alone that keeps 99 out of the cell.
        d.SetDlgItemText(IDC_NEW_VALUE, QStringLiteral("99"));
        Click(d, IDCANCEL);
    });
    CEditDataDlg dlg(m_x, m_y);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "0.", "1", "1."}));
    EXPECT_EQ(m_prompts.MessageTexts(), QStringList{QStringLiteral("Please enter a number.")});
    // Row 1 was empty before the edit. Its new 3.25 makes it a point, and its empty second column
    // gives 0.
    EXPECT_EQ(m_x, (std::vector<double>{1, 3.25}));
    EXPECT_EQ(m_y, (std::vector<double>{2, 0}));
}

// The double click has to do two things in order: make the clicked cell current, then open Change
// Data for it. An old value of 4 shows that the cell was already current when the dialog opened.
TEST_F(EditDataDlgTest, DoubleClickOnTheGridEditsTheClickedCell)
{
    m_x = {1, 2};
    m_y = {3, 4};
    QString oldValue;
    m_prompts.QueueDialogAction([](CDialog &d) {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        auto &dlg = static_cast<CEditDataDlg &>(d);
        auto *table = qobject_cast<QTableWidget *>(dlg.Grid().GetSafeHwnd());
        // visualRect answers in viewport coordinates, so the mouse event goes to the viewport and
        // not to the table itself.
        const QPoint at = table->visualRect(table->model()->index(1, 1)).center();
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(Cell(dlg, 1, 1), QStringLiteral("-8"));
        Click(d, IDOK);
    });
    m_prompts.QueueDialogAction([&](CDialog &d) {
        oldValue = d.GetDlgItemText(IDC_OLD_VALUE);
        d.SetDlgItemText(IDC_NEW_VALUE, QStringLiteral("-8"));
        Click(d, IDOK);
    });
    CEditDataDlg dlg(m_x, m_y);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(oldValue, QStringLiteral("4"));
    EXPECT_EQ(m_y, (std::vector<double>{3, -8}));
}

// Seven points give 12 rows, the last being 11. Deleting rows 2 to 4 moves row 5 to 2, row 6 to 3
// and row 11 to 8, and empties 9 to 11. The selection covers the second column alone, yet both
// columns move.
TEST_F(EditDataDlgTest, DeleteRowMovesLaterRowsUpAndEmptiesAsManyAtTheEnd)
{
    m_x = {0, 1, 2, 3, 4, 5, 6};
    m_y = {10, 11, 12, 13, 14, 15, 16};
    Run([](CEditDataDlg &d) {
        SetCell(d, 11, 0, "99"); // the last row holds a value
        SetCell(d, 11, 1, "98");
        Select(d, 2, 4, 1, 1); // its columns do not matter
        Click(d, IDC_DELETE_ROW);
        EXPECT_EQ(Column(d, 0), (QStringList{"0", "1", "5", "6", "", "", "", "", "99", "", "", ""}));
        EXPECT_EQ(Column(d, 1), (QStringList{"10", "11", "15", "16", "", "", "", "", "98", "", "", ""}));
        EXPECT_EQ(d.Grid().GetNumProperty("Rows"), 12);
        // Only the current cell selected: its row goes.
        Select(d, 1, 1, 0, 0);
        // One row is selected now, so the count is 1 and the later rows move up by one; 99 goes
        // from row 8 to row 7.
        Click(d, IDC_DELETE_ROW);
        EXPECT_EQ(d.Grid().GetNumProperty("Row"), 1);
        EXPECT_EQ(d.Grid().GetNumProperty("Col"), 0);
        EXPECT_EQ(Column(d, 0).mid(0, 3), (QStringList{"0", "5", "6"}));
        Click(d, IDOK);
    });
    // The empty rows between 6 and 99 are skipped, so the two end up next to each other in the
    // list.
    EXPECT_EQ(m_x, (std::vector<double>{0, 5, 6, 99}));
    EXPECT_EQ(m_y, (std::vector<double>{10, 15, 16, 98}));
}

// The queued answers are used in turn: the first click gets No and changes nothing, the second
// gets Yes and empties all 2 + 5 rows without removing one.
TEST_F(EditDataDlgTest, ClearAllAsksAndOnlyYesEmptiesTheTable)
{
    m_x = {1, 2};
    m_y = {3, 4};
    m_prompts.QueueMessageBoxAnswer(IDNO);
    m_prompts.QueueMessageBoxAnswer(IDYES);
    Run([](CEditDataDlg &d) {
        Click(d, IDC_CLEAR_ALL);
        EXPECT_EQ(Column(d, 0).mid(0, 2), (QStringList{"1", "2"}));
        d.Grid().SetNumProperty("Row", 3);
        Click(d, IDC_CLEAR_ALL);
        EXPECT_EQ(Column(d, 0), QStringList(7, QString()));
        EXPECT_EQ(Column(d, 1), QStringList(7, QString()));
        EXPECT_EQ(d.Grid().GetNumProperty("Rows"), 7);
        Click(d, IDOK);
    });
    // Exactly two boxes: each click asks once, and OK on the emptied table asks nothing.
    ASSERT_EQ(m_prompts.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_prompts.MessageBoxes()[0].text,
              QStringLiteral("Are you sure that you want to delete all digitized points?"));
    EXPECT_EQ(m_prompts.MessageBoxes()[0].Buttons(), MB_YESNO);
    EXPECT_TRUE(m_x.empty());
    EXPECT_TRUE(m_y.empty());
}

// The cases take a full block, a single cell, an empty cell and a block that runs into the spare
// rows. In the last one the empty row still yields its three blanks and the line end.
TEST_F(EditDataDlgTest, CopyPutsTheSelectedCellsOnTheClipboardAsText)
{
    m_x = {1.5, -3, 7};
    m_y = {2, 4.25, 0};
    Run([](CEditDataDlg &d) {
        struct Case {
            int top, bottom, left, right;
            const char *text;
        } cases[] = {
            {0, 1, 0, 1, "1.5   2\r\n-3   4.25\r\n"},
            {2, 2, 0, 0, "7\r\n"},
            {4, 4, 1, 1, "\r\n"},
            {2, 3, 0, 1, "7   0\r\n   \r\n"},
        };
        for (const Case &c : cases) {
            // Kept apart from the last cell copied in all cases but the first, so that the checks
            // below can tell a restored position from where the loop ended.
            d.Grid().SetNumProperty("Row", 1);
            d.Grid().SetNumProperty("Col", 1);
            Select(d, c.top, c.bottom, c.left, c.right);
            // Emptied so that text from the case before cannot pass for this one.
            QApplication::clipboard()->clear();
            Click(d, IDC_COPY);
            EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.text);
            EXPECT_EQ(d.Grid().GetNumProperty("Row"), 1); // put back
            EXPECT_EQ(d.Grid().GetNumProperty("Col"), 1);
        }
        Click(d, IDCANCEL);
    });
}

// The grid wrapper: 100 points, so the table scrolls.
class DataGridKeysTest : public EditDataDlgTest {
protected:
    // 100 points and the five spare rows make 105 rows, 0 to 104.
    void SetUp() override
    {
        for (int i = 0; i < 100; ++i) {
            m_x.push_back(i);
            m_y.push_back(i * 2);
        }
    }
    static QTableWidget *Table(CEditDataDlg &d) { return qobject_cast<QTableWidget *>(d.Grid().GetSafeHwnd()); }
    // Rows wholly inside the viewport from the top row.
    static int VisibleRows(CEditDataDlg &d)
    {
        // Measured on the Qt table itself and not through IsNextRowHidden, so the two can be
        // checked against each other. A row counts when its lower edge is at or above the
        // viewport's.
        QTableWidget *t = Table(d);
        int n = 0;
        const int top = d.Grid().GetNumProperty("TopRow");
        while (top + n < t->rowCount() &&
               t->rowViewportPosition(top + n) + t->rowHeight(top + n) <= t->viewport()->height())
            ++n;
        return n;
    }
    // A press and a release, sent to the grid's own window.
    static void Key(CEditDataDlg &d, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(d.Grid().GetSafeHwnd(), key, mods);
    }
    // In the order of Select's arguments: first row, last row, first column, last column.
    static std::vector<int> Sel(CEditDataDlg &d)
    {
        CDataGrid &g = d.Grid();
        return {g.GetNumProperty("SelStartRow"), g.GetNumProperty("SelEndRow"), g.GetNumProperty("SelStartCol"),
                g.GetNumProperty("SelEndCol")};
    }
};

// Compares the answer worked out from twips with the positions at which Qt draws the rows. A row
// that ends exactly at the viewport's edge is not hidden.
TEST_F(DataGridKeysTest, NextRowHiddenExactlyWhenItIsNotWhollyShown)
{
    Run([](CEditDataDlg &d) {
        QTableWidget *t = Table(d);
        // The second top row shows that the sum starts from TopRow and not from row 0.
        for (int top : {0, 37}) {
            d.Grid().SetNumProperty("TopRow", top);
            for (int r = top; r < top + 25; ++r) {
                const int next = r + 1;
                const bool hidden = t->rowViewportPosition(next) + t->rowHeight(next) > t->viewport()->height();
                EXPECT_EQ(d.Grid().IsNextRowHidden(r), hidden) << "top " << top << " row " << r;
            }
        }
        EXPECT_FALSE(d.Grid().IsNextColHidden(0)); // both columns are shown whole
        Click(d, IDCANCEL);
    });
}

// If 12 rows are visible, Down from row 10 goes to 11 with the top still 0. The next Down finds
// row 12 hidden, so the top becomes 1 and the current row 12.
TEST_F(DataGridKeysTest, DownOnTheLastVisibleRowScrollsExactlyOneRow)
{
    Run([](CEditDataDlg &d) {
        CDataGrid &g = d.Grid();
        const int visible = VisibleRows(d);
        ASSERT_GT(visible, 3);
        g.SetNumProperty("Row", visible - 2);
        Key(d, Qt::Key_Down); // inside the view: the grid's own move
        EXPECT_EQ(g.GetNumProperty("Row"), visible - 1);
        EXPECT_EQ(g.GetNumProperty("TopRow"), 0);
        // A wide block, so that the check below shows the edge move reducing it to one cell. The
        // current row is still the last visible one.
        Select(d, 0, visible - 1, 0, 1);
        Key(d, Qt::Key_Down); // at the edge: one line, one row, one cell selected
        EXPECT_EQ(g.GetNumProperty("TopRow"), 1);
        EXPECT_EQ(g.GetNumProperty("Row"), visible);
        EXPECT_EQ(Sel(d), (std::vector<int>{visible, visible, 0, 0}));
        EXPECT_EQ(VisibleRows(d), visible);
        // Up on the top visible row scrolls back one.
        g.SetNumProperty("Row", 1);
        // Row and TopRow are both 1 here, which makes Up an edge move: the top goes to 0 and the
        // row follows.
        Key(d, Qt::Key_Up);
        EXPECT_EQ(g.GetNumProperty("TopRow"), 0);
        EXPECT_EQ(g.GetNumProperty("Row"), 0);
        // On row 0 with the top row 0 it only collapses the selection.
        Select(d, 0, 3, 0, 1);
        // Neither the top row nor the current row can go below 0, but the edge move still ends by
        // selecting the current cell.
        Key(d, Qt::Key_Up);
        EXPECT_EQ(g.GetNumProperty("Row"), 0);
        EXPECT_EQ(Sel(d), (std::vector<int>{0, 0, 0, 0}));
        Click(d, IDCANCEL);
    });
}

// The distance between Row and TopRow is 2 at the start and has to be 2 after each page, down and
// back up.
TEST_F(DataGridKeysTest, PageKeysKeepTheCurrentRowsPlaceOnTheScreen)
{
    Run([](CEditDataDlg &d) {
        CDataGrid &g = d.Grid();
        g.SetNumProperty("Row", 2); // the third visible row
        Key(d, Qt::Key_PageDown);
        const int top = g.GetNumProperty("TopRow");
        EXPECT_GT(top, 0);
        EXPECT_EQ(g.GetNumProperty("Row"), top + 2);
        EXPECT_EQ(Sel(d), (std::vector<int>{top + 2, top + 2, 0, 0}));
        Key(d, Qt::Key_PageUp);
        EXPECT_EQ(g.GetNumProperty("TopRow"), 0);
        EXPECT_EQ(g.GetNumProperty("Row"), 2);
        // At the end the view stops; a row past the table leaves "Row" where it was.
        g.SetNumProperty("TopRow", 104);
        // Read back instead of assuming 104, since the grid decides how far it really scrolls.
        const int last = g.GetNumProperty("TopRow");
        g.SetNumProperty("Row", last + 2);
        // The top cannot move any further, so the same distance of 2 leads back to the same row.
        Key(d, Qt::Key_PageDown);
        EXPECT_EQ(g.GetNumProperty("TopRow"), last);
        EXPECT_EQ(g.GetNumProperty("Row"), last + 2);
        Click(d, IDCANCEL);
    });
}

// Starts on the last visible row, where a plain Down would be an edge move. With Shift down the
// key has to reach the grid, which extends the selection from there.
TEST_F(DataGridKeysTest, WithShiftHeldKeysAreTheGridsOwnUntilReleased)
{
    Run([](CEditDataDlg &d) {
        CDataGrid &g = d.Grid();
        const int visible = VisibleRows(d);
        g.SetNumProperty("Row", visible - 1);
        Select(d, visible - 1, visible - 1, 0, 0);
        QWidget *w = g.GetSafeHwnd();
        // A press without a release, so the flag stays at 1 through the clicks that follow until
        // keyRelease.
        QTest::keyPress(w, Qt::Key_Shift);
        EXPECT_EQ(g.m_bShift, 1);
        QTest::keyClick(w, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
        // The grid extended the selection and kept the current cell.
        EXPECT_EQ(g.GetNumProperty("Row"), visible - 1);
        EXPECT_EQ(Sel(d), (std::vector<int>{visible - 1, visible, 0, 1}));
        QTest::keyClick(w, Qt::Key_PageDown, Qt::ShiftModifier);
        EXPECT_EQ(g.GetNumProperty("Row"), visible - 1);
        // How far a page reaches is up to the grid, so only growth beyond the last end row is
        // checked.
        EXPECT_GT(g.GetNumProperty("SelEndRow"), visible);
        QTest::keyRelease(w, Qt::Key_Shift);
        EXPECT_EQ(g.m_bShift, 0);
        // The grid may have scrolled during its own moves, so the top is set back to make this row
        // the last visible one again.
        g.SetNumProperty("TopRow", 0);
        g.SetNumProperty("Row", visible - 1);
        Key(d, Qt::Key_Down);
        EXPECT_EQ(g.GetNumProperty("TopRow"), 1);
        EXPECT_EQ(Sel(d), (std::vector<int>{visible, visible, 0, 0}));
        Click(d, IDCANCEL);
    });
}

TEST_F(DataGridKeysTest, ArrowsReachTheGridAndScrollBarArrowsScrollOneLine)
{
    Run([](CEditDataDlg &d) {
        CDataGrid &g = d.Grid();
        // Tests the one bit, as the grid's own answer may carry others.
        EXPECT_TRUE(g.SendMessage(VBX_WM_GETDLGCODE) & vbx::DLGC_WANTARROWS);
        // Column 1 is wholly visible, so this is the grid's own move and LeftCol stays 0.
        Key(d, Qt::Key_Right);
        EXPECT_EQ(g.GetNumProperty("Col"), 1);
        EXPECT_EQ(g.GetNumProperty("LeftCol"), 0);
        auto *bar = Table(d)->verticalScrollBar();
        // Stands for a click on the scroll bar's arrow. Two steps down and one up take the top row
        // from 0 to 2 and then to 1.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(g.GetNumProperty("TopRow"), 2);
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ(g.GetNumProperty("TopRow"), 1);
        Click(d, IDCANCEL);
    });
}

// No button is clicked, so the key alone has to end the dialog even with the focus in the grid.
// Return writes the 6 back; Escape in the second round leaves the list as it was.
TEST_F(EditDataDlgTest, ReturnAndEscapeInTheTableAreTheDialogs)
{
    m_x = {1};
    m_y = {2};
    for (auto [key, expected] : {std::pair{Qt::Key_Return, IDOK}, std::pair{Qt::Key_Escape, IDCANCEL}}) {
        // The key is given a new name in the capture because C++ before C++20 does not let a
        // lambda capture a structured binding directly.
        const int result = Run([key = key](CEditDataDlg &d) {
            SetCell(d, 0, 0, "6");
            QWidget *grid = d.Grid().GetSafeHwnd();
            grid->setFocus();
            QTest::keyClick(grid, key);
        });
        EXPECT_EQ(result, expected);
        EXPECT_EQ(m_prompts.DialogsLeftOpen(), 0);
    }
    EXPECT_EQ(m_x, std::vector<double>{6});
}

// 32,767 points give 32,772 rows, so row 32,769 is one of the spare ones. Filling it makes 32,768
// points, one too many; emptying it again returns to exactly the limit, which is accepted.
TEST_F(EditDataDlgTest, OkRefusesMoreThanTheDocumentHolds)
{
    m_x.assign(32767, 1.0);
    m_y.assign(32767, 2.0);
    const int result = Run([](CEditDataDlg &d) {
        SetCell(d, 32769, 0, "3");
        Click(d, IDOK);
        EXPECT_TRUE(d.isVisible());
        SetCell(d, 32769, 0, "");
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_prompts.MessageTexts(), QStringList{QStringLiteral("Insufficient memory to perform operation.")});
    EXPECT_EQ(m_x.size(), 32767u);
}

// The wrapper outside a dialog, recording what reaches its window.
class RecordingGrid : public CDataGrid {
public:
    // Notes each scroll message and then passes it on, so the grid behaves as usual. EdgeMove
    // shows up here because it scrolls by sending a message.
    long WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override
    {
        if (message == VBX_WM_VSCROLL || message == VBX_WM_HSCROLL)
            scrolls.push_back({message, static_cast<unsigned>(wParam)});
        return CDataGrid::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<unsigned, unsigned>> scrolls;
};

TEST(DataGridWrapperTest, EdgeMovesScrollThroughTheWindowsOwnLineScroll)
{
    const ScopedEnv path("PATH", PIXVAL_BIN_DIR ":" + qgetenv("PATH").toStdString());
    QWidget host;
    RecordingGrid grid;
    ASSERT_TRUE(grid.Create(QStringLiteral("grid.vbx"), QStringLiteral("Grid"), &host, 114, QRect(0, 0, 150, 123)));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    grid.SetNumProperty("Rows", 40);
    grid.SetNumProperty("Cols", 3);
    // Three columns of 60 pixels need 180, more than the 150 the grid is wide, so the third cannot
    // be shown whole beside the first two.
    grid.SetNumProperty("ColWidth", VBXPixelsToTwips(60, false), 0);
    grid.SetNumProperty("ColWidth", VBXPixelsToTwips(60, false), 1);
    grid.SetNumProperty("ColWidth", VBXPixelsToTwips(60, false), 2);
    QWidget *w = grid.GetSafeHwnd();
    int row = 0;
    // Finds the last wholly visible row by asking, which keeps the test free of the row height.
    while (!grid.IsNextRowHidden(row))
        ++row;
    grid.SetNumProperty("Row", row);
    QTest::keyClick(w, Qt::Key_Down);
    // Column 1 is visible, so the first Right is the grid's own move. The second Right scrolls to
    // LeftCol 1 and column 2. The first Left then goes to column 1 without scrolling, and the
    // second, now at LeftCol, scrolls back to 0.
    QTest::keyClick(w, Qt::Key_Right);
    ASSERT_TRUE(grid.IsNextColHidden(1));
    QTest::keyClick(w, Qt::Key_Right);
    QTest::keyClick(w, Qt::Key_Left);
    QTest::keyClick(w, Qt::Key_Left);
    const std::vector<std::pair<unsigned, unsigned>> expected = {
        {VBX_WM_VSCROLL, vbx::SB_LINEDOWN}, {VBX_WM_HSCROLL, vbx::SB_LINEDOWN}, {VBX_WM_HSCROLL, vbx::SB_LINEUP}};
    // The whole list is compared, so a further scroll from one of the grid's own moves would fail
    // the test as well.
    EXPECT_EQ(grid.scrolls, expected);
    EXPECT_EQ(grid.GetNumProperty("Row"), row + 1);
    EXPECT_EQ(grid.GetNumProperty("TopRow"), 1);
    EXPECT_EQ(grid.GetNumProperty("Col"), 0);
    EXPECT_EQ(grid.GetNumProperty("LeftCol"), 0);
}

} // namespace
