// Edit > Find Points in the view: the colour picked by a right click, the preview, OK appending
// the points as clicks do, Cancel, and the document's point limit.
#include "FindPointsDlg.h"
#include "ViewTestFixture.h"

#include "core/PointLists.h"
#include "tests/support/plots/DrawnPlot.h"

#include <QPainter>
#include <QRadioButton>

namespace {

using namespace viewtest;

const QColor kInk(200, 40, 40);

// Picture positions of the markers drawn; the frame is the fixture's calibration: origin (20, 200)
// = (0, 0), X limit (220, 200) = 10, Y limit (20, 0) = 100.
const std::vector<QPointF> kMarkers = {{150.25, 60.3}, {60.3, 150.0}, {100.0, 100.75}, {190.7, 30.25}};

// Puts a drawn plot in place of the base fixture's picture: four markers inside the axes, a sample
// of the same colour outside them and a curve of another colour. Each test can then tell whether
// colour, size and area are respected.
class FindPointsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter has its own scope because it must be finished before the image is turned
            // into a DIB.
            QPainter p(&image);
            // Smoothed edges carry the fraction of a pixel in their shades. Without them the
            // centres could not be found as closely as the tests demand.
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            // For the painter, pixel (0, 0) covers 0 to 1 and has its centre at 0.5, while picture
            // positions count a pixel's centre as the whole number. The radius of 4.5 makes a
            // marker 9 pixels across.
            for (QPointF m : kMarkers)
                p.drawEllipse(m + QPointF(0.5, 0.5), 4.5, 4.5);
            p.drawEllipse(QPointF(10.5, 100.5), 4.5, 4.5); // a legend's sample, left of the Y axis
            p.setPen(QPen(QColor(30, 60, 200), 2));
            p.drawLine(QPointF(25, 190), QPointF(215, 20)); // a curve of another colour
        }
        m_doc.DeleteContents();
        m_doc.m_picture = DibFromImage(image, 24);
        m_doc.PreparePicture();
        m_doc.UpdateAllViews(nullptr, HINT_PICTURE_ARRIVED);
        m_view->OnInitialUpdate();
        Calibrate(m_prompts);
        // Cleared after the calibration, so a later IsModified() tells only of what the test
        // itself did.
        m_doc.SetModifiedFlag(false);
    }

    // Returns null when the view refuses to open the dialog, and the dialog already open on a
    // second call.
    CFindPointsDlg *Open()
    {
        m_view->OnEditFindPoints();
        return m_view->FindPointsDialog();
    }

    // Pick, then a right click on the first marker.
    void PickInk(CFindPointsDlg &d)
    {
        // Pick arms the view for one right click, and that click disarms it again. Rounding
        // (150.25, 60.3) to (150, 60) still hits the middle of the marker.
        Press(d, IDC_FIND_PICK);
        EXPECT_TRUE(m_view->ColorPickArmed());
        RightClick(kMarkers[0].toPoint());
        EXPECT_FALSE(m_view->ColorPickArmed());
    }

    ScriptedPrompts m_prompts;
};

TEST_F(FindPointsTest, OpensOnlyOnceCalibrated)
{
    // One step short of calibrated. Only the step is changed, so the calibration made in SetUp is
    // valid again once the step is put back.
    m_view->SetStep(CalibrationStep(CalibrationStep::AwaitingYLimit));
    EXPECT_EQ(Open(), nullptr);
    m_view->SetStep(CalibrationStep(CalibrationStep::Calibrated));
    CFindPointsDlg *d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Find Points"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(d->GetTemplateId(), IDD_FIND_POINTS);
    EXPECT_EQ(d->GetDlgItemText(IDC_FIND_TOLERANCE), QStringLiteral("20"));
    EXPECT_EQ(d->GetDlgItemText(IDC_FIND_MIN_SIZE), QStringLiteral("2"));
    EXPECT_EQ(d->GetDlgItemText(IDC_FIND_MAX_SIZE), QStringLiteral("40"));
    // X runs from 0 to 10, so the proposed step is a fiftieth of the axis.
    EXPECT_EQ(d->GetDlgItemText(IDC_FIND_STEP), QStringLiteral("0.2"));
    EXPECT_EQ(d->GetDlgItemText(IDC_FIND_STEP_UNIT), QString()) << "X is linear";
    EXPECT_TRUE(d->IsDlgButtonChecked(IDC_FIND_MARKERS));
    EXPECT_EQ(Open(), d) << "one dialog at a time";
}

