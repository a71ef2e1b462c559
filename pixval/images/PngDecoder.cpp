/*
 * Decodes a PNG that is not interlaced into a packed DIB, one row at a time from the top. Decode
 * checks the signature, the sides and the byte size, then picks Palette, Grey or Color by the
 * colour type. Each of these sets its libpng transformations, calls UpdateInfo, allocates the
 * picture, reads the rows and finishes with ReadEnd. Meanwhile libpng pulls its bytes through
 * ReadData, and an error jumps back into the small wrapper that made the call, which returns false
 * so that the caller's own objects are destroyed normally.
 */
#include "images/PngDecoder.h"

#include "images/ImageDecoder.h"
#include "images/NewDib.h"
#include "images/TrueColorRows.h"

#include "gdi/DibFormat.h"

#include <QIODevice>

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// libpng reads through a buffer of its own size: the device is asked for large blocks.
struct PngInput {
    QIODevice *device;
    std::uint8_t *buffer;
    std::size_t capacity;
    // The unread bytes of the buffer lie from begin up to, but not including, end; equal values
    // mean it is empty and must be refilled.
    std::size_t begin;
    std::size_t end;
    bool ended; // the data ended before libpng had all it asked for
};

constexpr std::size_t kInputBuffer = std::size_t(64) << 10;

// libpng's errors and the end of the data jump back to the frame that called libpng (see
// Guarded): no frame in between holds an object to destroy.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Stays empty so that warnings neither stop the decoding nor reach stderr, where libpng would
// print them by default.
void OnWarning(png_structp, png_const_charp) {}

// Fills libpng's request from the buffer, refilling as often as needed. With full blocks, a
// request of 100,000 bytes on an empty buffer copies 65,536, refills, then copies the other
// 34,464.
void ReadData(png_structp png, png_bytep data, std::size_t length)
{
    auto *in = static_cast<PngInput *>(png_get_io_ptr(png));
    while (length > 0) {
        if (in->begin == in->end) {
            const qint64 n = in->device->read(reinterpret_cast<char *>(in->buffer), qint64(in->capacity));
            // A read error (negative) and the end of the data (0) are treated alike. The flag is
            // set first because png_error does not return.
            if (n <= 0) {
                in->ended = true;
                png_error(png, "the data ended");
            }
            in->begin = 0;
            in->end = std::size_t(n);
        }
        const std::size_t take = std::min(length, in->end - in->begin);
        std::memcpy(data, in->buffer + in->begin, take);
        in->begin += take;
        data += take;
        length -= take;
    }
}

// Each call into libpng that may fail goes through one of these: the error jumps back into a
// frame that holds nothing to destroy, which gives false.
bool ReadInfo(png_structp png, png_infop info)
{
    // setjmp gives 0 when first called and 1 when OnError jumps back here. The saved frame is gone
    // once this function returns, so each wrapper has to set its own.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    return true;
}

// Goes after the png_set_ calls and before the first row: it fixes the layout of the transformed
// rows that ReadRow then writes.
bool UpdateInfo(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_update_info(png, info);
    return true;
}

bool ReadRow(png_structp png, png_bytep row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_row(png, row, nullptr);
    return true;
}

// The chunks after the rows, to the end chunk: a file cut there is cut all the same.
bool ReadEnd(png_structp png)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_end(png, nullptr);
    return true;
}

// Owns the two libpng structures and frees them on each return from Decode. Copying is deleted
// because two owners would free them twice. A null `info` stands for the failure of either
// creation, so one test is enough.
class PngReadStruct {
public:
    PngReadStruct()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (png != nullptr)
            info = png_create_info_struct(png);
    }
    PngReadStruct(const PngReadStruct &) = delete;
    PngReadStruct &operator=(const PngReadStruct &) = delete;
    ~PngReadStruct() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }

    png_structp png = nullptr;
    png_infop info = nullptr;
};

// Holds references to objects in Decode's frame, so it must not outlive that call. The sides have
// passed the limit check before they become int here.
struct Reading {
    PngReadStruct &s;
    PngInput &in;
    int width;
    int height;

    // Once the header is read, a decoder that stops (at the data's end or at data it cannot
    // read) leaves a picture cut short.
    static PictureRead Failed() { return PictureRead::Failed(PictureFault::DataCut); }
};

// Blends one channel over a white background; the 127 rounds to the nearest value. For v = 100 and
// a = 128 it is (12800 + 32385 + 127) / 255 = 177. Alpha 255 gives v back and alpha 0 gives 255.
inline std::uint8_t OverWhite(unsigned v, unsigned a) { return std::uint8_t((v * a + 255 * (255 - a) + 127) / 255); }

