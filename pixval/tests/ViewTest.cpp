#include "ViewTestFixture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace viewtest;

TEST_F(ViewTest, RightClicksWithoutAPictureOrPromptDoNothing)
{
    ScriptedPrompts prompts;
    RightClick({10, 10});
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, {10, 10});
    EXPECT_EQ(prompts.DialogsRun(), 0);
    EXPECT_TRUE(m_doc.m_points.XValues().empty());
    EXPECT_EQ(m_view->cursor().shape(), Qt::CrossCursor);
}

TEST_F(ViewTest, ThreeReferenceClicksThenDataPoints)
{
    LoadPicture(300, 220);
    ASSERT_EQ(VisiblePrompts().size(), 1u);
    EXPECT_EQ(PromptText(), AfxLoadString(IDS_PROMPT_ORIGIN));
    EXPECT_EQ(m_view->Prompt()->windowTitle(), QStringLiteral("Pixval"));
    EXPECT_EQ(m_view->Prompt()->pos(), QPoint(0, 0));

    ScriptedPrompts prompts;
    prompts.QueueDialogAction(Answer(QStringLiteral("Origin X and Y"), {{102, "1"}, {103, "2"}}));
    RightClick({20, 200});
    EXPECT_EQ(m_doc.m_calibration.originPixel, (PixelPoint{20, 200}));
    EXPECT_EQ(m_doc.m_calibration.originX, 1);
    EXPECT_EQ(m_doc.m_calibration.originY, 2);
    EXPECT_EQ(PromptText(), AfxLoadString(IDS_PROMPT_XAXIS));

    prompts.QueueDialogAction(Answer(QStringLiteral("X Axis Limit"), {{104, "11"}}));
    RightClick({220, 200});
    EXPECT_EQ(m_doc.m_calibration.xLimitPixel, (PixelPoint{220, 200}));
    EXPECT_EQ(m_doc.m_calibration.xLimitValue, 11);
    EXPECT_EQ(PromptText(), AfxLoadString(IDS_PROMPT_YAXIS));

    prompts.QueueDialogAction(Answer(QStringLiteral("Y Axis Limit"), {{105, "102"}}));
    prompts.QueueDialogAction(Answer(QStringLiteral("Plot Axes Settings"), {}));
    RightClick({20, 0});
    EXPECT_EQ(prompts.DialogsRun(), 4);
    EXPECT_EQ(m_doc.m_calibration.yLimitValue, 102);
    EXPECT_EQ(m_view->Prompt(), nullptr);
    EXPECT_TRUE(VisiblePrompts().empty());
    EXPECT_EQ(m_view->Step().GetStage(), CalibrationStep::Calibrated);
    EXPECT_DOUBLE_EQ(m_doc.m_calibration.cosX, 1.0);

    RightClick({120, 100});
    ASSERT_EQ(m_doc.m_points.XValues().size(), 1u);
    EXPECT_DOUBLE_EQ(m_doc.m_points.XValues()[0], 6);
    EXPECT_DOUBLE_EQ(m_doc.m_points.YValues()[0], 52);
    EXPECT_EQ(m_doc.m_points.PixelPoints()[0], (PixelPoint{120, 100}));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(prompts.DialogsRun(), 4);
}

// The second click of a double click arrives as a double-click event, which adds nothing.
TEST_F(ViewTest, DoubleClickAddsOnlyOnePoint)
{
    LoadPicture(300, 220);
    ScriptedPrompts prompts;
    Calibrate(prompts);
    const QPointF at(50, 50);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::RightButton;
        QMouseEvent event(type, at, m_view->mapToGlobal(at), Qt::RightButton, held, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &event);
    }
    EXPECT_EQ(m_doc.m_points.XValues().size(), 1u);
}

