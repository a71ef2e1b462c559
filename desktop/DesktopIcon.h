#pragma once
// The program's icon as the desktop shows it, at every size the icon theme holds.

#include <QIcon>
#include <QList>

// The pixel sizes of the square renderings, smallest first.
QList<int> DesktopIconSizes();

QIcon DesktopIcon();