// DIB rows are padded to a multiple of 4 bytes, and libpng writes only the pixels. At 8 bits and a
// width of 5, the last 3 of 8 bytes are cleared here.
void ClearPadding(std::uint8_t *row, std::size_t used, std::size_t rowBytes)
{
    std::memset(row + used, 0, rowBytes - used);
}

// Keeps the file's indices and lays transparency over white in the colour table alone, so the
// pixels need no second pass and rows are read straight into the DIB.
PictureRead Palette(const Reading &r)
{
    png_colorp palette = nullptr;
    int count = 0;
    png_get_PLTE(r.s.png, r.s.info, &palette, &count);
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    if (png_get_valid(r.s.png, r.s.info, PNG_INFO_tRNS))
        png_get_tRNS(r.s.png, r.s.info, &alpha, &alphaCount, nullptr);
    // Keeps at least one entry, since 0 colours used would mean 256 in a DIB header.
    count = std::clamp(count, 1, 256);
    std::vector<QRgb> table;
    for (int i = 0; i < count; ++i) {
        // The tRNS chunk may list fewer entries than the palette; those past its end are opaque.
        const unsigned a = i < alphaCount ? alpha[i] : 255;
        const png_color c = palette != nullptr ? palette[i] : png_color{0, 0, 0};
        table.push_back(qRgb(OverWhite(c.red, a), OverWhite(c.green, a), OverWhite(c.blue, a)));
    }
    // Spreads 1, 2 and 4 bit indices to one byte each without scaling them: at 2 bits, the byte
    // 0x1B becomes 0, 1, 2, 3.
    png_set_packing(r.s.png);
    if (!UpdateInfo(r.s.png, r.s.info))
        return r.Failed();
    PackedDib dib = NewPackedDib(r.width, r.height, 8, std::uint32_t(count));
    if (dib.IsEmpty())
        return PictureRead::Failed(PictureFault::NoMemory);
    WriteColorTable(dib, table);
    const std::size_t rowBytes = std::size_t(PackedDibRowBytes(r.width, 8));
    for (int y = 0; y < r.height; ++y) {
        std::uint8_t *row = TopDownRow(dib, y);
        if (!ReadRow(r.s.png, row))
            return r.Failed();
        ClearPadding(row, std::size_t(r.width), rowBytes);
    }
    if (!ReadEnd(r.s.png))
        return r.Failed();
    return {std::move(dib), PictureFault::None};
}

// Brings grey of each depth to one byte a pixel whose value is also its index in a table running
// from black to white.
PictureRead Grey(const Reading &r, int depth, int colorType)
{
    const bool transparent = png_get_valid(r.s.png, r.s.info, PNG_INFO_tRNS) != 0;
    const bool alpha = transparent || (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    // Unlike packing, this scales the value to the full range: at 2 bits, 1 becomes 85 and 3
    // becomes 255, which the grey table needs.
    if (depth < 8)
        png_set_expand_gray_1_2_4_to_8(r.s.png);
    if (transparent)
        png_set_tRNS_to_alpha(r.s.png);
    // Scales with rounding instead of dropping the low byte: 511 becomes 2, not 1.
    if (depth == 16)
        png_set_scale_16(r.s.png);
    if (!UpdateInfo(r.s.png, r.s.info))
        return r.Failed();
    PackedDib dib = NewPackedDib(r.width, r.height, 8, 256);
    if (dib.IsEmpty())
        return PictureRead::Failed(PictureFault::NoMemory);
    std::vector<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(qRgb(i, i, i));
    WriteColorTable(dib, table);
    const std::size_t rowBytes = std::size_t(PackedDibRowBytes(r.width, 8));
    // With alpha, libpng writes a grey and an alpha byte for each pixel, twice what the DIB row
    // holds, so the row goes through this buffer first.
    std::vector<std::uint8_t> pairs(alpha ? 2 * std::size_t(r.width) : 0);
    for (int y = 0; y < r.height; ++y) {
        std::uint8_t *row = TopDownRow(dib, y);
        if (!ReadRow(r.s.png, alpha ? pairs.data() : row))
            return r.Failed();
        if (alpha)
            for (int x = 0; x < r.width; ++x)
                row[x] = OverWhite(pairs[2 * std::size_t(x)], pairs[2 * std::size_t(x) + 1]);
        ClearPadding(row, std::size_t(r.width), rowBytes);
    }
    if (!ReadEnd(r.s.png))
        return r.Failed();
    return {std::move(dib), PictureFault::None};
}

// Hands rows to TrueColorRows, which settles between 8 and 24 bits as the colours come in.
PictureRead Color(const Reading &r, int depth, int colorType)
{
    const bool transparent = png_get_valid(r.s.png, r.s.info, PNG_INFO_tRNS) != 0;
    const bool alpha = transparent || (colorType & PNG_COLOR_MASK_ALPHA) != 0;
    if (transparent)
        png_set_tRNS_to_alpha(r.s.png);
    if (depth == 16)
        png_set_scale_16(r.s.png);
    // DIB pixels are stored blue first. Alpha stays last, so a pixel read with it is B, G, R, A
    // and p[3] below is its alpha.
    png_set_bgr(r.s.png);
    if (!UpdateInfo(r.s.png, r.s.info))
        return r.Failed();
    TrueColorRows rows;
    if (!rows.Start(r.width, r.height))
        return PictureRead::Failed(PictureFault::NoMemory);
    std::vector<std::uint8_t> withAlpha(alpha ? 4 * std::size_t(r.width) : 0);
    for (int y = 0; y < r.height; ++y) {
        // Must be asked for again on each row: Commit advances the row and may move the target
        // from the row buffer into the 24-bit picture.
        std::uint8_t *row = rows.Row();
        if (!ReadRow(r.s.png, alpha ? withAlpha.data() : row))
            return r.Failed();
        if (alpha)
            for (std::size_t x = 0; x < std::size_t(r.width); ++x) {
                const std::uint8_t *p = withAlpha.data() + 4 * x;
                row[3 * x] = OverWhite(p[0], p[3]);
                row[3 * x + 1] = OverWhite(p[1], p[3]);
                row[3 * x + 2] = OverWhite(p[2], p[3]);
            }
        if (!rows.Commit())
            return PictureRead::Failed(PictureFault::NoMemory);
    }
    if (!ReadEnd(r.s.png))
        return r.Failed();
    return rows.Finish();
}

} // namespace