TEST_F(FindPointsTest, OnALogXAxisTheStepIsInDecades)
{
    // Changed before Open(), because the step and its unit are checked as the dialog first shows
    // them. The origin moves to 1, as a log axis has no 0.
    m_doc.m_calibration.xLog = 1;
    m_doc.m_calibration.originX = 1;
    m_doc.m_calibration.xLimitValue = 1000;
    CFindPointsDlg *d = Open();
    ASSERT_NE(d, nullptr);
    // 1 to 1000 is three decades, and a fiftieth of 3 is 0.06, the same share of the axis as on a
    // linear one.
    EXPECT_EQ(d->GetDlgItemText(IDC_FIND_STEP), QStringLiteral("0.06"));
    EXPECT_EQ(d->GetDlgItemText(IDC_FIND_STEP_UNIT), QStringLiteral("decades"));
}

TEST_F(FindPointsTest, ThePickedColourGivesThePreviewAndOkAddsThePointsInXOrder)
{
    CFindPointsDlg *d = Open();
    ASSERT_NE(d, nullptr);
    PickInk(*d);
    EXPECT_EQ(m_doc.m_xValues.size(), 0u) << "the picking click adds no point";
    // QColor::rgb() sets the alpha byte, which the mask removes: 0xFFC82828 becomes 0xC82828.
    EXPECT_EQ(d->Color(), kInk.rgb() & 0xFFFFFF);
    // The legend's sample has the same colour but lies left of the Y axis, so it is not counted.
    ASSERT_EQ(m_view->FindPreview().size(), 4u);
    EXPECT_EQ(d->GetDlgItemText(IDC_FIND_COUNT), QStringLiteral("4 points found"));
    EXPECT_FALSE(m_doc.IsModified());

    Press(*d, IDOK);
    ASSERT_EQ(m_doc.m_xValues.size(), 4u);
    EXPECT_TRUE(m_doc.IsModified());
    // kMarkers is not in X order, so the comparison would fail if the points were added in the
    // order of that list.
    std::vector<QPointF> byX = kMarkers;
    std::sort(byX.begin(), byX.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    for (std::size_t i = 0; i < 4; ++i) {
        // 20 pixels a unit of X, 2 a unit of Y.
        EXPECT_NEAR(m_doc.m_xValues[i], (byX[i].x() - 20) / 20, 0.01) << i;
        EXPECT_NEAR(m_doc.m_yValues[i], (200 - byX[i].y()) / 2, 0.1) << i;
        // A point may have no pixel position, so this is asserted before the value is read.
        ASSERT_TRUE(m_doc.m_pixelPoints[i]);
        EXPECT_EQ(*m_doc.m_pixelPoints[i], WholePixel({byX[i].x(), byX[i].y()})) << i;
    }
    QApplication::processEvents();
    EXPECT_EQ(m_view->FindPointsDialog(), nullptr);
    EXPECT_TRUE(m_view->FindPreview().empty());
}

TEST_F(FindPointsTest, CancelAddsNothingAndTakesThePreviewAway)
{
    CFindPointsDlg *d = Open();
    ASSERT_NE(d, nullptr);
    PickInk(*d);
    // Shows that there was a preview, without which the empty one after Cancel would prove
    // nothing.
    EXPECT_FALSE(m_view->FindPreview().empty());
    Press(*d, IDCANCEL);
    QApplication::processEvents();
    EXPECT_TRUE(m_doc.m_xValues.empty());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_view->FindPreview().empty());
    EXPECT_EQ(m_view->FindPointsDialog(), nullptr);
}

TEST_F(FindPointsTest, SettingsChangeThePreviewAsTheyAreTyped)
{
    CFindPointsDlg *d = Open();
    ASSERT_NE(d, nullptr);
    PickInk(*d);
    SetField(*d, IDC_FIND_MAX_SIZE, "5"); // the markers are 9 or 10 across
    EXPECT_TRUE(m_view->FindPreview().empty());
    SetField(*d, IDC_FIND_MAX_SIZE, "40");
    EXPECT_EQ(m_view->FindPreview().size(), 4u);
    // Searching the whole picture drops the limit of the axes, and the sample left of the Y axis
    // joins the four markers.
    QTest::mouseClick(qobject_cast<QAbstractButton *>(d->GetDlgItem(IDC_FIND_WHOLE)), Qt::LeftButton);
    EXPECT_EQ(m_view->FindPreview().size(), 5u) << "with the legend's sample";

    // The blue curve, sampled every 0.5 of X from 0.5 to 9.5.
    d->SetColor(0x1E3CC8);
    // 0x1E3CC8 is (30, 60, 200), the pen the curve was drawn with.
    QTest::mouseClick(qobject_cast<QAbstractButton *>(d->GetDlgItem(IDC_FIND_CURVE)), Qt::LeftButton);
    SetField(*d, IDC_FIND_STEP, "0.5");
    // The curve covers pixels 25 to 215, which is X from 0.25 to 9.75. The multiples of 0.5 within
    // that are 0.5 to 9.5, 19 in all.
    ASSERT_EQ(m_view->FindPreview().size(), 19u);
    Press(*d, IDOK);
    ASSERT_EQ(m_doc.m_xValues.size(), 19u);
    for (std::size_t i = 0; i < 19; ++i) {
        // X is a chosen sampling position and not a measured one, hence the far tighter margin
        // than for Y.
        EXPECT_NEAR(m_doc.m_xValues[i], 0.5 * double(i + 1), 1e-6);
        // The line from (25, 190) to (215, 20) in the painter's coordinates.
        const double x = 20 + 20 * m_doc.m_xValues[i] + 0.5;
        // The half pixel added to x is the shift to painter coordinates, and the one taken off y
        // is the way back. At X = 5, x is 120.5 and y about 104.05, so Y should be about 47.97.
        const double y = 190 + (x - 25) * (20.0 - 190) / (215 - 25) - 0.5;
        EXPECT_NEAR(m_doc.m_yValues[i], (200 - y) / 2, 0.2) << i;
    }
}

