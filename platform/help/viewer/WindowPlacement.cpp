/*
 * Shrinks a wanted window size until it fits an area together with its frame, and centres the
 * result.
 */
#include "help/viewer/WindowPlacement.h"

#include <algorithm>

namespace help {

QRect PlaceInArea(QSize wanted, QSize frameRoom, const QRect &area)
{
    // At least 1 by 1, even if the frame alone fills the area. For 560x480 with a 32x64 frame in a
    // 1920x1040 area at the origin, the size stays and the corner is (664, 248).
    const QSize client(std::max(1, std::min(wanted.width(), area.width() - frameRoom.width())),
                       std::max(1, std::min(wanted.height(), area.height() - frameRoom.height())));
    const QSize whole = client + frameRoom;
    const QPoint topLeft(area.left() + std::max(0, (area.width() - whole.width()) / 2),
                         area.top() + std::max(0, (area.height() - whole.height()) / 2));
    return {topLeft, client};
}

} // namespace help
