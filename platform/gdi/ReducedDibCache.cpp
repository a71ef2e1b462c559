/*
 * Paints a DIB at 1 / factor by showing one picture pixel in each factor, and keeps the small
 * pictures this gives. Paint drops the copies when the DIB changes, then paints through a copy if
 * the device pixels shown fall exactly on the pixels copied, and straight from the DIB's rows if
 * not. A painter whose device cannot be written into goes through an image, on which Paint is
 * called again. Copies are listed with the last used first and dropped from the back when the byte
 * limit is passed.
 */
#include "gdi/ReducedDibCache.h"

#include "gdi/DevicePixels.h"
#include "gdi/DibFormat.h"
#include "gdi/DibPainter.h"
#include "gdi/DibRowSource.h"

#include <algorithm>
#include <cmath>

namespace gdi {

namespace {

// The lines of a copy as DeviceRowSource gives them: picture column x is copy column x / factor.
class CopyRowSource : public DeviceRowSource {
public:
    explicit CopyRowSource(const ReducedDibCache::Copy &copy) : m_copy(copy) {}

    void Prepare(std::span<const std::int64_t> xs, std::int64_t, std::int64_t) override
    {
        // With factor 4, picture columns 0, 4, 8 become copy columns 0, 1, 2, which Row can
        // convert in one run. The division is exact only for multiples of the factor, which Paint
        // checks beforehand.
        m_columns.resize(xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i)
            m_columns[i] = std::uint32_t(xs[i] / m_copy.factor);
        m_contiguous = !xs.empty() && m_columns.back() - m_columns.front() + 1 == m_columns.size();
    }

    std::unique_ptr<DeviceRowSource> Clone() const override { return std::make_unique<CopyRowSource>(*this); }

