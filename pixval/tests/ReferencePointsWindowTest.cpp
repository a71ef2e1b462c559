/*
 * Drives the reference point window through the view as a user would: open it by command, arm it
 * with Add, right click the picture, type the values, then read the labels, the table and the
 * document back. The document holds the added points and the chosen kind of fit, and the view
 * holds the armed state. The window shows the points beside the frame worked out from them. Dialog
 * answers have to be queued before the click that opens the dialog. The tests also pin down when
 * the frame in use differs from the choice and when digitized values change.
 */
#include "ReferencePointDlg.h"
#include "ReferencePointsDlg.h"
#include "ViewTestFixture.h"

#include "framework/Afx.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using namespace viewtest;

// The calibration of the fixture: origin (20, 200) = (0, 0), X limit (220, 200) = 10, Y limit
// (20, 0) = 100. The plot was photographed from below: its top right corner is at (208, 0),
// the middle of its top edge at (114, 0).
class ReferencePointsWindow : public ViewTest {
protected:
    // The scale after calibrating is 20 pixels per X unit and 2 pixels per Y unit, so the corner
    // (208, 0) reads (208 - 20) / 20 = 9.4 and (200 - 0) / 2 = 100. A failed assertion here keeps
    // the test body from running on an uncalibrated view.
    void SetUp() override
    {
        ViewTest::SetUp();
        LoadPicture(240, 220);
        ScriptedPrompts prompts;
        Calibrate(prompts);
        ASSERT_EQ(m_view->Step().GetStage(), CalibrationStep::Calibrated);
    }

    // Goes through the command instead of constructing the window, so the view owns the same
    // window that the armed clicks report to.
    CReferencePointsDlg &Open()
    {
        m_view->SendCommand(ID_EDIT_REFERENCE_POINTS);
        CReferencePointsDlg *window = m_view->ReferencePointsWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // Add, a right click at `at`, and the values typed into the Reference Point dialog.
    void AddPoint(CReferencePointsDlg &window, ScriptedPrompts &prompts, QPoint at, const char *x, const char *y)
    {
        // Arming lasts for one click: it is on after Add and off again once the dialog has been
        // answered. The answer is queued in between because the right click returns only after the
        // dialog has run.
        Press(window, IDC_REFPOINTS_ADD);
        EXPECT_TRUE(m_view->ReferencePointArmed());
        prompts.QueueDialogAction(
            Answer(QStringLiteral("Reference Point"), {{IDC_REFERENCE_POINT_X, x}, {IDC_REFERENCE_POINT_Y, y}}));
        RightClick(at);
        EXPECT_FALSE(m_view->ReferencePointArmed());
    }

    static QString Text(CReferencePointsDlg &w, UINT id) { return w.GetDlgItemText(id); }

    // A cell without an item reads as an empty string, so the list has one entry per column and
    // comparing a whole row checks the column count too.
    static QStringList Row(CReferencePointsDlg &w, int row)
    {
        QStringList cells;
        for (int c = 0; c < w.List()->columnCount(); ++c)
            cells << (w.List()->item(row, c) ? w.List()->item(row, c)->text() : QString());
        return cells;
    }

    // Clicks the viewport because visualItemRect gives viewport coordinates. Column 2 holds the X
    // value, and the row must exist.
    static void Select(CReferencePointsDlg &w, int row)
    {
        QTableWidget *list = w.List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row, 2)).center());
    }

    // The press that starts a double click, then the double click itself.
    static void DoubleClick(CReferencePointsDlg &w, int row)
    {
        Select(w, row);
        QTableWidget *list = w.List();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                           list->visualItemRect(list->item(row, 2)).center());
    }

    static bool Enabled(CReferencePointsDlg &w, UINT id) { return w.GetDlgItem(id)->isEnabled(); }
};

