/*
 * Keeps the digitized points as four parallel lists, where index i means the same point in each.
 * Values and positions are converted into each other through a ReferenceFrame: RebuildPositions
 * goes from values to positions, RecomputeValues from clicked positions back to values. Methods
 * that add, remove or replace points change all four lists together, since Size() reads only the X
 * list and the loops index the others by it.
 */
#include "core/DataPoints.h"

#include "core/DataFile.h"
#include "core/ReferenceFrame.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace {

// Room for one more entry, growing geometrically up to the point limit.
template <class List>
void ReserveOneMore(List &list)
{
    if (list.capacity() > list.size())
        return;
    // Starts at 16 and doubles; at 16384 entries the doubled 32768 is cut to 32767. Append's limit
    // check ensures that this still leaves room for one more.
    list.reserve(std::min(kMaxDataPoints, std::max<std::size_t>(16, list.size() * 2)));
}

template <class List>
void EraseAt(List &list, std::size_t i)
{
    list.erase(std::next(list.begin(), static_cast<std::ptrdiff_t>(i)));
}

} // namespace

AppendResult DataPoints::Append(double x, double y, std::optional<PixelPoint> pixel, std::optional<PixelPointF> clicked)
{
    if (Size() >= kMaxDataPoints)
        return AppendResult::TooManyPoints;
    // The room for all four is made before anything is appended, so running out of memory
    // leaves the lists as they were.
    try {
        ReserveOneMore(m_pixelPoints);
        ReserveOneMore(m_clickedPoints);
        ReserveOneMore(m_xValues);
        ReserveOneMore(m_yValues);
    } catch (const std::bad_alloc &) {
        return AppendResult::OutOfMemory;
    }
    // With capacity already reserved, these four calls do not reallocate, so none can fail halfway
    // and leave the lists unequal.
    m_pixelPoints.push_back(pixel);
    m_clickedPoints.push_back(clicked);
    m_xValues.push_back(x);
    m_yValues.push_back(y);
    return AppendResult::Added;
}

bool DataPoints::Remove(std::size_t i)
{
    if (i >= Size())
        return false;
    EraseAt(m_xValues, i);
    EraseAt(m_yValues, i);
    EraseAt(m_pixelPoints, i);
    EraseAt(m_clickedPoints, i);
    return true;
}

void DataPoints::Clear()
{
    m_xValues.clear();
    m_yValues.clear();
    m_pixelPoints.clear();
    m_clickedPoints.clear();
}

void DataPoints::SetValues(std::vector<double> xValues, std::vector<double> yValues)
{
    // Five X values and three Y values give three points; the surplus is dropped.
    const std::size_t count = std::min({xValues.size(), yValues.size(), kMaxDataPoints});
    xValues.resize(count);
    yValues.resize(count);
    m_xValues = std::move(xValues);
    m_yValues = std::move(yValues);
    m_pixelPoints.assign(count, std::nullopt);
    m_clickedPoints.assign(count, std::nullopt);
}

bool DataPoints::SetValue(std::size_t i, double x, double y)
{
    if (i >= Size())
        return false;
    m_xValues[i] = x;
    m_yValues[i] = y;
    return true;
}

void DataPoints::RebuildPositions(const ReferenceFrame &frame)
{
    for (std::size_t i = 0; i < Size(); ++i) {
        m_pixelPoints[i] = frame.ValueToPixel(m_xValues[i], m_yValues[i]);
        // This replaces the original click, so a later RecomputeValues starts from the position
        // computed here.
        m_clickedPoints[i] = frame.ValueToPixelF(m_xValues[i], m_yValues[i]);
    }
}

void DataPoints::RecomputeValues(const ReferenceFrame &frame)
{
    for (std::size_t i = 0; i < Size(); ++i) {
        if (const std::optional<PixelPointF> &p = m_clickedPoints[i]) {
            const GraphValue v = frame.PixelToValue(*p);
            m_xValues[i] = v.x;
            m_yValues[i] = v.y;
        }
    }
}

// The leading :: is needed: inside the class the plain name finds this member, not the free
// function.
std::string DataPoints::DataFileText() const { return ::DataFileText(m_xValues, m_yValues); }

std::string DataPoints::TableText(TableSeparator separator) const
{
    return PointsTableText(m_xValues, m_yValues, separator);
}
