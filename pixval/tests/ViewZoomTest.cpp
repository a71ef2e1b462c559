#include "MagnifierWnd.h"
#include "ViewTestFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

using namespace viewtest;
using ViewZoom = ViewTest;

bool Enabled(CPixvalView &view, UINT id)
{
    CCmdUI ui(id);
    EXPECT_TRUE(view.OnCmdMsg(id, &ui)) << id;
    return ui.m_bEnabled;
}

void Wheel(CPixvalView &view, QPointF at, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&view, &event);
}

// The first and the last screen pixel of picture pixel (120, 100) at 2x and 4x, on screens with
// scale factors 1 and 2: a right click on either records that pixel, and the values of the screen
// pixel's centre inside it (the fixture's calibration gives the pixel's centre X 5 and Y 50, and
// 20 pixels a unit of X, 2 a unit of Y). The offscreen screen has one device pixel per pixel.
TEST_F(ViewZoom, ClicksOnTheFirstAndLastScreenPixelOfAPictureSquare)
{
    LoadPicture(300, 220);
    ScriptedPrompts prompts;
    Calibrate(prompts);
    const PixelPoint pixel{120, 100};
    int clicks = 0;
    for (Zoom zoom : {Zoom{2, 1}, Zoom{4, 1}}) {
        m_view->ZoomTo(StepOf(zoom), {0, 0});
        m_view->ScrollToPosition({37, 51});
        const QPoint scroll = m_view->GetScrollPosition();
        ASSERT_EQ(scroll, QPoint(37, 51));
        for (double scale : {1.0, 2.0}) {
            for (bool last : {false, true}) {
                // In device pixels the square runs from p * zoom * scale to one short of the next.
                auto at = [&](int p, int s) {
                    const double device = last ? (p + 1) * zoom.num * scale - 1 : p * zoom.num * scale;
                    return device / scale - s;
                };
                const QPointF position(at(pixel.x, scroll.x()), at(pixel.y, scroll.y()));
                SCOPED_TRACE(testing::Message() << zoom.num << "x, scale " << scale << (last ? ", last" : ", first")
                                                << " screen pixel at " << position.x() << "," << position.y());
                RightClickAt(position);
                ++clicks;
                ASSERT_EQ(m_doc.m_points.PixelPoints().size(), std::size_t(clicks));
                EXPECT_EQ(m_doc.m_points.PixelPoints().back(), pixel);
                const double z = zoom.num;
                const double offset = last ? 0.5 - 0.5 / z : 0.5 / z - 0.5;
                ASSERT_EQ(m_doc.m_points.ClickedPoints().size(), std::size_t(clicks));
                EXPECT_EQ(m_doc.m_points.ClickedPoints().back(), (PixelPointF{120 + offset, 100 + offset}));
                EXPECT_DOUBLE_EQ(m_doc.m_points.XValues().back(), 5.0 + offset / 20);
                EXPECT_DOUBLE_EQ(m_doc.m_points.YValues().back(), 50.0 - offset / 2);
            }
        }
    }
}

TEST_F(ViewZoom, StepsInTheirOrderWithTheCommandsEnabledUpToTheEnds)
{
    ASSERT_FALSE(Enabled(*m_view, ID_VIEW_ZOOM_IN)); // no picture
    ASSERT_FALSE(Enabled(*m_view, ID_VIEW_FIT_WINDOW));
    const struct {
        UINT command;
        std::vector<Zoom> steps;
    } directions[] = {
        {ID_VIEW_ZOOM_IN, {{2, 1}, {3, 1}, {4, 1}, {6, 1}, {8, 1}, {12, 1}, {16, 1}}},
        {ID_VIEW_ZOOM_OUT, {{1, 2}, {1, 4}, {1, 8}}},
    };
    for (const auto &d : directions) {
        LoadPicture(300, 220);
        ASSERT_EQ(m_view->GetZoom(), (Zoom{1, 1}));
        for (const Zoom &z : d.steps) {
            ASSERT_TRUE(Enabled(*m_view, d.command));
            m_view->SendCommand(d.command);
            EXPECT_EQ(m_view->GetZoom(), z) << d.command;
            EXPECT_EQ(m_view->GetTotalSize(),
                      QSize(int(std::ceil(300.0 * z.num / z.den)), int(std::ceil(220.0 * z.num / z.den))));
        }
        EXPECT_FALSE(Enabled(*m_view, d.command)) << "at the end of the table";
        m_view->SendCommand(ID_VIEW_ACTUAL_SIZE);
        EXPECT_EQ(m_view->GetZoom(), (Zoom{1, 1}));
        EXPECT_EQ(m_view->GetTotalSize(), QSize(300, 220));
    }
}