// Both the enabling and the command itself are tested: sending the command while it is disabled
// must not open a window either.
TEST_F(ReferencePointsWindow, TheCommandWaitsForTheThreeCalibrationPoints)
{
    CCmdUI ui(ID_EDIT_REFERENCE_POINTS);
    m_view->OnCmdMsg(ID_EDIT_REFERENCE_POINTS, &ui);
    EXPECT_TRUE(ui.m_bEnabled);
    LoadPicture(240, 220); // a new calibration starts
    // A fresh object, so that the enabled state of the first query cannot carry over into the
    // second.
    ui = CCmdUI(ID_EDIT_REFERENCE_POINTS);
    m_view->OnCmdMsg(ID_EDIT_REFERENCE_POINTS, &ui);
    EXPECT_FALSE(ui.m_bEnabled);
    m_view->SendCommand(ID_EDIT_REFERENCE_POINTS);
    EXPECT_EQ(m_view->ReferencePointsWindow(), nullptr);
}

// Three points fix the six unknowns of an affine frame exactly, hence the zero residuals. A
// projective frame has eight unknowns and needs a fourth point, as each point gives two equations.
TEST_F(ReferencePointsWindow, ListsTheCalibrationsPointsAsTheFrameMeansThem)
{
    CReferencePointsDlg &w = Open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reference Points"));
    EXPECT_FALSE(w.isModal());
    ASSERT_EQ(w.List()->rowCount(), 3);
    EXPECT_EQ(Row(w, 0), (QStringList{"Origin", "20, 200", "0", "0", "0"}));
    EXPECT_EQ(Row(w, 1), (QStringList{"X-axis limit", "220, 200", "10", "0", "0"}));
    EXPECT_EQ(Row(w, 2), (QStringList{"Y-axis limit", "20, 0", "0", "100", "0"}));
    EXPECT_EQ(Text(w, IDC_REFPOINTS_FRAME), QStringLiteral("Frame in use: Three points"));
    EXPECT_EQ(Text(w, IDC_REFPOINTS_RESIDUALS), QStringLiteral("Largest residual 0 px, RMS 0 px"));
    EXPECT_TRUE(Text(w, IDC_REFPOINTS_WARNING).isEmpty());
    EXPECT_FALSE(Enabled(w, IDC_REFPOINTS_PERSPECTIVE)) << "three points fix no projective frame";
    // The radio button shows the choice and the label shows the frame in use. They may differ, as
    // here, where the choice is affine but three points are in use.
    EXPECT_TRUE(w.IsDlgButtonChecked(IDC_REFPOINTS_AFFINE));
    Select(w, 1);
    EXPECT_FALSE(Enabled(w, IDC_REFPOINTS_DELETE)) << "the calibration's points stay";
}

TEST_F(ReferencePointsWindow, AddOpensTheDialogOverTheFramesValuesAtTheClick)
{
    CReferencePointsDlg &w = Open();
    ScriptedPrompts prompts;
    Press(w, IDC_REFPOINTS_ADD);
    // Set by the scripted action, so that the test fails if the click opens no dialog and the
    // expectations inside never run.
    bool seen = false;
    prompts.QueueDialogAction([&](CDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Reference Point"));
        EXPECT_EQ(d.GetDlgItemText(IDC_REFERENCE_POINT_X), QStringLiteral("9.4"));
        EXPECT_EQ(d.GetDlgItemText(IDC_REFERENCE_POINT_Y), QStringLiteral("100"));
        EXPECT_EQ(d.focusWidget(), d.GetDlgItem(IDC_REFERENCE_POINT_X));
        // Only X is changed; Y keeps the proposed 100, which the stored point and the new row must
        // then show.
        SetField(d, IDC_REFERENCE_POINT_X, QStringLiteral("10"));
        QTest::keyClick(d.focusWidget(), Qt::Key_Return); // OK on Enter
        seen = true;
    });
    RightClick({208, 0});
    EXPECT_TRUE(seen);
    ASSERT_EQ(m_doc.m_referencePoints.size(), 1u);
    EXPECT_EQ(m_doc.m_referencePoints[0].pixel.x, 208.0);
    EXPECT_EQ(m_doc.m_referencePoints[0].x, 10.0);
    EXPECT_TRUE(m_doc.m_points.XValues().empty()) << "the armed click adds no data point";
    ASSERT_EQ(w.List()->rowCount(), 4);
    EXPECT_EQ(Row(w, 3).mid(0, 4), (QStringList{"Added", "208, 0", "10", "100"}));
    EXPECT_EQ(Text(w, IDC_REFPOINTS_FRAME), QStringLiteral("Frame in use: Affine fit"));
    // One corner 12 pixels off the affine frame of the other three: 3 pixels at each corner.
    EXPECT_EQ(Row(w, 3)[4], QStringLiteral("3"));
    EXPECT_EQ(Text(w, IDC_REFPOINTS_WARNING),
              QStringLiteral("The points do not agree: check them, or use a perspective fit"));
    // The next right click is a data point again, with the values of the frame in use.
    RightClick({208, 0});
    ASSERT_EQ(m_doc.m_points.XValues().size(), 1u);
    // The misfit of 12 pixels is shared as 3 per corner with alternating signs: the left corners
    // move from 20 to 23 at the bottom and 17 at the top, the right ones from 220 to 217 and from
    // 208 to 211. The top edge is then 194 pixels for 10 units, 19.4 per unit, and the click lies
    // 208 - 17 = 191 pixels along it, at about 9.845.
    EXPECT_NEAR(m_doc.m_points.XValues()[0], 191 / 19.4, 1e-9); // the fitted top edge runs from 17 to 211
    EXPECT_NEAR(m_doc.m_points.YValues()[0], 100, 1e-9);
}

