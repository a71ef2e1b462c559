// Edit > Data on the document: the lists replaced on OK, the positions rebuilt, the views told,
// and the modified flag following what the table did to the points.

#include "PixvalDoc.h"
#include "Resources.h"

#include "datatable/DataTableIds.h"
#include "datatable/EditDataDlg.h"
#include "framework/View.h"
#include "framework/testing/ScriptedPrompts.h"
#include "vbx/Vbx.h"
#include "tests/support/MakeCalibration.h"

#include "tests/support/plain/ScopedEnv.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <functional>
#include <vector>

namespace {

// Keeps the hint of each OnUpdate in the order of arrival, so a test can check what the view was
// told and how many times. An empty list means that no update came at all.
class RecordingView : public CView {
public:
    void OnDraw(CDC *) override {}
    void OnUpdate(CView *, long hint, void *) override { hints.push_back(hint); }
    std::vector<long> hints;
};

// ASSERT_NE returns from this helper only, so after a missing button the calling lambda carries
// on. QAbstractButton::click() does nothing on a disabled button.
void Click(CDialog &d, UINT id)
{
    auto *button = qobject_cast<QAbstractButton *>(d.GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// Text applies to the current cell, so Row and Col have to be set before it. Both count from 0:
// column 0 holds X and column 1 holds Y. The cell written last stays the current one.
void SetCell(CEditDataDlg &d, int row, int col, const char *text)
{
    d.Grid().SetNumProperty("Row", row);
    d.Grid().SetNumProperty("Col", col);
    d.Grid().SetStrProperty("Text", QString::fromLatin1(text));
}

class EditDataDocTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The optional lets the changed PATH begin here and end in TearDownTestSuite, not at
        // static destruction. It is in place before EnableVBX runs.
        s_path.emplace("PATH", PIXVAL_BIN_DIR ":" + qgetenv("PATH").toStdString());
        RegisterPixvalResources();
        EnableVBX();
    }
    static void TearDownTestSuite() { s_path.reset(); }
    static inline std::optional<ScopedEnv> s_path;

    void SetUp() override
    {
        // 10 pixels per unit on both axes, y upwards from the origin at (0, 100).
        m_doc.m_calibration = MakeCalibration(
            {.origin = {0, 100}, .xLimit = {100, 100}, .yLimit = {0, 0}, .xLimitValue = 10, .yLimitValue = 10});
        m_doc.AddView(&m_view);
    }

    // Fills the lists directly, without a command, so no hint reaches the view before the dialog
    // runs. The positions follow from the calibration: (1, 2) lands on pixel (10, 80). The flag is
    // set last so that the steps before it cannot decide its value.
    void Points(std::vector<double> x, std::vector<double> y, bool modified)
    {
        m_doc.m_points.SetValues(std::move(x), std::move(y));
        m_doc.RebuildPixelPoints();
        m_doc.SetModifiedFlag(modified);
    }

    // Runs Edit > Data through the command table with `act` inside the dialog.
    void EditData(std::function<void(CEditDataDlg &)> act)
    {
        // Queued before the command is sent, because the dialog opens and closes inside
        // SendCommand. The cast relies on ID_EDIT_DATA opening a CEditDataDlg and no other dialog.
        m_prompts.QueueDialogAction([act](CDialog &d) { act(static_cast<CEditDataDlg &>(d)); });
        EXPECT_TRUE(m_doc.SendCommand(ID_EDIT_DATA));
    }

    ScriptedPrompts m_prompts;
    CPixvalDoc m_doc;
    RecordingView m_view;
};

TEST_F(EditDataDocTest, OkRebuildsThePositionsAndTellsTheViews)
{
    Points({1, 2}, {1, 2}, true);
    EditData([](CEditDataDlg &d) {
        SetCell(d, 0, 0, "3");
        SetCell(d, 0, 1, "4");
        // Row 2 is the first one past the two points, so this adds a third. Its Y is never typed
        // and comes out as 0.
        SetCell(d, 2, 0, "5");
        Click(d, IDOK);
    });
    EXPECT_EQ(m_doc.m_points.XValues(), (std::vector<double>{3, 2, 5}));
    EXPECT_EQ(m_doc.m_points.YValues(), (std::vector<double>{4, 2, 0}));
    ASSERT_EQ(m_doc.m_points.PixelPoints().size(), 3u);
    // (3, 4) gives x = 3 * 10 = 30 and y = 100 - 4 * 10 = 60. The added (5, 0) lies on the X axis,
    // at y = 100.
    EXPECT_EQ(m_doc.m_points.PixelPoints()[0], (PixelPoint{30, 60}));
    EXPECT_EQ(m_doc.m_points.PixelPoints()[2], (PixelPoint{50, 100}));
    // Three cells were edited, yet the view gets a single hint for the whole dialog.
    EXPECT_EQ(m_view.hints, std::vector<long>{HINT_DATA_CHANGED});
    EXPECT_EQ(m_prompts.DialogsRun(), 1);
}

TEST_F(EditDataDocTest, CancelLeavesListsFlagAndViewsAlone)
{
    // The value has more digits than the table shows, so a Cancel that read the cells back would
    // be caught as a rounded number.
    Points({1.23456789}, {2}, false);
    EditData([](CEditDataDlg &d) {
        SetCell(d, 0, 0, "9");
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(m_doc.m_points.XValues(), std::vector<double>{1.23456789});
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_view.hints.empty());
}

TEST_F(EditDataDocTest, ModifiedFlagFollowsWhatOkDidToThePoints)
{
    struct Case {
        const char *what;
        bool modifiedBefore;
        std::function<void(CEditDataDlg &)> act;
        bool modifiedAfter;
        std::size_t pointsAfter;
    };
    // In "a point added" the text goes to row 3 while row 2 stays blank: the gap makes no point,
    // and the count is 3, not 4. "every point gone" starts modified and ends unmodified, since an
    // emptied document has nothing to save.
    const std::vector<Case> cases = {
        {"nothing edited", false, [](CEditDataDlg &) {}, false, 2},
        {"nothing edited, already modified", true, [](CEditDataDlg &) {}, true, 2},
        {"a value edited", false, [](CEditDataDlg &d) { SetCell(d, 1, 1, "7"); }, true, 2},
        {"a point added", false, [](CEditDataDlg &d) { SetCell(d, 3, 0, "1"); }, true, 3},
        {"a row deleted", false, [](CEditDataDlg &d) { Click(d, IDC_DELETE_ROW); }, true, 1},
        {"every point gone", true,
         [](CEditDataDlg &d) {
             SetCell(d, 0, 0, "");
             SetCell(d, 1, 0, "");
         },
         false, 0},
    };
    // The cases share one document, so lists and flag are put back each time round.
    for (const Case &c : cases) {
        // 1.23456789 becomes 1.23457 in the table: the same text, no change to save.
        Points({1.23456789, 2}, {3, 4}, c.modifiedBefore);
        EditData([&c](CEditDataDlg &d) {
            c.act(d);
            Click(d, IDOK);
        });
        EXPECT_EQ(m_doc.IsModified(), c.modifiedAfter) << c.what;
        EXPECT_EQ(m_doc.m_points.XValues().size(), c.pointsAfter) << c.what;
        EXPECT_EQ(m_doc.m_points.PixelPoints().size(), c.pointsAfter) << c.what;
    }
}

TEST_F(EditDataDocTest, DataCommandIsAlwaysEnabled)
{
    CCmdUI ui(ID_EDIT_DATA);
    // Starts disabled, so the true below can only come from the document's update handler.
    ui.m_bEnabled = false;
    EXPECT_TRUE(ui.DoUpdate(&m_doc, true));
    EXPECT_TRUE(ui.m_bEnabled);
}

} // namespace
