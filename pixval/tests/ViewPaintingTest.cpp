// What the view leaves on the screen after painting only what a scroll uncovers is what a fresh
// paint of the whole view shows: the picture, the background around it, the marks and the axis
// grid, at every zoom and with pictures smaller than the window.
#include "ViewTestFixture.h"

#include <QBackingStore>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>

namespace {

using namespace viewtest;
using ViewPainting = ViewTest;

const QRgb kPoison = qRgb(255, 0, 255); // no grey of the pictures, no colour of the view

// An 8-bit grey picture in which neighbouring pixels differ, so a pixel moved to the wrong place
// shows.
PackedDib PatternPicture(int width, int height)
{
    PackedDib dib = ToPackedDib(DibBytes(width, height, 8));
    const int rowBytes = (width + 3) / 4 * 4;
    std::uint8_t *rows = dib.Data() + 40 + 256 * 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[std::size_t(height - 1 - y) * std::size_t(rowBytes) + std::size_t(x)] =
                std::uint8_t(x * 5 + y * 3 + (x / 16) * (y / 16));
    return dib;
}

struct Case {
    const char *name;
    QSize picture; // empty: no picture at all
    Zoom zoom;
    bool marks; // calibrated, a data point, the axis grid on
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class ViewPaintingCases : public ViewPainting, public ::testing::WithParamInterface<Case> {
protected:
    // The pixels of the view's window as they stand after the last paint.
    QImage &Screen()
    {
        QPaintDevice *device = m_view->backingStore()->paintDevice();
        EXPECT_EQ(device->devType(), QInternal::Image);
        return *static_cast<QImage *>(device);
    }

    void Poison(const QRect &area)
    {
        QPainter painter(&Screen());
        painter.fillRect(area, QColor(kPoison));
    }

    // The window's pixels against a fresh paint of the whole view; the background where the
    // picture does not reach.
    void ExpectAsFreshlyPainted(const char *when)
    {
        const QImage shown =
            m_view->screen()->grabWindow(m_view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = Grab();
        ASSERT_EQ(shown.size(), fresh.size()) << when;
        int wrong = 0, poisoned = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x) {
                if (shown.pixel(x, y) == kPoison)
                    ++poisoned;
                if (shown.pixel(x, y) != fresh.pixel(x, y) && wrong++ == 0)
                    first = QPoint(x, y);
            }
        EXPECT_EQ(poisoned, 0) << when;
        EXPECT_EQ(wrong, 0) << when << ", first at " << first.x() << "," << first.y();

        const QRect client = m_view->ClientRect();
        const QPoint scroll = m_view->GetScrollPosition();
        const QRect picture(-scroll, QSize(int(ScreenLength(GetParam().picture.width(), GetParam().zoom)),
                                           int(ScreenLength(GetParam().picture.height(), GetParam().zoom))));
        const QRgb background = m_view->palette().color(QPalette::Window).rgb();
        if (picture.right() + 1 < client.width()) {
            EXPECT_EQ(fresh.pixel(client.width() - 1, client.height() / 2), background) << when;
        }
        if (picture.bottom() + 1 < client.height()) {
            EXPECT_EQ(fresh.pixel(client.width() / 2, client.height() - 1), background) << when;
        }
    }

    // One bar moved by delta, as a wheel click moves it; the strip it uncovers holds poison until
    // the view paints it.
    void ScrollAndCheck(Qt::Orientation along, int delta)
    {
        QScrollBar *bar = along == Qt::Vertical ? m_view->VerticalBar() : m_view->HorizontalBar();
        if (bar->isHidden())
            return;
        ASSERT_GE(bar->maximum() - bar->value(), delta);
        bar->setValue(bar->value() + delta);
        const QRect client = m_view->ClientRect();
        Poison(along == Qt::Vertical ? QRect(0, client.height() - delta, client.width(), delta)
                                     : QRect(client.width() - delta, 0, delta, client.height()));
        QApplication::processEvents();
        ExpectAsFreshlyPainted(along == Qt::Vertical ? "scrolled down" : "scrolled right");
    }
};

TEST_P(ViewPaintingCases, ScrolledViewShowsWhatAFreshPaintShows)
{
    const Case &c = GetParam();
    ScriptedPrompts prompts;
    if (!c.picture.isEmpty()) {
        m_doc.DeleteContents();
        m_doc.m_picture = PatternPicture(c.picture.width(), c.picture.height());
        m_doc.PreparePicture();
        ASSERT_FALSE(m_doc.m_picture.IsEmpty());
        m_doc.UpdateAllViews(nullptr, HINT_PICTURE_ARRIVED);
        m_view->OnInitialUpdate();
    }
    if (c.marks) {
        Calibrate(prompts);
        ASSERT_TRUE(m_doc.AddDataPoint({150, 250})); // below the window until scrolled
        m_view->SendCommand(ID_VIEW_AXIS_GRID);
        ASSERT_TRUE(m_view->AxisGridShown());
    }
    m_view->ZoomTo(StepOf(c.zoom), QPointF(0, 0));
    ASSERT_EQ(m_view->GetZoom(), c.zoom);
    QApplication::processEvents();

    // A whole paint leaves no pixel as it was.
    Poison(m_view->rect());
    m_view->update();
    QApplication::processEvents();
    ExpectAsFreshlyPainted("painted whole");

    ScrollAndCheck(Qt::Vertical, 37);
    ScrollAndCheck(Qt::Horizontal, 23);
    ScrollAndCheck(Qt::Vertical, 1);
}

// Growing the view inside its window paints only the strips it uncovers, unless the larger view
// moves the scroll position, which moves everything it shows: then all of it is painted.
TEST_F(ViewPainting, ResizePaintsOnlyWhatItUncovers)
{
    struct Resize {
        const char *name;
        bool toTheEnd; // scrolled as far as it goes, so the larger view scrolls back
    };
    for (const Resize &c : {Resize{"scrolled to the middle", false}, Resize{"scrolled to the end", true}}) {
        // A view inside a window, as the program's is.
        QWidget window;
        window.resize(640, 480);
        CPixvalDoc doc;
        auto *view = new CPixvalView;
        view->setParent(&window);
        view->setGeometry(0, 0, 320, 240);
        doc.AddView(view);
        window.show();
        doc.m_picture = PatternPicture(1000, 800);
        doc.PreparePicture();
        doc.UpdateAllViews(nullptr, HINT_PICTURE_ARRIVED);
        view->OnInitialUpdate();
        view->ScrollToPosition(c.toTheEnd ? QPoint(100000, 100000) : QPoint(300, 200));
        // The windows settle first: a change of the active window repaints the whole view.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QApplication::processEvents();
        const QPoint before = view->GetScrollPosition();
        const QRect oldClient = view->ClientRect();

        auto &screen = *static_cast<QImage *>(window.backingStore()->paintDevice());
        {
            QPainter painter(&screen);
            painter.fillRect(view->geometry(), QColor(kPoison));
        }
        view->resize(400, 300);
        QApplication::processEvents();
        ASSERT_EQ(view->GetScrollPosition() != before, c.toTheEnd) << c.name;

        const QImage fresh = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shown = screen.copy(view->geometry()).convertToFormat(QImage::Format_RGB32);
        const QRect client = view->ClientRect();
        int repainted = 0, wrong = 0;
        for (int y = 0; y < client.height(); ++y)
            for (int x = 0; x < client.width(); ++x) {
                const bool poisoned = shown.pixel(x, y) == kPoison;
                if (oldClient.contains(x, y) && !c.toTheEnd) {
                    repainted += poisoned ? 0 : 1;
                } else if (shown.pixel(x, y) != fresh.pixel(x, y)) {
                    ++wrong;
                }
            }
        EXPECT_EQ(repainted, 0) << c.name << ": pixels the view showed before were painted again";
        EXPECT_EQ(wrong, 0) << c.name << ": pixels unlike a fresh paint";
        doc.RemoveView(view);
    }
}

INSTANTIATE_TEST_SUITE_P(ZoomsAndSizes, ViewPaintingCases,
                         ::testing::Values(Case{"ActualSize", {1000, 800}, {1, 1}, true},
                                           Case{"Twice", {1000, 800}, {2, 1}, true},
                                           Case{"Half", {1000, 800}, {1, 2}, true},
                                           Case{"NarrowerThanTheWindow", {200, 1000}, {1, 1}, false},
                                           Case{"LowerThanTheWindow", {1000, 150}, {1, 1}, false},
                                           Case{"SmallerThanTheWindow", {100, 80}, {1, 1}, false},
                                           Case{"SmallerThanTheWindowAtTwice", {100, 80}, {2, 1}, false},
                                           Case{"NoPicture", QSize(0, 0), {1, 1}, false}),
                         [](const ::testing::TestParamInfo<Case> &p) { return std::string(p.param.name); });

} // namespace