TEST_F(ReferencePointsWindow, EscapeAndBadValuesLoseNothing)
{
    CReferencePointsDlg &w = Open();
    ScriptedPrompts prompts;
    Press(w, IDC_REFPOINTS_ADD);
    // This Escape goes to the view, the one further down to the window; either must disarm.
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_view->ReferencePointArmed());
    RightClick({120, 100});
    EXPECT_EQ(m_doc.m_points.XValues().size(), 1u) << "disarmed: a data point";
    EXPECT_TRUE(w.isVisible());

    // Escape in the window disarms before it closes the window; Close closes it at once.
    Press(w, IDC_REFPOINTS_ADD);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(m_view->ReferencePointArmed());
    EXPECT_TRUE(w.isVisible());

    // A value that is no number is refused as in the other value dialogs; Cancel adds nothing.
    Press(w, IDC_REFPOINTS_ADD);
    // Both steps act on one dialog: the refused OK leaves it open, and the Cancel then ends it so
    // that the right click can return.
    prompts.QueueDialogActions({[](CDialog &d) {
                                    SetField(d, IDC_REFERENCE_POINT_Y, QStringLiteral("1x"));
                                    Press(d, IDOK);
                                    EXPECT_TRUE(d.isVisible());
                                },
                                Cancel(QStringLiteral("Reference Point"))});
    RightClick({100, 50});
    EXPECT_TRUE(prompts.MessageTexts().contains(AfxLoadString(AFX_IDP_PARSE_REAL)));
    EXPECT_TRUE(m_doc.m_referencePoints.empty());
    EXPECT_EQ(w.List()->rowCount(), 3);

    // Unlike Escape, Close takes a single press even while armed, and must not leave the view
    // armed behind a closed window.
    Press(w, IDC_REFPOINTS_ADD);
    Press(w, IDCANCEL);
    EXPECT_FALSE(m_view->ReferencePointArmed());
    EXPECT_FALSE(w.isVisible());
}