// Cancel in a value dialog ends the calibration. The document starts anew unless the save
// question (asked only when modified) is answered Cancel: then the picture and the earlier marks
// stay, the cancelled point's mark goes, its prompt is shown again and the next right click
// retakes that point.
TEST_F(ViewTest, CancellingAValueDialog)
{
    const QString question = QStringLiteral("Save Changes to Untitled?");
    const struct {
        int clicks; // reference clicks answered with OK before the one cancelled
        const char *cancelled;
        bool modified; // as a pasted picture leaves the document; the question is answered Cancel
        UINT promptAfter;
        CalibrationStep::Stage after;
        PixelPoint AxisCalibration::*retaken;
    } cases[] = {
        {0, "Origin X and Y", false, 0, CalibrationStep::AwaitingOrigin, nullptr},
        {1, "X Axis Limit", false, 0, CalibrationStep::AwaitingOrigin, nullptr},
        {2, "Y Axis Limit", false, 0, CalibrationStep::AwaitingOrigin, nullptr},
        {0, "Origin X and Y", true, IDS_PROMPT_ORIGIN, CalibrationStep::AwaitingOrigin, &AxisCalibration::originPixel},
        {1, "X Axis Limit", true, IDS_PROMPT_XAXIS, CalibrationStep::AwaitingXLimit, &AxisCalibration::xLimitPixel},
        {2, "Y Axis Limit", true, IDS_PROMPT_YAXIS, CalibrationStep::AwaitingYLimit, &AxisCalibration::yLimitPixel},
    };
    auto markAt = [this](int i) { return Grab().pixel(30 + 40 * i + 5, 30) == kRed; };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cancelled << (c.modified ? ", modified" : ""));
        LoadPicture(300, 220);
        m_doc.SetModifiedFlag(c.modified);
        ScriptedPrompts prompts;
        if (c.clicks > 0)
            prompts.QueueDialogAction(Answer(QStringLiteral("Origin X and Y"), {}));
        if (c.clicks > 1)
            prompts.QueueDialogAction(Answer(QStringLiteral("X Axis Limit"), {}));
        prompts.QueueDialogAction(Cancel(QString::fromLatin1(c.cancelled)));
        if (c.modified)
            prompts.QueueMessageBoxAnswer(IDCANCEL);
        for (int i = 0; i <= c.clicks; ++i)
            RightClick({30 + 40 * i, 30});
        EXPECT_EQ(prompts.DialogsRun(), c.clicks + 1); // no Plot Axes Settings after a cancel
        EXPECT_EQ(prompts.MessageTexts(), c.modified ? QStringList{question} : QStringList{});
        EXPECT_EQ(m_doc.m_picture.IsEmpty(), !c.modified);
        EXPECT_EQ(m_doc.IsModified(), c.modified);
        EXPECT_EQ(m_view->Step().GetStage(), c.after);
        QApplication::processEvents();
        EXPECT_FALSE(markAt(c.clicks));
        for (int i = 0; i < c.clicks; ++i)
            EXPECT_EQ(markAt(i), c.modified) << "mark " << i;
        if (!c.modified) {
            EXPECT_EQ(m_view->Prompt(), nullptr);
            RightClick({60, 60});
            EXPECT_EQ(prompts.DialogsRun(), c.clicks + 1); // Idle: clicks are ignored
            EXPECT_TRUE(m_doc.m_points.XValues().empty());
            continue;
        }
        EXPECT_EQ(VisiblePrompts().size(), 1u);
        EXPECT_EQ(PromptText(), AfxLoadString(c.promptAfter));
        prompts.QueueDialogAction(Answer(QString::fromLatin1(c.cancelled), {}));
        if (c.clicks == 2)
            prompts.QueueDialogAction(Answer(QStringLiteral("Plot Axes Settings"), {}));
        RightClick({150, 150});
        EXPECT_EQ(prompts.DialogsRun(), c.clicks + (c.clicks == 2 ? 3 : 2));
        EXPECT_EQ(m_doc.m_calibration.*c.retaken, (PixelPoint{150, 150}));
        EXPECT_EQ(m_view->Step().GetStage(), CalibrationStep(c.after).Advance().GetStage());
        EXPECT_TRUE(m_doc.m_points.XValues().empty());
    }
}

