// Scrolling moves what is on the screen and paints only the strip it uncovers; the content size
// and position of a zoom change take effect together.
#include "framework/DC.h"
#include "framework/FlatScrollBarStyle.h"
#include "framework/ScrollView.h"

#include <QBackingStore>
#include <QImage>
#include <QKeySequence>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A colour for every document pixel, so a moved pixel shows where it came from.
QRgb Pattern(int x, int y) { return qRgb(x % 251, y % 241, (x / 251 + 7 * (y / 241)) % 256); }

// Paints the pattern of the area it is asked for and keeps what the window shows afterwards.
struct PatternView : CScrollView {
    QRegion painted; // in document coordinates, since the last Reset
    QImage window;
    QPoint windowOffset; // where the view lies in the window's image

    // Opaque either way: by filling its background, or by painting every pixel it is asked for
    // (Qt::WA_OpaquePaintEvent), as the digitizing view does.
    explicit PatternView(bool paintsOpaquely = false)
    {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::white);
        setPalette(colours);
        if (paintsOpaquely)
            setAttribute(Qt::WA_OpaquePaintEvent);
        else
            setAutoFillBackground(true);
    }
    void Reset() { painted = QRegion(); }
    void OnDraw(CDC *pDC) override
    {
        const QRect box = pDC->GetClipBox();
        painted += box;
        QImage block(box.size(), QImage::Format_RGB32);
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                block.setPixel(x, y, Pattern(box.left() + x, box.top() + y));
        pDC->GetPainter()->drawImage(box.topLeft(), block);
        QPaintDevice *device = pDC->GetPainter()->paintEngine()->paintDevice();
        if (device->devType() == QInternal::Image) {
            window = static_cast<QImage *>(device)->copy();
            windowOffset = mapTo(QWidget::window(), QPoint(0, 0));
        }
    }
    // The client area as the window shows it matches the pattern at the scroll position.
    int WrongPixels() const
    {
        const QPoint scroll = GetScrollPosition();
        const QRect client = ClientRect();
        int wrong = 0;
        for (int y = 0; y < client.height(); ++y)
            for (int x = 0; x < client.width(); ++x)
                wrong += window.pixel(windowOffset + QPoint(x, y)) != Pattern(scroll.x() + x, scroll.y() + y);
        return wrong;
    }
};

struct Fixture {
    PatternView view;
    explicit Fixture(bool paintsOpaquely = false) : view(paintsOpaquely)
    {
        view.resize(300, 200);
        view.SetScrollSizes(MM_TEXT, QSize(2000, 1500));
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
    }
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

TEST(FrameworkScrollView, ScrollingPaintsOnlyTheUncoveredStrip)
{
    struct Case {
        QPoint delta;
        QRect strip; // in screen coordinates of the client area
    };
    Fixture f;
    const QRect client = f.view.ClientRect();
    const Case cases[] = {
        {{0, 15}, QRect(0, client.height() - 15, client.width(), 15)},
        {{0, -7}, QRect(0, 0, client.width(), 7)},
        {{20, 0}, QRect(client.width() - 20, 0, 20, client.height())},
        {{-3, 0}, QRect(0, 0, 3, client.height())},
    };
    f.view.ScrollToPosition({400, 300});
    f.Settle();
    for (const Case &c : cases) {
        f.view.Reset();
        const QPoint before = f.view.GetScrollPosition();
        f.view.ScrollBy(c.delta);
        f.Settle();
        ASSERT_EQ(f.view.GetScrollPosition(), before + c.delta);
        EXPECT_EQ(f.view.painted, QRegion(c.strip.translated(f.view.GetScrollPosition())))
            << "scrolled by " << c.delta.x() << "," << c.delta.y() << ": painted " << f.view.painted.boundingRect().x()
            << "," << f.view.painted.boundingRect().y() << " " << f.view.painted.boundingRect().width() << "x"
            << f.view.painted.boundingRect().height();
        EXPECT_EQ(f.view.WrongPixels(), 0) << "scrolled by " << c.delta.x() << "," << c.delta.y();
    }
}

TEST(FrameworkScrollView, AWheelClickMovesThePixelsToo)
{
    Fixture f;
    f.Settle();
    f.view.Reset();
    QWheelEvent wheel(QPointF(50, 50), f.view.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&f.view, &wheel);
    f.Settle();
    const int step = 3 * f.view.GetLineSize().height();
    EXPECT_EQ(f.view.GetScrollPosition(), QPoint(0, step));
    EXPECT_EQ(f.view.painted.boundingRect().height(), step);
    EXPECT_EQ(f.view.WrongPixels(), 0);
}

// Any scrolling view scrolls with the keys: a line with the arrows, the bar's page with Page Up
// and Page Down, to the left or right edge with Home and End, with Ctrl to a corner.
TEST(FrameworkScrollView, KeysScrollByLinePageAndToTheEdges)
{
    Fixture f;
    const QPoint start(500, 400);
    const QSize line = f.view.GetLineSize();
    const int page = f.view.VerticalBar()->pageStep();
    const int right = f.view.HorizontalBar()->maximum();
    const int bottom = f.view.VerticalBar()->maximum();
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QPoint to;
    } cases[] = {
        {Qt::Key_Left, Qt::NoModifier, start - QPoint(line.width(), 0)},
        {Qt::Key_Right, Qt::NoModifier, start + QPoint(line.width(), 0)},
        {Qt::Key_Up, Qt::NoModifier, start - QPoint(0, line.height())},
        {Qt::Key_Down, Qt::NoModifier, start + QPoint(0, line.height())},
        {Qt::Key_PageUp, Qt::NoModifier, start - QPoint(0, page)},
        {Qt::Key_PageDown, Qt::NoModifier, start + QPoint(0, page)},
        {Qt::Key_Home, Qt::NoModifier, QPoint(0, start.y())},
        {Qt::Key_End, Qt::NoModifier, QPoint(right, start.y())},
        {Qt::Key_Home, Qt::ControlModifier, QPoint(0, 0)},
        {Qt::Key_End, Qt::ControlModifier, QPoint(right, bottom)},
        {Qt::Key_A, Qt::NoModifier, start},
    };
    ASSERT_GT(line.width(), 0);
    ASSERT_GT(page, line.height());
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        f.view.ScrollToPosition(start);
        ASSERT_EQ(f.view.GetScrollPosition(), start);
        QTest::keyClick(&f.view, Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(f.view.GetScrollPosition(), c.to);
    }
}