// The two data points are digitized before the fourth reference point exists, so they start with
// the calibration's values and show whether a later change of frame touches them.
TEST_F(ReferencePointsWindow, APerspectiveFitMendsTheKeystoneAndRecomputeAppliesIt)
{
    RightClick({208, 0}); // a data point on the top right corner: 9.4 by the calibration
    RightClick({114, 0}); // the middle of the top edge: 4.7
    m_doc.SetModifiedFlag(false);
    CReferencePointsDlg &w = Open();
    ScriptedPrompts prompts;
    AddPoint(w, prompts, {208, 0}, "10", "100");
    ASSERT_TRUE(Enabled(w, IDC_REFPOINTS_PERSPECTIVE));
    Press(w, IDC_REFPOINTS_PERSPECTIVE);
    EXPECT_EQ(m_doc.m_frameChoice, FrameKind::Perspective);
    EXPECT_EQ(Text(w, IDC_REFPOINTS_FRAME), QStringLiteral("Frame in use: Perspective fit"));
    // Four points give eight equations for the eight unknowns of the perspective frame, so it
    // passes through them exactly.
    EXPECT_EQ(Text(w, IDC_REFPOINTS_RESIDUALS), QStringLiteral("Largest residual 0 px, RMS 0 px"));
    EXPECT_TRUE(Text(w, IDC_REFPOINTS_WARNING).isEmpty());
    // Points digitized before keep their values until Recompute Points.
    EXPECT_DOUBLE_EQ(m_doc.m_points.XValues()[0], 9.4);
    // Neither adding a reference point nor choosing a fit marks the document as modified;
    // recomputing the points does.
    EXPECT_FALSE(m_doc.IsModified());
    Press(w, IDC_REFPOINTS_RECOMPUTE);
    EXPECT_NEAR(m_doc.m_points.XValues()[0], 10, 1e-9);
    EXPECT_NEAR(m_doc.m_points.XValues()[1], 5, 1e-9);
    EXPECT_NEAR(m_doc.m_points.YValues()[1], 100, 1e-9);
    // Recomputing changes values only: the pixel that was clicked stays, and the new values are
    // derived from it.
    EXPECT_EQ(m_doc.m_points.PixelPoints()[1], (PixelPoint{114, 0}));
    EXPECT_TRUE(m_doc.IsModified());

    // Values that put three of the four points on one line refuse the perspective fit, and say so.
    prompts.QueueDialogAction(Answer(QStringLiteral("Reference Point"), {{IDC_REFERENCE_POINT_Y, "0"}}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Row 3 is the added point. Its X stays 10, so it becomes (10, 0) and lies on the line Y = 0
    // with the origin and the X-axis limit. The frame falls back to the affine fit.
    DoubleClick(w, 3);
    EXPECT_EQ(Text(w, IDC_REFPOINTS_FRAME), QStringLiteral("Frame in use: Affine fit"));
    EXPECT_EQ(Text(w, IDC_REFPOINTS_REASON),
              QStringLiteral("A perspective fit needs four points of which no three lie on one line."));
    EXPECT_TRUE(w.IsDlgButtonChecked(IDC_REFPOINTS_PERSPECTIVE)) << "the choice stays";
    prompts.QueueDialogAction(Answer(QStringLiteral("Reference Point"), {{IDC_REFERENCE_POINT_Y, "100"}}));
    // With Y back at 100 the perspective fit is possible again, and the reason goes away without
    // the radio button being pressed, because the choice was kept.
    DoubleClick(w, 3);
    EXPECT_TRUE(Text(w, IDC_REFPOINTS_REASON).isEmpty());

    // Back to the affine fit, which the same points still disagree with.
    Press(w, IDC_REFPOINTS_AFFINE);
    EXPECT_EQ(Text(w, IDC_REFPOINTS_FRAME), QStringLiteral("Frame in use: Affine fit"));
    EXPECT_FALSE(Text(w, IDC_REFPOINTS_WARNING).isEmpty());
}

// The calibration's points fill rows 0 to 2, so row 3 is the first added point and row 4 the
// second, index 1 in the document.
TEST_F(ReferencePointsWindow, DeleteAndDoubleClickWorkOnAddedPointsOnly)
{
    CReferencePointsDlg &w = Open();
    ScriptedPrompts prompts;
    AddPoint(w, prompts, {208, 0}, "10", "100");
    AddPoint(w, prompts, {114, 0}, "5", "100");
    ASSERT_EQ(w.List()->rowCount(), 5);

    // A double click edits the row's values, starting from the user's own.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    prompts.QueueDialogAction([](CDialog &d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_REFERENCE_POINT_X), QStringLiteral("5"));
        EXPECT_EQ(d.GetDlgItemText(IDC_REFERENCE_POINT_Y), QStringLiteral("100"));
        SetField(d, IDC_REFERENCE_POINT_X, QStringLiteral("4.5"));
        Press(d, IDOK);
    });
    DoubleClick(w, 4);
    EXPECT_EQ(m_doc.m_referencePoints[1].x, 4.5);
    EXPECT_EQ(Row(w, 4)[2], QStringLiteral("4.5"));
    // The count of dialogs run so far; a double click on the origin's row must leave it unchanged.
    const int run = prompts.DialogsRun();
    DoubleClick(w, 0);
    EXPECT_EQ(prompts.DialogsRun(), run) << "Axis Settings edits the calibration's values";

    Select(w, 3);
    ASSERT_TRUE(Enabled(w, IDC_REFPOINTS_DELETE));
    Press(w, IDC_REFPOINTS_DELETE);
    ASSERT_EQ(m_doc.m_referencePoints.size(), 1u);
    // The point at 208 was deleted, so the one at 114 has moved up to index 0.
    EXPECT_EQ(m_doc.m_referencePoints[0].pixel.x, 114.0);
    EXPECT_EQ(w.List()->rowCount(), 4);
}