// Cancel in the prompt with the picture kept goes on where it stopped, as after a value dialog.
TEST_F(ViewTest, PromptCancelledThenSaveQuestionCancelledShowsThePromptAgain)
{
    LoadPicture(300, 220);
    m_doc.SetModifiedFlag(true);
    ScriptedPrompts prompts;
    prompts.QueueDialogAction(Answer(QStringLiteral("Origin X and Y"), {}));
    RightClick({30, 30});
    prompts.QueueMessageBoxAnswer(IDCANCEL);
    Press(*m_view->Prompt(), IDCANCEL);
    QApplication::processEvents();
    EXPECT_EQ(prompts.MessageTexts(), QStringList{QStringLiteral("Save Changes to Untitled?")});
    EXPECT_EQ(VisiblePrompts().size(), 1u);
    EXPECT_EQ(PromptText(), AfxLoadString(IDS_PROMPT_XAXIS));
    EXPECT_EQ(m_view->Step().GetStage(), CalibrationStep::AwaitingXLimit);
    EXPECT_EQ(Grab().pixel(30 + 5, 30), kRed);
}

TEST_F(ViewTest, PromptCancelEscapeAndCloseAllCancelTheCalibration)
{
    const std::vector<std::pair<const char *, std::function<void(CPromptDlg *)>>> ways = {
        {"Cancel button", [](CPromptDlg *p) { Press(*p, IDCANCEL); }},
        {"Escape", [](CPromptDlg *p) { QTest::keyClick(p, Qt::Key_Escape); }},
        {"close", [](CPromptDlg *p) { p->close(); }},
    };
    for (const auto &[name, act] : ways) {
        SCOPED_TRACE(name);
        // Loaded anew in each round, because the cancel before it emptied the document.
        LoadPicture(100, 100);
        ScriptedPrompts prompts;
        ASSERT_NE(m_view->Prompt(), nullptr);
        act(m_view->Prompt());
        // Lets events still waiting after the close be handled before the prompt is checked.
        QApplication::processEvents();
        EXPECT_EQ(m_view->Prompt(), nullptr);
        EXPECT_TRUE(VisiblePrompts().empty());
        EXPECT_TRUE(m_doc.m_picture.IsEmpty());
    }
}

// The prompt asks the window system not to activate it (Qt's offscreen platform activates every
// window it shows, so the focus itself is checked in the end-to-end test under a window manager).
// Keys reach the view while it is shown, and Escape there cancels the calibration as Escape in
// the prompt does.
TEST_F(ViewTest, PromptLeavesTheFocusAndEscapeInTheViewCancels)
{
    LoadPicture(2000, 2000);
    ASSERT_NE(m_view->Prompt(), nullptr);
    EXPECT_TRUE(m_view->Prompt()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(m_view->Prompt()->pos(), QPoint(0, 0));
    QTest::keyClick(m_view.get(), Qt::Key_PageDown);
    EXPECT_GT(m_view->GetScrollPosition().y(), 0);
    EXPECT_NE(m_view->Prompt(), nullptr);

    const struct {
        bool modified;
        bool pictureKept;
    } cases[] = {{false, false}, {true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.modified ? "modified, Cancel at the save question" : "not modified");
        LoadPicture(100, 100);
        m_doc.SetModifiedFlag(c.modified);
        ScriptedPrompts prompts;
        if (c.modified)
            prompts.QueueMessageBoxAnswer(IDCANCEL);
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(prompts.MessageBoxes().size(), c.modified ? 1u : 0u);
        EXPECT_EQ(!m_doc.m_picture.IsEmpty(), c.pictureKept);
        EXPECT_EQ(VisiblePrompts().size(), c.pictureKept ? 1u : 0u);
    }
    // Without a prompt Escape cancels nothing.
    ScriptedPrompts prompts;
    Calibrate(prompts);
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_doc.m_picture.IsEmpty());
    EXPECT_EQ(m_view->Step().GetStage(), CalibrationStep::Calibrated);
}

// File > New keeps a prompt on screen: the next click is taken as the origin, whatever it says.
TEST_F(ViewTest, NewKeepsThePromptAndTheNextClickIsTheOrigin)
{
    LoadPicture(300, 220);
    ScriptedPrompts prompts;
    prompts.QueueDialogAction(Answer(QStringLiteral("Origin X and Y"), {}));
    RightClick({20, 200});
    ASSERT_EQ(PromptText(), AfxLoadString(IDS_PROMPT_XAXIS));
    ASSERT_TRUE(m_doc.OnNewDocument());
    m_view->OnInitialUpdate();
    EXPECT_EQ(VisiblePrompts().size(), 1u);
    EXPECT_EQ(PromptText(), AfxLoadString(IDS_PROMPT_XAXIS));
    EXPECT_EQ(m_view->Step().GetStage(), CalibrationStep::AwaitingOrigin);
    QApplication::processEvents();
    EXPECT_NE(Grab().pixel(20 + 5, 200), kRed);
    prompts.QueueDialogAction(Cancel(QStringLiteral("Origin X and Y")));
    RightClick({5, 5});
    EXPECT_EQ(m_doc.m_calibration.originPixel, (PixelPoint{5, 5}));
}

