#include "MagnifierWnd.h"
#include "ViewTestFixture.h"

#include "framework/WinApp.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace viewtest;
using SnapToMarkerView = ViewTest;

void MoveTo(CPixvalView &view, QPointF at)
{
    QMouseEvent event(QEvent::MouseMove, at.toPoint(), at, view.mapToGlobal(at).toPoint(), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

bool Checked(CPixvalView &view)
{
    CCmdUI ui(ID_VIEW_SNAP_TO_MARKER);
    EXPECT_TRUE(view.OnCmdMsg(ID_VIEW_SNAP_TO_MARKER, &ui));
    return ui.m_nCheck == 1;
}

// A white 24-bit picture of 300 x 220 with black discs of radius 4 centred on (60.5, 45.5)
// and, for the reference points, on (20, 200) and (220, 200) with radius 3.
PackedDib MarkedPicture()
{
    QByteArray bytes = DibBytes(300, 220, 24);
    auto *rows = reinterpret_cast<std::uint8_t *>(bytes.data()) + 40;
    const int rowBytes = ((300 * 24 + 31) / 32) * 4;
    auto disc = [&](double cx, double cy, double r) {
        for (int y = 0; y < 220; ++y)
            for (int x = 0; x < 300; ++x)
                if (std::hypot(x - cx, y - cy) <= r)
                    std::memset(rows + std::size_t(219 - y) * rowBytes + 3 * x, 0, 3);
    };
    disc(60.5, 45.5, 4);
    disc(20, 200, 3);
    disc(220, 200, 3);
    return ToPackedDib(bytes);
}

// Snap on: a data click within 3 screen pixels of the marker records its centre; farther away,
// or with Snap off, the click. Reference clicks on markers keep the pixel clicked.
TEST_F(SnapToMarkerView, DataClicksOnAMarkerTakeItsCentre)
{
    m_doc.DeleteContents();
    m_doc.m_picture = MarkedPicture();
    m_doc.PreparePicture();
    m_doc.UpdateAllViews(nullptr, HINT_PICTURE_ARRIVED);
    m_view->OnInitialUpdate();
    EXPECT_FALSE(Checked(*m_view)) << "off until asked for";
    m_view->SendCommand(ID_VIEW_SNAP_TO_MARKER);
    EXPECT_TRUE(Checked(*m_view));
    ScriptedPrompts prompts;
    prompts.QueueDialogAction(Answer(QStringLiteral("Origin X and Y"), {{102, "0"}, {103, "0"}}));
    prompts.QueueDialogAction(Answer(QStringLiteral("X Axis Limit"), {{104, "10"}}));
    prompts.QueueDialogAction(Answer(QStringLiteral("Y Axis Limit"), {{105, "100"}}));
    prompts.QueueDialogAction([](CDialog &d) { Press(d, IDOK); });
    RightClick({21, 201}); // on the markers, a pixel off their centres
    RightClick({221, 199});
    RightClick({20, 0});
    EXPECT_EQ(m_doc.m_calibration.OriginPosition(), (PixelPointF{21, 201}));
    EXPECT_EQ(m_doc.m_calibration.XLimitPosition(), (PixelPointF{221, 199}));

    m_view->SendCommand(ID_VIEW_MAGNIFIER);
    const struct {
        QPointF at;
        bool snaps;
    } cases[] = {
        {{63, 44}, true},      // on the marker's edge
        {{60, 52}, true},      // 2 pixels below it
        {{60.5, 53.2}, false}, // 3.2 pixels below it
        {{120, 120}, false},   // the background
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        MoveTo(*m_view, c.at);
        ASSERT_NE(m_view->Magnifier(), nullptr);
        EXPECT_EQ(m_view->Magnifier()->SnapMark().has_value(), c.snaps);
        m_view->OnRButtonDown(0, c.at);
        ASSERT_FALSE(m_doc.m_points.ClickedPoints().empty());
        const PixelPointF want =
            c.snaps ? PixelPointF{60.5, 45.5} : PixelPointF{std::floor(c.at.x()), std::floor(c.at.y())};
        EXPECT_EQ(m_doc.m_points.ClickedPoints().back(), want);
        EXPECT_EQ(m_doc.m_points.PixelPoints().back(), WholePixel(want));
        // The values of the recorded position, not of the click.
        const GraphValue v = m_doc.m_calibration.PixelToValue(want);
        EXPECT_EQ(m_doc.m_points.XValues().back(), v.x);
        EXPECT_EQ(m_doc.m_points.YValues().back(), v.y);
        if (c.snaps) {
            EXPECT_EQ(*m_view->Magnifier()->SnapMark(), want);
        }
    }
    // At 8x the 3 screen pixels are 3/8 of a picture pixel.
    m_view->ZoomTo(StepOf({8, 1}), {0, 0});
    m_view->ScrollToPosition({400, 300});
    const QPoint scroll = m_view->GetScrollPosition();
    auto screen = [&](double px, double py) { return QPointF(px * 8 - scroll.x(), py * 8 - scroll.y()); };
    const std::size_t before = m_doc.m_points.ClickedPoints().size();
    m_view->OnRButtonDown(0, screen(65.3, 45.5)); // 2.5 screen pixels right of the edge pixel
    m_view->OnRButtonDown(0, screen(65.6, 45.5)); // 4.8 screen pixels
    ASSERT_EQ(m_doc.m_points.ClickedPoints().size(), before + 2);
    EXPECT_EQ(m_doc.m_points.ClickedPoints()[before], (PixelPointF{60.5, 45.5}));
    EXPECT_NE(m_doc.m_points.ClickedPoints()[before + 1], (PixelPointF{60.5, 45.5}));

    m_view->SendCommand(ID_VIEW_SNAP_TO_MARKER);
    EXPECT_FALSE(Checked(*m_view));
    m_view->OnRButtonDown(0, screen(63.5, 45.5));
    EXPECT_NE(m_doc.m_points.ClickedPoints().back(), (PixelPointF{60.5, 45.5}));
}

TEST_F(SnapToMarkerView, TheSettingIsRememberedInTheProfile)
{
    CWinApp app(QStringLiteral("Pixval"));
    auto first = std::make_unique<CPixvalView>();
    EXPECT_FALSE(first->SnapToMarkerOn());
    first->SendCommand(ID_VIEW_SNAP_TO_MARKER);
    EXPECT_EQ(app.GetProfileInt(QStringLiteral("View"), QStringLiteral("SnapToMarker"), -1), 1);
    EXPECT_TRUE(CPixvalView().SnapToMarkerOn()) << "a view made later starts with it on";
    first->SendCommand(ID_VIEW_SNAP_TO_MARKER);
    EXPECT_EQ(app.GetProfileInt(QStringLiteral("View"), QStringLiteral("SnapToMarker"), -1), 0);
    EXPECT_FALSE(CPixvalView().SnapToMarkerOn());
}

} // namespace