    void Row(std::int64_t y, std::uint32_t *out) override
    {
        const std::size_t at = std::size_t(y / m_copy.factor) * std::size_t(m_copy.width);
        const std::size_t n = m_columns.size();
        if (!m_copy.indices.empty()) {
            const std::uint8_t *line = m_copy.indices.data() + at;
            if (m_contiguous) {
                ConvertIndices(m_copy.table, line + m_columns.front(), n, out);
                return;
            }
            for (std::size_t i = 0; i < n; ++i)
                out[i] = m_copy.table[line[m_columns[i]]];
        } else {
            const std::uint32_t *line = m_copy.pixels.data() + at;
            for (std::size_t i = 0; i < n; ++i)
                out[i] = line[m_columns[i]];
        }
    }

private:
    // Only referred to, so the copy has to stay in the cache's list while this object paints;
    // clones share it.
    const ReducedDibCache::Copy &m_copy;
    std::vector<std::uint32_t> m_columns;
    bool m_contiguous = false;
};

void MakeCopy(ReducedDibCache::Copy &copy, DibRowSource &rows)
{
    std::vector<std::int64_t> xs(std::size_t(copy.width));
    // A picture 10 wide at factor 4 gives 3 columns: 0, 4 and 8.
    for (std::size_t i = 0; i < xs.size(); ++i)
        xs[i] = std::int64_t(i) * copy.factor;
    rows.Prepare(xs, rows.HeldFrom(), rows.HeldTo());
    const auto w = std::size_t(copy.width);
    if (rows.Indexed()) {
        copy.indices.assign(w * std::size_t(copy.height), 0);
        std::copy_n(rows.Table(), 256, copy.table);
    } else {
        copy.pixels.assign(w * std::size_t(copy.height), 0);
    }
    for (int j = 0; j < copy.height; ++j) {
        const std::int64_t y = std::int64_t(j) * copy.factor;
        // Lines the rows do not hold stay 0 in the copy; Paint passes on only the held range, so
        // they are not asked for.
        if (y < rows.HeldFrom() || y >= rows.HeldTo())
            continue;
        if (rows.Indexed())
            rows.IndexRow(y, copy.indices.data() + std::size_t(j) * w);
        else
            rows.Row(y, copy.pixels.data() + std::size_t(j) * w);
    }
}

// The copy's factor for painting at 1 / factor on a device of `scale` device pixels per logical
// pixel: the picture pixels a device pixel spans when that is a whole number of 2 or more, else 0.
int CopyFactor(int factor, double scale)
{
    // Factor 6 at scale 2 gives 3. Factor 2 at scale 2 gives 0, since neighbouring device pixels
    // then show neighbouring picture pixels and a copy would be no smaller. Scales below 1 are
    // turned away before int(scale) serves as a divisor.
    if (scale != std::floor(scale) || scale < 1 || factor % int(scale) != 0)
        return 0;
    const int g = factor / int(scale);
    return g >= 2 ? g : 0;
}

// Whether every device column (or line) in [from, to) shows a picture pixel that is a multiple of g.
bool OnMultiples(const DeviceAxis &axis, std::int64_t from, std::int64_t to, int g)
{
    // With g = 4, device pixels showing columns 1, 5, 9 would get columns 0, 4, 8 from the copy,
    // so a single such pixel rules it out. An empty range passes.
    for (std::int64_t d = from; d < to; ++d) {
        const std::int64_t p = axis.PictureAt(d);
        if (((p % g) + g) % g != 0)
            return false;
    }
    return true;
}

} // namespace

ReducedDibCache::ReducedDibCache(std::size_t byteLimit) : m_limit(byteLimit) {}

void ReducedDibCache::Clear()
{
    m_copies.clear();
    m_bytes = 0;
}

std::vector<int> ReducedDibCache::Factors() const
{
    std::vector<int> factors;
    for (const Copy &c : m_copies)
        factors.push_back(c.factor);
    return factors;
}

void ReducedDibCache::Follow(std::span<const std::uint8_t> bits, std::span<const std::uint8_t> info)
{
    // The pixels are recognised by address and length, not by content; only the header with its
    // colour table is compared byte by byte. A buffer rewritten in place therefore keeps its old
    // copies until Clear.
    if (bits.data() == m_bitsData && bits.size() == m_bitsSize &&
        std::equal(info.begin(), info.end(), m_info.begin(), m_info.end()))
        return;
    Clear();
    m_bitsData = bits.data();
    m_bitsSize = bits.size();
    m_info.assign(info.begin(), info.end());
}

const ReducedDibCache::Copy &ReducedDibCache::CopyFor(int factor, std::span<const std::uint8_t> bits,
                                                      std::span<const std::uint8_t> info)
{
    for (auto it = m_copies.begin(); it != m_copies.end(); ++it)
        if (it->factor == factor) {
            // Moving the list node puts this copy last in line to be dropped and leaves references
            // to it valid.
            m_copies.splice(m_copies.begin(), m_copies, it);
            return m_copies.front();
        }
    const auto f = ParseDibFormat(info);
    Copy copy;
    copy.factor = factor;
    copy.width = (f->width + factor - 1) / factor;
    copy.height = int((std::int64_t(f->AbsHeight()) + factor - 1) / factor);
    DibRowSource rows(*f, info, bits, 0, f->AbsHeight());
    MakeCopy(copy, rows);
    // The oldest copies go first; the newest always stays, so a paint can draw it.
    while (!m_copies.empty() && m_bytes + copy.Bytes() > m_limit) {
        m_bytes -= m_copies.back().Bytes();
        m_copies.pop_back();
    }
    // Counted before the move below, which takes the pixels out of copy.
    m_bytes += copy.Bytes();
    m_copies.push_front(std::move(copy));
    return m_copies.front();
}

int ReducedDibCache::PaintThroughImage(QPainter &painter, QPoint origin, int factor, std::span<const std::uint8_t> bits,
                                       std::span<const std::uint8_t> info, int width, int height)
{
    const QSize reduced((width + factor - 1) / factor, (height + factor - 1) / factor);
    const QRect reach = (PaintableArea(painter) & QRectF(origin, QSizeF(reduced))).toAlignedRect();
    if (reach.isEmpty())
        return height;
    QImage image(reach.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) // no memory for it: nothing is drawn, and no painter on it is tried
        return height;
    image.fill(Qt::transparent);
    {
        // The origin is taken relative to the image's corner: origin (10, 10) with reach at (50,
        // 30) gives (-40, -20). The block ends this painter before the image is drawn.
        // DirectDeviceTarget has to accept the image, or the two methods would go on calling each
        // other.
        QPainter direct(&image);
        Paint(direct, origin - reach.topLeft(), factor, bits, info);
    }
    painter.drawImage(reach.topLeft(), image);
    return height;
}

int ReducedDibCache::Paint(QPainter &painter, QPoint origin, int factor, std::span<const std::uint8_t> bits,
                           std::span<const std::uint8_t> info)
{
    const auto f = ParseDibFormat(info);
    if (!f || factor < 2 || f->width > kLargestPictureSide || f->AbsHeight() > std::uint32_t(kLargestPictureSide))
        return 0;
    Follow(bits, info);
    const int width = f->width, height = int(f->AbsHeight());
    const auto target = DirectDeviceTarget(painter);
    if (!target)
        return PaintThroughImage(painter, origin, factor, bits, info, width, height);
    const DeviceAxis ax{target->scale, target->offset.x(), double(origin.x()), 1, factor};
    const DeviceAxis ay{target->scale, target->offset.y(), double(origin.y()), 1, factor};
    DibRowSource rows(*f, info, bits, 0, std::uint32_t(height));
    const QRect bounds = target->region.boundingRect();
    // The device pixels the picture covers within the region's bounds, needed only for the test on
    // multiples; PaintDevicePixels is given the picture's range instead.
    const std::int64_t left = std::max<std::int64_t>(bounds.left(), ax.FirstDeviceAt(0));
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t(bounds.left()) + bounds.width(), ax.FirstDeviceAt(width));
    const std::int64_t top = std::max<std::int64_t>(bounds.top(), ay.FirstDeviceAt(rows.HeldFrom()));
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t(bounds.top()) + bounds.height(), ay.FirstDeviceAt(rows.HeldTo()));
    const int g = CopyFactor(factor, target->scale);
    if (g != 0 && OnMultiples(ax, left, right, g) && OnMultiples(ay, top, bottom, g)) {
        CopyRowSource copy(CopyFor(g, bits, info));
        PaintDevicePixels(*target, ax, ay, 0, width, rows.HeldFrom(), rows.HeldTo(), copy);
    } else {
        PaintDevicePixels(*target, ax, ay, 0, width, rows.HeldFrom(), rows.HeldTo(), rows);
    }
    return height;
}

} // namespace gdi