TEST_F(ViewTest, SecondPictureMidCalibrationLeavesExactlyOneOriginPrompt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("second.bmp"));
    ASSERT_TRUE(viewtest::WriteFile(path, BmpFile(DibBytes(200, 100, 8))));
    LoadPicture(300, 220);
    ScriptedPrompts prompts;
    prompts.QueueDialogAction(Answer(QStringLiteral("Origin X and Y"), {}));
    RightClick({20, 200});
    ASSERT_EQ(PromptText(), AfxLoadString(IDS_PROMPT_XAXIS));

    // Goes through the document's real open path, unlike LoadPicture, while the X-axis prompt of
    // the first picture is still showing.
    ASSERT_TRUE(m_doc.OnOpenDocument(path));
    m_view->OnInitialUpdate();
    QApplication::processEvents();
    EXPECT_EQ(VisiblePrompts().size(), 1u);
    EXPECT_EQ(PromptText(), AfxLoadString(IDS_PROMPT_ORIGIN));
    EXPECT_EQ(m_view->GetTotalSize(), QSize(200, 100));
    prompts.QueueDialogAction(Answer(QStringLiteral("Origin X and Y"), {}));
    // Taken as the origin of the second picture, so the step reached in the first one was
    // forgotten.
    RightClick({7, 8});
    EXPECT_EQ(m_doc.m_calibration.originPixel, (PixelPoint{7, 8}));
}

// A file that fails after the document was emptied leaves no marks of the previous calibration
// and no step prompt: the next right click is nothing, not an origin.
TEST_F(ViewTest, AFailedOpenLeavesACleanView)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.bmp"));
    ASSERT_TRUE(viewtest::WriteFile(path, "These are notes, not a picture.\r\n"));
    const struct {
        const char *name;
        int referenceClicks; // 3: calibrated and digitizing
    } cases[] = {{"awaiting the X-axis limit", 1}, {"calibrated", 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LoadPicture(300, 220);
        ScriptedPrompts prompts;
        if (c.referenceClicks == 3) {
            Calibrate(prompts);
        } else {
            prompts.QueueDialogAction(Answer(QStringLiteral("Origin X and Y"), {}));
            RightClick({20, 200});
        }
        QApplication::processEvents();
        ASSERT_EQ(Grab().pixel(20 + 5, 200), kRed);
        const int dialogs = prompts.DialogsRun();

        EXPECT_FALSE(m_doc.OnOpenDocument(path));
        EXPECT_EQ(prompts.MessageTexts(), QStringList{QStringLiteral("Couldn't load DIB")});
        EXPECT_TRUE(m_doc.m_picture.IsEmpty());
        EXPECT_EQ(m_view->Prompt(), nullptr);
        EXPECT_TRUE(VisiblePrompts().empty());
        const QImage image = Grab();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_NE(image.pixel(x, y), kRed) << x << "," << y;
        RightClick({20, 200});
        RightClick({60, 60});
        EXPECT_EQ(prompts.DialogsRun(), dialogs);
        EXPECT_TRUE(m_doc.m_points.XValues().empty());
    }
}

TEST_F(ViewTest, RightClickAfterScrollingIsTakenInPictureCoordinates)
{
    LoadPicture(1000, 800);
    m_view->ScrollToPosition({300, 200});
    ASSERT_EQ(m_view->GetScrollPosition(), QPoint(300, 200));
    ScriptedPrompts prompts;
    prompts.QueueDialogAction(Answer(QStringLiteral("Origin X and Y"), {}));
    RightClick({10, 20});
    // The scroll position is added to the click: 10 + 300 = 310 and 20 + 200 = 220.
    EXPECT_EQ(m_doc.m_calibration.originPixel, (PixelPoint{310, 220}));
}

