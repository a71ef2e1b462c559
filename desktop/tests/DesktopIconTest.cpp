// The icon the program's windows show is the one installed for the desktop, at every size.

#include "desktop/DesktopIcon.h"

#include <QImage>
#include <QPixmap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QImage Installed(int size)
{
    return QImage(QStringLiteral(PIXVAL_ICON_THEME_DIR "/%1x%1/apps/" PIXVAL_APP_ID ".png").arg(size))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(DesktopIcon, EverySizeIsTheInstalledRendering)
{
    const QIcon icon = DesktopIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<int> sizes = DesktopIconSizes();
    ASSERT_FALSE(sizes.isEmpty());
    for (int size : sizes) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage installed = Installed(size);
        ASSERT_EQ(installed.size(), QSize(size, size)) << "the rendering of " << size << " is missing";
        const QImage shown =
            icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, installed) << size;
    }
}

TEST(DesktopIcon, IsDrawnNotBlank)
{
    // The 32-pixel rendering, as the About box shows it, has a transparent margin and drawing.
    const QImage image = Installed(32);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                colours << image.pixel(x, y);
    EXPECT_GE(colours.size(), 8);
}

} // namespace