bool PngDecoder::DecodesItself(QIODevice &device)
{
    // The signature, then the header chunk: length, "IHDR", width, height, depth, colour type,
    // compression, filter, interlace.
    const QByteArray head = device.peek(29);
    // Byte 28 is the interlace method: 8 of signature, 4 of length, 4 of type, 8 of sides and 4
    // single-byte fields come before it. The peek starts at the current position, so the device
    // must be at its start.
    return head.size() == 29 && png_sig_cmp(reinterpret_cast<png_const_bytep>(head.constData()), 0, 8) == 0 &&
           head.mid(12, 4) == "IHDR" && head[28] == 0;
}

std::optional<PictureRead> PngDecoder::Decode(QIODevice &device)
{
    if (!device.seek(0))
        return PictureRead::Failed(PictureFault::ReadError);
    const QByteArray signature = device.peek(8);
    if (signature.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(signature.constData()), 0, 8) != 0)
        return PictureRead::Failed(PictureFault::NotDecoded);
    PngReadStruct s;
    if (s.info == nullptr)
        return PictureRead::Failed(PictureFault::NoMemory);
    std::vector<std::uint8_t> buffer(kInputBuffer);
    PngInput in{&device, buffer.data(), buffer.size(), 0, 0, false};
    png_set_read_fn(s.png, &in, ReadData);
    // Each chunk's CRC already guards the data; the stream's own checksum costs a tenth of the
    // time of a large picture.
    png_set_option(s.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    // Tells a header cut short from one libpng rejects.
    if (!ReadInfo(s.png, s.info))
        return PictureRead::Failed(in.ended ? PictureFault::DataCut : PictureFault::NotDecoded);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    // Comes before the interlace test, so an oversized interlaced picture is refused here and not
    // passed on.
    if (width > png_uint_32(gdi::kLargestPictureSide) || height > png_uint_32(gdi::kLargestPictureSide))
        return PictureRead::Failed(PictureFault::TooLarge);
    if (interlace != PNG_INTERLACE_NONE)
        return std::nullopt;
    // The palette type also has the colour bit set, so it has to be tested by itself first. Colour
    // counts as 24 bits, the larger of its two possible results.
    const int bits = colorType == PNG_COLOR_TYPE_PALETTE || (colorType & PNG_COLOR_MASK_COLOR) == 0 ? 8 : 24;
    // Multiplied in 64 bits: 32,767 pixels a side at 24 bits take 98,304 * 32,767 = 3,221,127,168
    // bytes, more than a signed 32-bit integer holds.
    if (std::uint64_t(PackedDibRowBytes(std::int32_t(width), std::uint16_t(bits))) * height >
        ImageDecoder::AllocationLimit())
        return PictureRead::Failed(PictureFault::NoMemory);
    const Reading r{s, in, int(width), int(height)};
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        return Palette(r);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        return Grey(r, depth, colorType);
    return Color(r, depth, colorType);
}