// At a scale factor s the screen pixel d is reported at d / s. A click on any quarter of picture
// pixel (10, 24) lands on the screen pixel floor((pixel + quarter) * s), which must give that
// picture pixel (rounding gave the next one on its right or lower half).
TEST_F(ViewTest, ClicksOnEveryQuarterOfAPixelAtEveryScaleGiveThatPixel)
{
    LoadPicture(1000, 800);
    ScriptedPrompts prompts;
    Calibrate(prompts);
    m_view->ScrollToPosition({300, 200});
    const PixelPoint expected{310, 224};
    for (double scale : {1.0, 1.5, 2.0}) {
        for (double quarter : {0.0, 0.25, 0.5, 0.75}) {
            auto screen = [&](int pixel) { return std::floor((pixel + quarter) * scale) / scale; };
            const QPointF at(screen(10), screen(24));
            SCOPED_TRACE(testing::Message()
                         << "scale " << scale << ", quarter " << quarter << " at " << at.x() << "," << at.y());
            for (QPoint inWindow : {QPoint(0, 0), QPoint(7, 49)}) {
                RightClickAt(at, inWindow);
                ASSERT_FALSE(m_doc.m_points.PixelPoints().empty());
                EXPECT_EQ(m_doc.m_points.PixelPoints().back(), expected)
                    << "the view at " << inWindow.y() << " in its window";
            }
        }
    }
    // Fractions come in from devices with finer positions at scale 1 as well.
    RightClickAt({10.99, 24.75});
    EXPECT_EQ(m_doc.m_points.PixelPoints().back(), expected);
    EXPECT_EQ(m_doc.m_points.PixelPoints().size(), 25u);
}

// The red mark: a circle in the box (x-4, y-4)..(x+4, y+4) without its right and bottom edges,
// lines from x-6 to x+6 and y-6 to y+6 without their end points. The blue cross: x-8 to x+9 and
// y-8 to y+9, end points not drawn.
TEST_F(ViewTest, MarksArePaintedAtTheirPixels)
{
    LoadPicture(300, 220);
    ScriptedPrompts prompts;
    Calibrate(prompts);
    RightClick({120, 100});
    QApplication::processEvents();
    const QImage image = Grab();
    auto at = [&](int x, int y) { return image.pixel(x, y); };

    const int x = 20, y = 200; // the origin's mark
    // The loop ends at 5 because the end point at +6 is not drawn; the checks after it pin down
    // both ends.
    for (int i = -6; i < 6; ++i) {
        EXPECT_EQ(at(x + i, y), kRed) << i;
        EXPECT_EQ(at(x, y + i), kRed) << i;
    }
    EXPECT_NE(at(x + 6, y), kRed);
    EXPECT_NE(at(x, y + 6), kRed);
    EXPECT_NE(at(x - 7, y), kRed);
    int circle = 0;
    for (int dy = -7; dy <= 7; ++dy)
        for (int dx = -7; dx <= 7; ++dx) {
            // Skips the two lines of the mark, so that only pixels of the circle are counted.
            if (dx == 0 || dy == 0 || at(x + dx, y + dy) != kRed)
                continue;
            ++circle;
            EXPECT_TRUE(dx >= -4 && dx <= 3 && dy >= -4 && dy <= 3) << dx << "," << dy;
        }
    // Without a lower bound, a circle that was never drawn would pass the check inside the loop.
    EXPECT_GT(circle, 8);
    EXPECT_EQ(at(x + 1, y + 1), qRgb(255, 255, 255)); // unfilled
    EXPECT_EQ(at(x - 2, y - 2), qRgb(255, 255, 255));

    const int px = 120, py = 100; // the data point's cross
    for (int i = -8; i < 9; ++i) {
        EXPECT_EQ(at(px + i, py), kBlue) << i;
        EXPECT_EQ(at(px, py + i), kBlue) << i;
    }
    EXPECT_NE(at(px + 9, py), kBlue);
    EXPECT_NE(at(px, py + 9), kBlue);
    EXPECT_NE(at(px - 9, py), kBlue);
    // A diagonal neighbour of the centre is free, so the lines are one pixel wide there.
    EXPECT_NE(at(px + 1, py + 1), kBlue);
}