// Ctrl+wheel keeps the picture pixel under the pointer, the menu commands the one at the centre;
// a wheel without Ctrl scrolls.
TEST_F(ViewZoom, ZoomKeepsItsAnchor)
{
    LoadPicture(1000, 800);
    const QPointF pointer(101.5, 77.25);
    const PixelPoint underPointer = m_view->PictureAt(pointer);
    for (int delta : {120, 120, -120, 120, 120}) {
        Wheel(*m_view, pointer, delta, Qt::ControlModifier);
        EXPECT_EQ(m_view->PictureAt(pointer), underPointer) << "at " << m_view->GetZoom().Factor();
    }
    EXPECT_EQ(m_view->GetZoom(), (Zoom{4, 1}));
    // A touchpad's small deltas make one step when they add up to a wheel click.
    for (int i = 0; i < 7; ++i)
        Wheel(*m_view, pointer, 15, Qt::ControlModifier);
    EXPECT_EQ(m_view->GetZoom(), (Zoom{4, 1}));
    Wheel(*m_view, pointer, 15, Qt::ControlModifier);
    EXPECT_EQ(m_view->GetZoom(), (Zoom{6, 1}));
    EXPECT_EQ(m_view->PictureAt(pointer), underPointer);
    Wheel(*m_view, pointer, -120, Qt::ControlModifier);
    EXPECT_EQ(m_view->GetZoom(), (Zoom{4, 1}));

    const QRect client = m_view->ClientRect();
    const QPointF centre(client.width() / 2.0, client.height() / 2.0);
    const PixelPoint atCentre = m_view->PictureAt(centre);
    for (UINT command : {ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_IN}) {
        m_view->SendCommand(command);
        EXPECT_EQ(m_view->PictureAt(centre), atCentre) << "at " << m_view->GetZoom().Factor();
    }
    EXPECT_EQ(m_view->GetZoom(), (Zoom{6, 1}));

    const QPoint before = m_view->GetScrollPosition();
    Wheel(*m_view, pointer, -120, Qt::NoModifier);
    EXPECT_EQ(m_view->GetZoom(), (Zoom{6, 1}));
    EXPECT_GT(m_view->GetScrollPosition().y(), before.y());
}

// A picture that fits the view gets its scroll bars with the first step in; their room widens
// the scroll range, and a pointer near the picture's right or bottom end needs that room to keep
// its pixel (300 x 220 in 320 x 240: at 2x the range is 600 - 320 + bar width wide).
TEST_F(ViewZoom, ZoomKeepsItsAnchorWhereTheScrollBarsAppear)
{
    for (QPointF pointer : {QPointF(290.5, 205.25), QPointF(100, 210), QPointF(285, 50)}) {
        LoadPicture(300, 220);
        ASSERT_TRUE(m_view->HorizontalBar()->isHidden());
        const PixelPoint underPointer = m_view->PictureAt(pointer);
        Wheel(*m_view, pointer, 120, Qt::ControlModifier);
        ASSERT_EQ(m_view->GetZoom(), (Zoom{2, 1}));
        EXPECT_EQ(m_view->PictureAt(pointer), underPointer) << "pointer at " << pointer.x() << "," << pointer.y();
    }
}

