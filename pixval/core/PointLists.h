#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <tuple>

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

namespace pointlists_detail {

// Appends one entry to each list, or to none: the room for all is made before anything is
// appended, so running out of memory leaves the lists as they were.
template <class... Lists, class... Entries>
AppendResult AppendToEach(std::tuple<Lists &...> lists, const Entries &...entries)
{
    const bool full = std::apply([](const auto &...l) { return ((l.size() >= kMaxDataPoints) || ...); }, lists);
    if (full)
        return AppendResult::TooManyPoints;
    try {
        std::apply([](auto &...l) { (ReserveOneMore(l), ...); }, lists);
    } catch (const std::bad_alloc &) {
        return AppendResult::OutOfMemory;
    }
    std::apply([&](auto &...l) { (l.push_back(entries), ...); }, lists);
    return AppendResult::Added;
}

} // namespace pointlists_detail

// Appends one point to the three parallel lists, or to none of them.
template <class XList, class YList, class PixelList, class Pixel>
AppendResult AppendDataPoint(XList &xValues, YList &yValues, PixelList &pixelPoints, double x, double y,
                             const Pixel &pixel)
{
    return pointlists_detail::AppendToEach(std::tie(pixelPoints, xValues, yValues), pixel, x, y);
}

// The same with the clicked position kept in a fourth list.
template <class XList, class YList, class PixelList, class ClickedList, class Pixel, class Clicked>
AppendResult AppendDataPoint(XList &xValues, YList &yValues, PixelList &pixelPoints, ClickedList &clickedPoints,
                             double x, double y, const Pixel &pixel, const Clicked &clicked)
{
    return pointlists_detail::AppendToEach(std::tie(pixelPoints, clickedPoints, xValues, yValues), pixel, clicked, x,
                                           y);
}
