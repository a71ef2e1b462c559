#pragma once

#include <algorithm>
#include <cstddef>
#include <new>

// Counts and indices of points are signed 16-bit: a document holds at most this many.
inline constexpr std::size_t kMaxDataPoints = 32767;

enum class AppendResult { Added, TooManyPoints, OutOfMemory };

namespace pointlists_detail {

// Room for one more entry, growing geometrically up to the point limit.
template <class List>
void ReserveOneMore(List &list)
{
    if (list.capacity() > list.size())
        return;
    list.reserve(std::min(kMaxDataPoints, std::max<std::size_t>(16, list.size() * 2)));
}

} // namespace pointlists_detail

// Appends one point to the three parallel lists, or to none of them: the room for all three is
// made before anything is appended, so running out of memory leaves the lists as they were.
template <class XList, class YList, class PixelList, class Pixel>
AppendResult AppendDataPoint(XList &xValues, YList &yValues, PixelList &pixelPoints, double x, double y,
                             const Pixel &pixel)
{
    if (xValues.size() >= kMaxDataPoints || yValues.size() >= kMaxDataPoints || pixelPoints.size() >= kMaxDataPoints)
        return AppendResult::TooManyPoints;
    try {
        pointlists_detail::ReserveOneMore(pixelPoints);
        pointlists_detail::ReserveOneMore(xValues);
        pointlists_detail::ReserveOneMore(yValues);
    } catch (const std::bad_alloc &) {
        return AppendResult::OutOfMemory;
    }
    pixelPoints.push_back(pixel);
    xValues.push_back(x);
    yValues.push_back(y);
    return AppendResult::Added;
}
