// The toolbar's pictures at both resolutions: the 32 x 30 drawings are the 16 x 15 ones drawn
// finer, and the buttons show the drawing that suits the screen's device-pixel ratio. The suite
// runs this program at the scale factors 1 and 2 (QT_SCALE_FACTOR).

#include "pixval/MainFrame.h"
#include "pixval/PixvalApp.h"
#include "pixval/ResourcesImages.h"

#include "framework/FrameWnd.h"
#include "framework/Resources.h"

#include "tests/support/app/RunningApp.h"

#include <QApplication>
#include <QPixmap>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QImage Rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

QImage SmallTile(int index)
{
    return Rgb(DrawToolbarBitmap().copy(index * kToolbarImageWidth, 0, kToolbarImageWidth, kToolbarImageHeight));
}

QImage LargeTile(int index)
{
    return Rgb(DrawLargeToolbarBitmap().copy(index * kLargeToolbarImageWidth, 0, kLargeToolbarImageWidth,
                                             kLargeToolbarImageHeight));
}

// The share of the small picture's pixels whose colour the large one has in the 2 x 2 block over
// them: 1 for a pixel-doubled copy, low for another picture.
double Agreement(const QImage &small, const QImage &large)
{
    int same = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            const QRgb wanted = small.pixel(x, y);
            same += large.pixel(2 * x, 2 * y) == wanted || large.pixel(2 * x + 1, 2 * y) == wanted ||
                    large.pixel(2 * x, 2 * y + 1) == wanted || large.pixel(2 * x + 1, 2 * y + 1) == wanted;
        }
    return double(same) / (small.width() * small.height());
}

bool Contains(const QImage &picture, const QImage &part)
{
    for (int y = 0; y + part.height() <= picture.height(); ++y)
        for (int x = 0; x + part.width() <= picture.width(); ++x)
            if (picture.copy(x, y, part.width(), part.height()) == part)
                return true;
    return false;
}

TEST(ToolbarPictures, LargeOnesAreTheSamePicturesDrawnAtDoubleResolution)
{
    const QImage large = DrawLargeToolbarBitmap();
    EXPECT_EQ(large.size(), QSize(288, 30));
    EXPECT_EQ(large.format(), QImage::Format_Indexed8);
    EXPECT_EQ(large.colorTable(), SixteenColorTable());
    for (int i = 0; i < kToolbarImageCount; ++i) {
        const QImage tile = LargeTile(i);
        EXPECT_NE(tile, SmallTile(i).scaled(tile.size())) << "image " << i << " is only pixel-doubled";
        int best = -1;
        double bestAgreement = 0;
        for (int j = 0; j < kToolbarImageCount; ++j) {
            const double agreement = Agreement(SmallTile(j), tile);
            if (agreement > bestAgreement) {
                best = j;
                bestAgreement = agreement;
            }
        }
        EXPECT_EQ(best, i) << "the large image " << i << " looks most like the small image " << best;
        EXPECT_GE(bestAgreement, 0.85) << "image " << i;
    }
}

class ToolbarAtScale : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_running.IsValid());
        ASSERT_TRUE(m_running.Start());
        m_frame = m_running.Frame();
        ASSERT_NE(m_frame, nullptr);
        QApplication::processEvents();
    }

    QIcon IconOf(UINT id) const { return m_frame->ActionFor(id)->icon(); }

    RunningApp m_running;
    CMainFrame *m_frame = nullptr;
};

TEST_F(ToolbarAtScale, ButtonsShowTheDrawingForTheScreensRatio)
{
    const qreal ratio = qApp->devicePixelRatio();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        ASSERT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()) << "the screen was not scaled";
    }
    const bool large = ratio >= 1.5;
    CToolBar *bar = m_frame->GetToolBar();
    ASSERT_NE(bar, nullptr);
    // Buttons always enabled (disabled ones show a greyed copy), by slot and image.
    const struct {
        int slot;
        int image;
    } buttons[] = {{0, 0}, {1, 1}, {4, 3}, {10, 7}, {11, 8}};
    for (const auto &button : buttons) {
        QWidget *widget = bar->GetButton(button.slot);
        ASSERT_NE(widget, nullptr) << "slot " << button.slot;
        ASSERT_TRUE(widget->isEnabled()) << "slot " << button.slot;
        const QPixmap grabbed = widget->grab();
        EXPECT_EQ(grabbed.devicePixelRatio(), ratio);
        const QImage shown = Rgb(grabbed.toImage());
        const QImage small = SmallTile(button.image);
        if (large) {
            EXPECT_TRUE(Contains(shown, LargeTile(button.image))) << "slot " << button.slot << " at ratio " << ratio;
            EXPECT_FALSE(Contains(shown, small.scaled(small.size() * 2))) << "slot " << button.slot << " is blocky";
        } else {
            EXPECT_TRUE(Contains(shown, small)) << "slot " << button.slot << " at ratio " << ratio;
        }
    }
}

TEST_F(ToolbarAtScale, IconsSwitchToTheLargeDrawingFromRatioOneAndAHalf)
{
    const QIcon icon = IconOf(ID_FILE_NEW);
    const QSize size(kToolbarImageWidth, kToolbarImageHeight);
    // The small drawing is never enlarged, so its pixmap keeps 16 x 15; the large one is shrunk
    // to the pixels asked for.
    const struct {
        qreal ratio;
        QSize pixels;
    } cases[] = {{1.0, {16, 15}}, {1.25, {16, 15}}, {1.49, {16, 15}},
                 {1.5, {24, 23}}, {2.0, {32, 30}},  {3.0, {32, 30}}};
    for (const auto &c : cases)
        EXPECT_EQ(icon.pixmap(size, c.ratio).size(), c.pixels) << "ratio " << c.ratio;
    EXPECT_EQ(Rgb(icon.pixmap(size, 1.0).toImage()), SmallTile(0));
    EXPECT_EQ(Rgb(icon.pixmap(size, 2.0).toImage()), LargeTile(0));
    // A greyed button greys the drawing it shows.
    for (qreal ratio : {1.0, 2.0}) {
        const QPixmap greyed = icon.pixmap(size, ratio, QIcon::Disabled);
        EXPECT_EQ(greyed.size(), icon.pixmap(size, ratio).size()) << "ratio " << ratio;
        EXPECT_NE(Rgb(greyed.toImage()), Rgb(icon.pixmap(size, ratio).toImage())) << "ratio " << ratio;
    }
}

} // namespace