TEST_F(ViewZoom, FitWindowPicksTheLargestStepThatShowsTheWholePicture)
{
    const struct {
        int width, height;
        Zoom fit;
    } cases[] = {
        {1000, 800, {1, 4}}, // 250 x 200 in the 320 x 240 view; 1/2 would be 500 wide
        {100, 50, {3, 1}},   // 300 x 150; 4x would be 400 wide
        {320, 240, {1, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        LoadPicture(c.width, c.height);
        m_view->SendCommand(ID_VIEW_FIT_WINDOW);
        EXPECT_EQ(m_view->GetZoom(), c.fit);
        EXPECT_TRUE(m_view->HorizontalBar()->isHidden());
        EXPECT_TRUE(m_view->VerticalBar()->isHidden());
    }
    // A new picture opens at actual size again.
    LoadPicture(640, 480);
    EXPECT_EQ(m_view->GetZoom(), (Zoom{1, 1}));
    EXPECT_EQ(m_view->GetTotalSize(), QSize(640, 480));
}

// At 4x the cross of pixel (120, 100) is centred on screen pixel (482, 402) of the content and
// keeps its 17 screen pixels.
TEST_F(ViewZoom, MarksKeepTheirSizeOnTheCentreOfTheirSquare)
{
    LoadPicture(300, 220);
    ScriptedPrompts prompts;
    Calibrate(prompts);
    RightClick({120, 100});
    m_view->ZoomTo(StepOf({4, 1}), {0, 0});
    m_view->ScrollToPosition({400, 300});
    QApplication::processEvents();
    const QImage image = Grab();
    const int x = 482 - 400, y = 402 - 300;
    for (int i = -8; i < 9; ++i) {
        EXPECT_EQ(image.pixel(x + i, y), kBlue) << i;
        EXPECT_EQ(image.pixel(x, y + i), kBlue) << i;
    }
    EXPECT_NE(image.pixel(x + 9, y), kBlue);
    EXPECT_NE(image.pixel(x - 9, y), kBlue);
    EXPECT_NE(image.pixel(x + 1, y + 1), kBlue);
}

TEST_F(ViewZoom, ReadoutFollowsThePointerOverThePicture)
{
    MoveTo(*m_view, {50, 50});
    EXPECT_EQ(m_view->Readout(), QString()); // no picture
    LoadPicture(300, 220);
    MoveTo(*m_view, {120.5, 100.75});
    EXPECT_EQ(m_view->Readout(), QStringLiteral("120, 100"));
    ScriptedPrompts prompts;
    MoveTo(*m_view, {120.5, 100.75});
    EXPECT_EQ(m_view->Readout(), QStringLiteral("120, 100")) << "the calibration is not complete";
    Calibrate(prompts);
    const struct {
        QPointF at;
        const char *text;
    } cases[] = {
        {{120.5, 100.75}, "120, 100  X 5  Y 50"},
        {{30, 180}, "30, 180  X 0.5  Y 10"},
        {{130, 50}, "130, 50  X 5.5  Y 75"},
        {{305, 50}, ""}, // right of the picture
        {{50, 225}, ""}, // below it
    };
    for (const auto &c : cases) {
        MoveTo(*m_view, c.at);
        EXPECT_EQ(m_view->Readout(), QString::fromLatin1(c.text)) << c.at.x() << "," << c.at.y();
    }
    m_view->ZoomTo(StepOf({2, 1}), {0, 0});
    // Screen pixels (241, 201) at 2x: the centre of the lower right quarter of pixel (120, 100).
    MoveTo(*m_view, {241.5, 201});
    EXPECT_EQ(m_view->Readout(), QStringLiteral("120, 100  X 5.0125  Y 49.875"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_view.get(), &leave);
    EXPECT_EQ(m_view->Readout(), QString());
}

// Origin (20, 200), X limit (220, 180) = 10, Y limit (60, 0) = 100: the axes are not at right
// angles. Lines of constant X run from (20 + 20k, 200 - 2k) along the Y axis (40, -200), lines
// of constant Y from (20 + 4j, 200 - 20j) along the X axis (200, -20).
TEST_F(ViewZoom, AxisGridLinesOnAShearedFrame)
{
    const QRgb grid = qRgb(GetRValue(kAxisGridColor), GetGValue(kAxisGridColor), GetBValue(kAxisGridColor));
    LoadPicture(300, 220);
    ScriptedPrompts prompts;
    prompts.QueueDialogAction(Answer(QStringLiteral("Origin X and Y"), {{102, "0"}, {103, "0"}}));
    prompts.QueueDialogAction(Answer(QStringLiteral("X Axis Limit"), {{104, "10"}}));
    prompts.QueueDialogAction(Answer(QStringLiteral("Y Axis Limit"), {{105, "100"}}));
    prompts.QueueDialogAction(Answer(QStringLiteral("Plot Axes Settings"), {}));
    RightClick({20, 200});
    RightClick({220, 180});
    RightClick({60, 0});
    ASSERT_EQ(m_view->Step().GetStage(), CalibrationStep::Calibrated);
    auto count = [&](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == grid;
        return n;
    };
    QApplication::processEvents();
    EXPECT_EQ(count(Grab()), 0) << "off until asked for";

    m_view->SendCommand(ID_VIEW_AXIS_GRID);
    QApplication::processEvents();
    const QImage image = Grab();
    // A grid pixel within one pixel across the line of the expected point.
    auto near = [&](QPoint p, QPoint across) {
        for (int d = -1; d <= 1; ++d)
            if (image.pixel(p + d * across) == grid)
                return true;
        return false;
    };
    const struct {
        const char *line;
        QPoint on;
        QPoint across;
    } points[] = {
        {"X = 5, a quarter up", {130, 140}, {1, 0}},   {"X = 5, three quarters up", {150, 40}, {1, 0}},
        {"X = 8, halfway", {200, 84}, {1, 0}},         {"X = 0, halfway", {40, 100}, {1, 0}},
        {"Y = 50, a quarter along", {90, 95}, {0, 1}}, {"Y = 50, three quarters along", {190, 85}, {0, 1}},
        {"Y = 20, halfway", {128, 150}, {0, 1}},
    };
    for (const auto &p : points)
        EXPECT_TRUE(near(p.on, p.across)) << p.line << " at " << p.on.x() << "," << p.on.y();
    // Between two lines of constant X (5 and 6) and of constant Y (20 and 30): nothing.
    EXPECT_NE(image.pixel(140, 140), grid);
    EXPECT_NE(image.pixel(125, 140), grid);
    // Under the marks: the origin's red lines stay red where the grid crosses them.
    EXPECT_EQ(image.pixel(20 + 3, 200), kRed);
    EXPECT_EQ(image.pixel(20, 200 - 3), kRed);

    m_view->SendCommand(ID_VIEW_AXIS_GRID);
    QApplication::processEvents();
    EXPECT_EQ(count(Grab()), 0) << "off again";
}

// The pointer stays where it is while the keys scroll or zoom the picture under it: the readout
// and the magnifier show the pixel now under it, not the one it was over before.
TEST_F(ViewZoom, ReadoutFollowsThePictureUnderAStillPointer)
{
    LoadPicture(1000, 800);
    m_view->setFocus();
    m_view->SendCommand(ID_VIEW_MAGNIFIER);
    const QPointF pointer(101.5, 77.25);
    MoveTo(*m_view, pointer);
    ASSERT_EQ(m_view->Readout(), QStringLiteral("101, 77"));
    auto key = [this](Qt::Key k) { return [this, k] { QTest::keyClick(m_view.get(), k); }; };
    auto command = [this](UINT id) { return [this, id] { m_view->SendCommand(id); }; };
    const struct {
        const char *what;
        std::function<void()> act;
    } steps[] = {
        {"Down", key(Qt::Key_Down)},
        {"Page Down", key(Qt::Key_PageDown)},
        {"Right", key(Qt::Key_Right)},
        {"End", key(Qt::Key_End)},
        {"Home", key(Qt::Key_Home)},
        {"Zoom In", command(ID_VIEW_ZOOM_IN)},
        {"Zoom Out", command(ID_VIEW_ZOOM_OUT)},
    };
    for (const auto &step : steps) {
        const QString before = m_view->Readout();
        step.act();
        const PixelPoint p = m_view->PictureAt(pointer);
        const QString now = QStringLiteral("%1, %2").arg(p.x).arg(p.y);
        ASSERT_NE(now, before) << step.what;
        // A scroll's readout follows once the scrolling pauses.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_view->Readout() == now; }, 2000))
            << step.what << ": " << m_view->Readout().toStdString();
        ASSERT_NE(m_view->Magnifier(), nullptr);
        EXPECT_EQ(m_view->Magnifier()->Pixel(), p) << step.what;
    }
}

// The view scrolls itself by the keys while it has the focus: line and page steps (a tenth of
// the picture and a tenth of that), the edges and the corners.
TEST_F(ViewZoom, KeysScrollTheView)
{
    LoadPicture(1000, 800);
    const int maxX = m_view->HorizontalBar()->maximum();
    const int maxY = m_view->VerticalBar()->maximum();
    ASSERT_GT(maxX, 0);
    ASSERT_GT(maxY, 0);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint from, to;
    } cases[] = {
        {Qt::Key_PageDown, Qt::NoModifier, {0, 0}, {0, 80}},
        {Qt::Key_PageUp, Qt::NoModifier, {0, 200}, {0, 120}},
        {Qt::Key_PageUp, Qt::NoModifier, {0, 30}, {0, 0}},
        {Qt::Key_Down, Qt::NoModifier, {0, 0}, {0, 8}},
        {Qt::Key_Up, Qt::NoModifier, {0, 100}, {0, 92}},
        {Qt::Key_Right, Qt::NoModifier, {0, 0}, {10, 0}},
        {Qt::Key_Left, Qt::NoModifier, {50, 0}, {40, 0}},
        {Qt::Key_End, Qt::NoModifier, {50, 60}, {maxX, 60}},
        {Qt::Key_Home, Qt::NoModifier, {50, 60}, {0, 60}},
        {Qt::Key_End, Qt::ControlModifier, {50, 60}, {maxX, maxY}},
        {Qt::Key_Home, Qt::ControlModifier, {50, 60}, {0, 0}},
    };
    m_view->setFocus();
    for (const auto &c : cases) {
        m_view->ScrollToPosition(c.from);
        QTest::keyClick(m_view.get(), c.key, c.modifiers);
        EXPECT_EQ(m_view->GetScrollPosition(), c.to) << QKeySequence(c.key | c.modifiers).toString().toStdString();
    }
}

// Zoomed in, a tenth of the picture is many screens high: a page key moves one screen at most,
// as the scroll bar's own page step does, so paging passes over no part of the picture.
TEST_F(ViewZoom, PageKeysMoveNoMoreThanTheViewShows)
{
    LoadPicture(1000, 800);
    m_view->ZoomTo(StepOf({16, 1}), {0, 0});
    const int shown = m_view->ClientRect().height();
    ASSERT_GT(m_view->GetPageSize().height(), shown);
    m_view->setFocus();
    const struct {
        Qt::Key key;
        int from, to;
    } cases[] = {
        {Qt::Key_PageDown, 0, shown},
        {Qt::Key_PageDown, 5000, 5000 + shown},
        {Qt::Key_PageUp, 5000, 5000 - shown},
    };
    for (const auto &c : cases) {
        m_view->ScrollToPosition({0, c.from});
        QTest::keyClick(m_view.get(), c.key);
        EXPECT_EQ(m_view->GetScrollPosition(), QPoint(0, c.to)) << QKeySequence(c.key).toString().toStdString();
    }
}

TEST_F(ViewZoom, MagnifierFollowsThePointerWhileOn)
{
    LoadPicture(300, 220);
    MoveTo(*m_view, {120, 100});
    EXPECT_EQ(m_view->Magnifier(), nullptr) << "off until asked for";
    CCmdUI ui(ID_VIEW_MAGNIFIER);
    m_view->OnCmdMsg(ID_VIEW_MAGNIFIER, &ui);
    EXPECT_EQ(ui.m_nCheck, 0);
    m_view->SendCommand(ID_VIEW_MAGNIFIER);
    m_view->OnCmdMsg(ID_VIEW_MAGNIFIER, &ui);
    EXPECT_EQ(ui.m_nCheck, 1);
    MoveTo(*m_view, {120.5, 100.5});
    CMagnifierWnd *magnifier = m_view->Magnifier();
    ASSERT_NE(magnifier, nullptr);
    EXPECT_TRUE(magnifier->isVisible());
    EXPECT_EQ(magnifier->Pixel(), (PixelPoint{120, 100}));
    EXPECT_FALSE(magnifier->isActiveWindow());
    MoveTo(*m_view, {310, 100}); // off the picture
    EXPECT_FALSE(magnifier->isVisible());
    MoveTo(*m_view, {10, 20});
    EXPECT_TRUE(magnifier->isVisible());
    EXPECT_EQ(magnifier->Pixel(), (PixelPoint{10, 20}));
    m_view->SendCommand(ID_VIEW_MAGNIFIER);
    EXPECT_FALSE(magnifier->isVisible());
    MoveTo(*m_view, {30, 40});
    EXPECT_FALSE(magnifier->isVisible());
}

// At 8x every screen pixel is an eighth of a picture pixel: the reference points and the data
// point keep the fraction of the screen pixel's centre, their marks the whole pixel, and the
// readout and the magnifier show the values of the position under the pointer.
TEST_F(ViewZoom, ZoomedClicksKeepTheirFractionsThroughTheCalibration)
{
    LoadPicture(300, 220);
    m_view->ZoomTo(StepOf({8, 1}), {0, 0});
    ASSERT_EQ(m_view->GetScrollPosition(), QPoint(0, 0));
    m_view->SendCommand(ID_VIEW_MAGNIFIER);
    MoveTo(*m_view, {150, 90});
    ASSERT_NE(m_view->Magnifier(), nullptr);
    EXPECT_EQ(m_view->Magnifier()->Text(), QStringLiteral("18, 11")) << "pixels until calibrated";
    ScriptedPrompts prompts;
    prompts.QueueDialogAction(Answer(QStringLiteral("Origin X and Y"), {{102, "0"}, {103, "0"}}));
    prompts.QueueDialogAction(Answer(QStringLiteral("X Axis Limit"), {{104, "10"}}));
    prompts.QueueDialogAction(Answer(QStringLiteral("Y Axis Limit"), {{105, "100"}}));
    prompts.QueueDialogAction([](CDialog &d) { Press(d, IDOK); });
    RightClickAt({17, 161});  // pixel (2, 20), eighth 1 of 0..7 each way
    RightClickAt({246, 161}); // pixel (30, 20), eighth 6
    RightClickAt({17, 15});   // pixel (2, 1), eighth 7
    const AxisCalibration &cal = m_doc.m_calibration;
    EXPECT_EQ(cal.originPixel, (PixelPoint{2, 20}));
    EXPECT_EQ(cal.OriginPosition(), (PixelPointF{1.6875, 19.6875}));
    EXPECT_EQ(cal.xLimitPixel, (PixelPoint{30, 20}));
    EXPECT_EQ(cal.XLimitPosition(), (PixelPointF{30.3125, 19.6875}));
    EXPECT_EQ(cal.yLimitPixel, (PixelPoint{2, 1}));
    EXPECT_EQ(cal.YLimitPosition(), (PixelPointF{1.6875, 1.4375}));

    RightClickAt({150, 90}); // (18.3125, 10.8125)
    ASSERT_EQ(m_doc.m_points.XValues().size(), 1u);
    EXPECT_EQ(m_doc.m_points.PixelPoints().back(), (PixelPoint{18, 11}));
    ASSERT_EQ(m_doc.m_points.ClickedPoints().size(), 1u);
    EXPECT_EQ(m_doc.m_points.ClickedPoints().back(), (PixelPointF{18.3125, 10.8125}));
    EXPECT_NEAR(m_doc.m_points.XValues().back(), 16.625 / 28.625 * 10, 1e-12);
    EXPECT_NEAR(m_doc.m_points.YValues().back(), 8.875 / 18.25 * 100, 1e-12);
    MoveTo(*m_view, {150, 90});
    EXPECT_EQ(m_view->Readout(), QStringLiteral("18, 11  X 5.80786  Y 48.6301"));
    EXPECT_EQ(m_view->Magnifier()->Text(), QStringLiteral("X 5.80786  Y 48.6301"));
    EXPECT_EQ(m_view->Magnifier()->Pixel(), (PixelPoint{18, 11}));
}

} // namespace