TEST_F(FindPointsTest, OkWithASettingThatIsNoFittingNumberSaysSoAndAddsNothing)
{
    CFindPointsDlg *d = Open();
    ASSERT_NE(d, nullptr);
    PickInk(*d);
    // 101 and 0 lie just outside what is accepted, 1 is below the smallest size of 2 still in its
    // field, and "x" is no number.
    for (const auto &[id, text] : std::vector<std::pair<UINT, QString>>{
             {IDC_FIND_TOLERANCE, "101"}, {IDC_FIND_MIN_SIZE, "0"}, {IDC_FIND_MAX_SIZE, "1"}, {IDC_FIND_STEP, "x"}}) {
        // The old text is put back at the end of each round, so only one field is wrong at a time.
        const QString before = d->GetDlgItemText(id);
        SetField(*d, id, text);
        EXPECT_EQ(m_view->FindPreview().size(), 4u) << "the preview keeps the last fitting value";
        m_prompts.QueueMessageBoxAnswer(IDOK);
        Press(*d, IDOK);
        EXPECT_TRUE(m_doc.m_xValues.empty()) << id;
        EXPECT_EQ(d->focusWidget(), d->GetDlgItem(id)) << id;
        SetField(*d, id, before);
    }
    ASSERT_EQ(m_prompts.MessageTexts().size(), 4);
    EXPECT_TRUE(m_prompts.MessageTexts()[0].startsWith(QStringLiteral("Please enter a tolerance from 0 to 100")));
    EXPECT_EQ(m_view->FindPointsDialog(), d);
}

TEST_F(FindPointsTest, PointsThatWouldPassTheLimitAreRefusedAllTogether)
{
    // Leaves room for three points, one fewer than the four markers. Points on the same pixel are
    // all kept, so one position is enough to fill the lists.
    for (std::size_t i = 0; i < kMaxDataPoints - 3; ++i)
        ASSERT_TRUE(m_doc.AddDataPoint(PixelPoint{30, 30}));
    m_doc.SetModifiedFlag(false);
    CFindPointsDlg *d = Open();
    ASSERT_NE(d, nullptr);
    PickInk(*d);
    m_prompts.QueueMessageBoxAnswer(IDOK);
    Press(*d, IDOK);
    ASSERT_EQ(m_prompts.MessageTexts().size(), 1);
    EXPECT_EQ(m_prompts.MessageTexts()[0],
              QStringLiteral("The 4 points found would pass the limit of 32767 points a document holds.  No points "
                             "were added."));
    EXPECT_EQ(m_doc.m_xValues.size(), kMaxDataPoints - 3);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_view->FindPointsDialog(), d) << "the dialog stays for narrower settings";
    QTest::mouseClick(qobject_cast<QAbstractButton *>(d->GetDlgItem(IDC_FIND_WHOLE)), Qt::LeftButton);
    SetField(*d, IDC_FIND_MIN_SIZE, "9");
    SetField(*d, IDC_FIND_MAX_SIZE, "9");
    SetField(*d, IDC_FIND_TOLERANCE, "5");
    // Read before OK, since closing the dialog empties the preview. The count is measured because
    // it depends on how the smoothed edges pass the narrow settings; it only has to fit the room
    // left.
    const std::size_t fits = m_view->FindPreview().size();
    ASSERT_LE(fits, 3u);
    Press(*d, IDOK);
    EXPECT_EQ(m_doc.m_xValues.size(), kMaxDataPoints - 3 + fits);
}

TEST_F(FindPointsTest, ANewPictureClosesTheDialog)
{
    ASSERT_NE(Open(), nullptr);
    LoadPicture(50, 40);
    // No events are processed in between: the dialog has to be gone by the time the new picture is
    // loaded.
    EXPECT_EQ(m_view->FindPointsDialog(), nullptr);
    EXPECT_TRUE(m_view->FindPreview().empty());
    EXPECT_EQ(m_prompts.UnusedAnswers(), 0u);
}

} // namespace