// The window is left armed on purpose, so that loading a picture has to clear the armed state as
// well as the points.
TEST_F(ReferencePointsWindow, ANewPictureDropsTheAddedPointsAndClosesTheWindow)
{
    CReferencePointsDlg &w = Open();
    ScriptedPrompts prompts;
    AddPoint(w, prompts, {208, 0}, "10", "100");
    Press(w, IDC_REFPOINTS_ADD);
    LoadPicture(240, 220);
    QApplication::processEvents();
    EXPECT_TRUE(m_doc.m_referencePoints.empty());
    EXPECT_FALSE(m_view->ReferencePointArmed());
    // The window may be gone or merely hidden by now, so it is asked for again through the view
    // and the earlier reference is not used after the load.
    EXPECT_TRUE(m_view->ReferencePointsWindow() == nullptr || !m_view->ReferencePointsWindow()->isVisible());
}

TEST_F(ReferencePointsWindow, TheReadoutFollowsTheFrameAndAZoomedClickKeepsItsFraction)
{
    CReferencePointsDlg &w = Open();
    ScriptedPrompts prompts;
    AddPoint(w, prompts, {208, 0}, "10", "100");
    Press(w, IDC_REFPOINTS_PERSPECTIVE);
    MoveTo(*m_view, {114, 0});
    // The perspective frame reads the middle of the top edge as 5, where the calibration alone
    // would give 4.7.
    EXPECT_EQ(m_view->Readout(), QStringLiteral("114, 0  X 5  Y 100"));

    m_view->ZoomTo(StepOf({8, 1}), {0, 0});
    // The position worked out for the click below holds only with no scroll offset.
    ASSERT_EQ(m_view->GetScrollPosition(), QPoint(0, 0));
    Press(w, IDC_REFPOINTS_ADD);
    prompts.QueueDialogAction(
        Answer(QStringLiteral("Reference Point"), {{IDC_REFERENCE_POINT_X, "1"}, {IDC_REFERENCE_POINT_Y, "90"}}));
    RightClickAt({150, 90}); // an eighth of a pixel each screen pixel
    ASSERT_EQ(m_doc.m_referencePoints.size(), 2u);
    // Whole coordinates stand for pixel centres, so the centre of the screen pixel is scaled and
    // half a pixel taken off: 150.5 / 8 - 0.5 = 18.3125 and 90.5 / 8 - 0.5 = 10.8125.
    EXPECT_EQ(m_doc.m_referencePoints.back().pixel, (PixelPointF{18.3125, 10.8125}));
    EXPECT_EQ(Row(w, 4)[1], QStringLiteral("18.3125, 10.8125"));
}

TEST(ReferencePointDialog, FieldsOpenWithFourSignificantDigits)
{
    // Digits past the fourth are rounded away but the places are kept, so 123456 gives 123500 and
    // 9999.6 carries over to 10000 without an exponent. At 1.23456e7 the exponent form takes over,
    // with three exponent digits.
    const std::pair<double, const char *> cases[] = {
        {1.0 / 3, "0.3333"},        {-2.71828, "-2.718"}, {123456, "123500"}, {1.23456e7, "1.235e+007"},
        {0.000123456, "0.0001235"}, {9999.6, "10000"},    {0, "0"},           {42, "42"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(FourDigits(value), text) << value;
}

} // namespace