TEST_F(ViewTest, DataMarksGoOverReferenceMarksAndScrollWithThePicture)
{
    LoadPicture(1000, 800);
    ScriptedPrompts prompts;
    Calibrate(prompts);
    RightClick({20, 196}); // a data point 4 pixels above the origin: its cross covers the red line
    m_view->ScrollToPosition({10, 100});
    QApplication::processEvents();
    const QImage image = Grab();
    // The point at y = 196 has a vertical line down to 204, across the origin at 200. Window
    // positions are picture positions less the scroll, here (10, 100).
    EXPECT_EQ(image.pixel(20 - 10, 200 - 100), kBlue);
    // Five pixels left of the origin the blue cross does not reach, its horizontal line being at
    // 196, so the red line still shows.
    EXPECT_EQ(image.pixel(20 - 10 - 5, 200 - 100), kRed);
    EXPECT_EQ(image.pixel(20 - 10 + 8, 196 - 100), kBlue);
}

TEST_F(ViewTest, PointsWithoutAPositionGetNoMark)
{
    LoadPicture(300, 220);
    ScriptedPrompts prompts;
    Calibrate(prompts);
    m_doc.m_points.Clear();
    m_doc.m_points.Append(-1, 5, std::nullopt);
    m_doc.UpdateAllViews(nullptr, HINT_DATA_CHANGED);
    const QImage image = Grab();
    for (int yy = 0; yy < image.height(); ++yy)
        for (int xx = 0; xx < image.width(); ++xx)
            ASSERT_NE(image.pixel(xx, yy), kBlue) << xx << "," << yy;
}

// After the values are edited and the positions rebuilt, the crosses are drawn where the values
// now put them.
TEST_F(ViewTest, DataChangedRedrawsTheCrossesAtTheRebuiltPositions)
{
    LoadPicture(300, 220);
    ScriptedPrompts prompts;
    Calibrate(prompts);
    RightClick({120, 100});
    QApplication::processEvents();
    ASSERT_EQ(Grab().pixel(120 + 5, 100), kBlue);
    m_doc.m_points.SetValues({8}, m_doc.m_points.YValues()); // x = 8 is 160 pixels right of the origin
    m_doc.RebuildPixelPoints();
    m_doc.UpdateAllViews(nullptr, HINT_DATA_CHANGED);
    const QImage image = Grab();
    EXPECT_NE(image.pixel(120 + 5, 100), kBlue);
    EXPECT_EQ(image.pixel(180 + 5, 100), kBlue);
}

// Each hint on a calibrated view. Only a picture's arrival brings the origin prompt: New and a
// cancelled calibration send HINT_NEW_PICTURE and must not.
TEST_F(ViewTest, UpdateHints)
{
    const struct {
        const char *name;
        long hint;
        bool marksKept;
        bool originPrompt;
    } cases[] = {
        {"data changed", HINT_DATA_CHANGED, true, false},
        {"new picture", HINT_NEW_PICTURE, false, false},
        {"picture arrived", HINT_PICTURE_ARRIVED, false, true},
        {"picture removed", HINT_PICTURE_REMOVED, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LoadPicture(300, 220);
        ScriptedPrompts prompts;
        Calibrate(prompts);
        m_doc.m_pictureSize = {640, 480};
        m_doc.UpdateAllViews(nullptr, c.hint);
        EXPECT_EQ(m_view->Step().GetStage(),
                  c.marksKept ? CalibrationStep::Calibrated : CalibrationStep::AwaitingOrigin);
        EXPECT_EQ(PromptText(), c.originPrompt ? AfxLoadString(IDS_PROMPT_ORIGIN) : QString());
        EXPECT_EQ(VisiblePrompts().size(), c.originPrompt ? 1u : 0u);
        QApplication::processEvents();
        EXPECT_EQ(Grab().pixel(20 + 5, 200) == kRed, c.marksKept);
        if (c.marksKept)
            continue;
        EXPECT_EQ(m_view->GetTotalSize(), QSize(640, 480));
        EXPECT_EQ(m_view->GetPageSize(), QSize(64, 48));
        EXPECT_EQ(m_view->GetLineSize(), QSize(6, 4));
    }
}

} // namespace