// A touchpad turns the wheel in small deltas: eight of an eighth of a click scroll as one click,
// fewer wait for the rest.
TEST(FrameworkScrollView, TouchpadDeltasAddUpToWheelClicks)
{
    Fixture f;
    f.Settle();
    const int step = 3 * f.view.GetLineSize().height();
    for (int i = 1; i <= 16; ++i) {
        QWheelEvent wheel(QPointF(50, 50), f.view.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -15), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&f.view, &wheel);
        EXPECT_EQ(f.view.GetScrollPosition(), QPoint(0, step * (i / 8))) << i << " deltas";
    }
}

TEST(FrameworkScrollView, AViewThatPaintsOpaquelyGetsTheMoveAndTheBarsCornerFilled)
{
    Fixture f(true);
    ASSERT_FALSE(f.view.autoFillBackground());
    const QRect client = f.view.ClientRect();
    ASSERT_FALSE(f.view.HorizontalBar()->isHidden());
    ASSERT_FALSE(f.view.VerticalBar()->isHidden());
    // The corner between the bars belongs to no bar and to no client area: nothing else paints it.
    const QPoint corner(client.width() + 2, client.height() + 2);
    QPaintDevice *device = f.view.backingStore()->paintDevice();
    ASSERT_EQ(device->devType(), QInternal::Image);
    static_cast<QImage *>(device)->fill(qRgb(255, 0, 255));
    f.view.update();
    f.Settle();
    EXPECT_EQ(f.view.window.pixel(f.view.windowOffset + corner), qRgb(255, 255, 255));

    f.view.Reset();
    f.view.ScrollBy({0, 15});
    f.Settle();
    EXPECT_EQ(f.view.painted, QRegion(QRect(0, client.height() - 15, client.width(), 15).translated(0, 15)));
    EXPECT_EQ(f.view.WrongPixels(), 0);
}

TEST(FrameworkScrollView, ContentSizeAndPositionChangeTogether)
{
    Fixture f;
    f.view.ScrollToPosition({100, 100});
    f.Settle();
    f.view.Reset();
    // A zoom by 2 around the middle of the view: total and position in one step.
    f.view.SetContentSize(QSize(4000, 3000), QPoint(350, 300));
    EXPECT_EQ(f.view.GetScrollPosition(), QPoint(350, 300));
    EXPECT_EQ(f.view.GetTotalSize(), QSize(4000, 3000));
    EXPECT_EQ(f.view.GetLineSize(), QSize(40, 30));
    EXPECT_EQ(f.view.HorizontalBar()->maximum(), 4000 - f.view.ClientRect().width());
    f.Settle();
    EXPECT_EQ(f.view.painted, QRegion(f.view.ClientRect().translated(350, 300)));
    EXPECT_EQ(f.view.WrongPixels(), 0);
    // A position past the end is kept inside the range; a content that fits scrolls nowhere.
    f.view.SetContentSize(QSize(4000, 3000), QPoint(9999, -5));
    EXPECT_EQ(f.view.GetScrollPosition(), QPoint(4000 - f.view.ClientRect().width(), 0));
    f.view.SetContentSize(QSize(250, 100), QPoint(40, 40));
    EXPECT_EQ(f.view.GetScrollPosition(), QPoint(0, 0));
    EXPECT_TRUE(f.view.HorizontalBar()->isHidden());
    f.Settle();
    EXPECT_EQ(f.view.WrongPixels(), 0);
}

// Plain rectangles in the palette's colours, at the places and sizes the desktop style gives.
TEST(FrameworkScrollView, BarsAreDrawnFlatWithTheDesktopStylesGeometry)
{
    FlatScrollBarStyle style(nullptr);
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(&style);
    bar.setRange(0, 900);
    bar.setPageStep(100);
    bar.setValue(300);
    bar.resize(bar.sizeHint().width(), 400);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar),
              QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar));
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 900;
    option.pageStep = 100;
    option.sliderPosition = option.sliderValue = 300;
    option.subControls = QStyle::SC_All;
    const QRect thumb = style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    const QRect groove = style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar);
    EXPECT_EQ(thumb,
              QApplication::style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar));
    ASSERT_GT(thumb.height(), 4);
    const QImage shot = bar.grab().toImage();
    const QPalette &pal = bar.palette();
    EXPECT_EQ(shot.pixel(thumb.center()), pal.color(QPalette::Button).rgb());
    EXPECT_EQ(shot.pixel(thumb.left(), thumb.center().y()), pal.color(QPalette::Dark).rgb());
    const QPoint below(groove.center().x(), thumb.bottom() + 3);
    ASSERT_TRUE(groove.contains(below));
    EXPECT_EQ(shot.pixel(below), pal.color(QPalette::Midlight).rgb());
    // Clicking below the thumb pages down, as on any scroll bar.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_EQ(bar.value(), 400);
}

} // namespace
