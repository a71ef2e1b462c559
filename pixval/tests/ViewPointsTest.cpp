// Remove Last Point and Delete Point on the calibrated picture.
#include "ViewTestFixture.h"

#include "framework/DC.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace viewtest;

// Collects the areas the view paints.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
    QRegion painted;
};

class ViewPointsTest : public ViewTest {
protected:
    // Calibrated (x = (px - 20) / 20, y = (200 - py) / 2), then points clicked at
    // `at` in order.
    void Digitize(std::vector<QPoint> at)
    {
        LoadPicture(300, 220);
        Calibrate(m_prompts);
        for (QPoint p : at)
            RightClick(p);
        ASSERT_EQ(m_doc.m_points.XValues().size(), at.size());
        m_doc.SetModifiedFlag(false);
        QApplication::processEvents();
    }

    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        ui.DoUpdate(m_view.get(), true);
        return ui.m_bEnabled;
    }

    void PointerAt(QPoint at) { QTest::mouseMove(m_view.get(), at); }

    std::vector<PixelPoint> Positions() const
    {
        std::vector<PixelPoint> out;
        for (const auto &p : m_doc.m_points.PixelPoints())
            out.push_back(p.value_or(PixelPoint{-1, -1}));
        return out;
    }

    ScriptedPrompts m_prompts;
};

TEST_F(ViewPointsTest, RemoveLastPointTakesTheNewestAndRepaintsOnlyItsMark)
{
    LoadPicture(300, 220);
    EXPECT_FALSE(Enabled(ID_EDIT_REMOVE_LAST_POINT)) << "no points";
    Digitize({{60, 100}, {200, 50}, {120, 150}});
    EXPECT_TRUE(Enabled(ID_EDIT_REMOVE_LAST_POINT));
    ASSERT_EQ(Grab().pixel(120 + 5, 150), kBlue);

    PaintRecorder recorder(m_view.get());
    m_view->SendCommand(ID_EDIT_REMOVE_LAST_POINT);
    QApplication::processEvents();
    EXPECT_EQ(Positions(), (std::vector<PixelPoint>{{60, 100}, {200, 50}}));
    EXPECT_EQ(m_doc.m_points.XValues().size(), 2u);
    EXPECT_EQ(m_doc.m_points.YValues().size(), 2u);
    EXPECT_DOUBLE_EQ(m_doc.m_points.XValues()[1], 9);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(recorder.painted, QRegion(CPixvalView::DataMarkBounds({120, 150})));
    EXPECT_NE(Grab().pixel(120 + 5, 150), kBlue);
    EXPECT_EQ(Grab().pixel(200 + 5, 50), kBlue);

    // The last one gone leaves nothing to save, as after Edit Data.
    m_view->SendCommand(ID_EDIT_REMOVE_LAST_POINT);
    m_view->SendCommand(ID_EDIT_REMOVE_LAST_POINT);
    EXPECT_TRUE(m_doc.m_points.XValues().empty());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(Enabled(ID_EDIT_REMOVE_LAST_POINT));
    m_view->SendCommand(ID_EDIT_REMOVE_LAST_POINT);
    EXPECT_TRUE(m_doc.m_points.PixelPoints().empty());
}

