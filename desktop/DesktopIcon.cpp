/*
 * Builds one icon from the PNG resources, one for each size in PIXVAL_ICON_SIZES.
 */
#include "desktop/DesktopIcon.h"

#include <QString>

QList<int> DesktopIconSizes() { return {PIXVAL_ICON_SIZES}; }

QIcon DesktopIcon()
{
    QIcon icon;
    // Both %1 take the size.
    for (int size : DesktopIconSizes())
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/" PIXVAL_APP_ID ".png").arg(size), QSize(size, size));
    return icon;
}
