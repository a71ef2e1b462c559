// What pictures are judged to need before they are decoded, and the verdict on it.
#include "images/PictureFile.h"
#include "images/PictureMemory.h"
#include "images/PictureNeed.h"

#include "tests/support/AvailableMemory.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = AvailableMemory::kGiB;

std::optional<std::uint64_t> Unknown() { return std::nullopt; }

TEST(PictureMemory, HalfOfWhatIsAvailableAndAGigabyteDecide)
{
    using V = PictureMemory::Verdict;
    struct Case {
        std::uint64_t available, needed;
        V verdict;
    };
    const Case cases[] = {
        {8 * kGiB, 100 * kMiB, V::Fits},       {8 * kGiB, kGiB, V::Fits},
        {8 * kGiB, kGiB + 1, V::Ask},          {8 * kGiB, 4 * kGiB, V::Ask},
        {8 * kGiB, 4 * kGiB + 1, V::TooLarge}, {kGiB, 512 * kMiB, V::Fits},
        {kGiB, 512 * kMiB + 1, V::TooLarge},   {0, 1, V::TooLarge},
    };
    for (const Case &c : cases) {
        const AvailableMemory memory(c.available);
        EXPECT_EQ(PictureMemory::Judge(c.needed), c.verdict) << c.available << " " << c.needed;
    }
    // Memory that cannot be known refuses nothing, and still asks above a gigabyte.
    const PictureMemory::AvailableSource previous = PictureMemory::SetAvailableSource(&Unknown);
    EXPECT_EQ(PictureMemory::Judge(64 * kGiB), V::Ask);
    EXPECT_EQ(PictureMemory::Judge(kGiB), V::Fits);
    PictureMemory::SetAvailableSource(previous);
    // The system's own figure is there on this platform.
    EXPECT_GT(PictureMemory::Available().value_or(0), 0u);
    EXPECT_EQ(PictureMemory::Megabytes(kMiB), 1u);
    EXPECT_EQ(PictureMemory::Megabytes(kMiB + 1), 2u);
}

QByteArray Written(const QImage &image, const char *format, const std::function<void(QImageWriter &)> &set = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (set)
        set(writer);
    return writer.write(image) ? bytes : QByteArray();
}

QImage Plot(QImage::Format format)
{
    QImage image(301, 203, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return image.convertToFormat(format);
}

PictureNeed NeedOf(const QByteArray &bytes, PictureRead *read = nullptr)
{
    MemorySource source({reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())});
    PictureFile file(source);
    const PictureNeed need = file.Need();
    if (read != nullptr)
        *read = file.Decode();
    return need;
}

// The need is known before decoding and holds at least the picture it becomes, with the image the
// decoder makes on the way: never less than twice the DIB for an 8-bit one, or the DIB and its 4
// bytes a pixel for a colour one, where Qt's reader decodes it. PNG and JPEG are decoded straight
// into the DIB: a colour PNG needs its rows at 8 bits beside it, while its colours still fit.
TEST(PictureNeed, HoldsTheDibAndTheDecodedImageOfEachFormat)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        double leastBytesAPixel;
    };
    const QImage colour = Plot(QImage::Format_RGB32);
    const QImage indexed = Plot(QImage::Format_Indexed8);
    const Case cases[] = {
        {"png", Written(colour, "png"), 4},   {"palette png", Written(indexed, "png"), 1},
        {"jpeg", Written(colour, "jpeg"), 3}, {"tiff", Written(colour, "tiff"), 7},
        {"webp", Written(colour, "webp"), 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        PictureRead read;
        const PictureNeed need = NeedOf(c.bytes, &read);
        ASSERT_EQ(need.fault, PictureFault::None);
        ASSERT_TRUE(read.Ok());
        EXPECT_EQ(need.width, 301);
        EXPECT_EQ(need.height, 203);
        EXPECT_GE(need.bytes, read.dib.Size());
        EXPECT_GE(double(need.bytes), c.leastBytesAPixel * 301 * 203);
        EXPECT_LE(double(need.bytes), 20.0 * 301 * 203);
    }
}

// A JPEG in several scans keeps all its coefficients while it is decoded: two bytes a sample.
TEST(PictureNeed, AProgressiveJpegNeedsItsCoefficientsToo)
{
    const QImage colour = Plot(QImage::Format_RGB32);
    const QByteArray baseline = Written(colour, "jpeg");
    const QByteArray progressive = Written(colour, "jpeg", [](QImageWriter &w) { w.setProgressiveScanWrite(true); });
    ASSERT_FALSE(baseline.isEmpty());
    ASSERT_FALSE(progressive.isEmpty());
    ASSERT_NE(baseline, progressive);
    const PictureNeed one = NeedOf(baseline), several = NeedOf(progressive);
    ASSERT_EQ(several.fault, PictureFault::None);
    // At least the luminance's blocks: 38 x 26 of 64 samples.
    EXPECT_GE(several.bytes - one.bytes, std::uint64_t(38 * 26 * 64 * 2));
}

// Over half the memory, Decode itself refuses: no reader is asked to decode it.
TEST(PictureNeed, DecodeRefusesWhatNeedsMoreThanHalf)
{
    const QByteArray png = Written(Plot(QImage::Format_RGB32), "png");
    const std::uint64_t needed = NeedOf(png).bytes;
    {
        const AvailableMemory memory(2 * needed - 2);
        PictureRead read;
        NeedOf(png, &read);
        EXPECT_EQ(read.fault, PictureFault::TooLarge);
    }
    const AvailableMemory memory(2 * needed);
    PictureRead read;
    NeedOf(png, &read);
    EXPECT_TRUE(read.Ok());
}

} // namespace