TEST_F(ViewPointsTest, DeletePointTakesTheMarkNearestThePointerWithinEightPixels)
{
    Digitize({{60, 100}, {200, 50}, {120, 150}, {70, 100}});
    // In order: each row sees the lists the rows before it left.
    const struct {
        QPoint pointer;
        bool deletes;
        std::vector<PixelPoint> after;
    } steps[] = {
        {{209, 50}, false, {{60, 100}, {200, 50}, {120, 150}, {70, 100}}}, // nine pixels off
        {{202, 56}, true, {{60, 100}, {120, 150}, {70, 100}}},             // 2² + 6² = 40: within
        {{64, 100}, true, {{120, 150}, {70, 100}}},                        // 4 from the first, 6 from the last
        {{67, 100}, true, {{120, 150}}},
        {{120, 141}, false, {{120, 150}}},
    };
    for (const auto &c : steps) {
        SCOPED_TRACE(testing::Message() << c.pointer.x() << ", " << c.pointer.y());
        PointerAt(c.pointer);
        EXPECT_EQ(Enabled(ID_EDIT_DELETE_POINT), c.deletes);
        m_doc.SetModifiedFlag(false);
        m_view->SendCommand(ID_EDIT_DELETE_POINT);
        EXPECT_EQ(m_doc.IsModified(), c.deletes);
        EXPECT_EQ(Positions(), c.after);
        EXPECT_EQ(m_doc.m_points.XValues().size(), c.after.size());
        EXPECT_EQ(m_doc.m_points.YValues().size(), c.after.size());
    }
    // The values went with their positions: (120, 150) is x = 5, y = 25.
    EXPECT_DOUBLE_EQ(m_doc.m_points.XValues()[0], 5);
    EXPECT_DOUBLE_EQ(m_doc.m_points.YValues()[0], 25);
}

TEST_F(ViewPointsTest, DeletePointNeedsThePointerOverTheView)
{
    Digitize({{60, 100}});
    PointerAt({60, 100});
    EXPECT_TRUE(Enabled(ID_EDIT_DELETE_POINT));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_view.get(), &leave);
    EXPECT_FALSE(Enabled(ID_EDIT_DELETE_POINT));
    m_view->SendCommand(ID_EDIT_DELETE_POINT);
    EXPECT_EQ(m_doc.m_points.XValues().size(), 1u);
}

// At 2x the mark of picture pixel p is centred on screen pixel 2p + 1, and eight screen pixels
// are four picture pixels; scrolled, the pointer's place on the picture counts.
TEST_F(ViewPointsTest, DeletePointMeasuresInScreenPixelsAtTheZoomAndScroll)
{
    Digitize({{60, 100}, {200, 50}});
    m_view->ZoomTo(StepOf({2, 1}), QPointF(0, 0));
    m_view->ScrollToPosition(QPoint(300, 0));
    QApplication::processEvents();
    const QPoint scroll = m_view->GetScrollPosition();
    ASSERT_GT(scroll.x(), 0);
    const QPoint mark(2 * 200 + 1 - scroll.x(), 2 * 50 + 1 - scroll.y());
    PointerAt(mark + QPoint(9, 0));
    EXPECT_FALSE(Enabled(ID_EDIT_DELETE_POINT));
    PointerAt(mark + QPoint(8, 0));
    ASSERT_TRUE(Enabled(ID_EDIT_DELETE_POINT));
    PaintRecorder recorder(m_view.get());
    m_view->SendCommand(ID_EDIT_DELETE_POINT);
    QApplication::processEvents();
    EXPECT_EQ(Positions(), (std::vector<PixelPoint>{{60, 100}}));
    EXPECT_EQ(recorder.painted, QRegion(CPixvalView::DataMarkBounds(mark)));
}

// The area repainted when a mark comes or goes holds every pixel the mark draws: the data cross
// fills its bounds' middle row and column to the edges, the reference cross stops one short of
// the right and bottom edges, as a line stops short of its end.
TEST(MarkBoundsTest, HoldEveryPixelTheMarkDraws)
{
    struct Mark {
        const char *name;
        void (*draw)(CDC *, QPoint);
        QRect (*bounds)(QPoint);
        QMargins shortOfBounds;
    };
    const QPoint centre(20, 20);
    for (const Mark &m :
         {Mark{"reference", CPixvalView::DrawReferenceMarker, CPixvalView::ReferenceMarkBounds, QMargins(0, 0, 1, 1)},
          Mark{"data", CPixvalView::DrawDataMarker, CPixvalView::DataMarkBounds, QMargins()}}) {
        QImage image(41, 41, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            CDC dc(&painter);
            m.draw(&dc, centre);
        }
        QRect drawn;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    drawn |= QRect(x, y, 1, 1);
        EXPECT_EQ(drawn, m.bounds(centre) - m.shortOfBounds) << m.name;
    }
}

} // namespace
