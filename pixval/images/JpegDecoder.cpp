#include "images/JpegDecoder.h"

#include "images/ExifOrientation.h"
#include "images/ImageDecoder.h"
#include "images/NewDib.h"

#include "gdi/DibFormat.h"

#include <QIODevice>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr std::size_t kInputBuffer = std::size_t(64) << 10;
// A progressive picture of more scans than this is not a plot but a way to keep the decoder busy.
constexpr int kMostScans = 500;
// Lines decoded at a time when a turned picture's lines go to its columns.
constexpr int kBatch = 16;

struct JpegError {
    jpeg_error_mgr manager; // first: libjpeg hands this back as its error manager
    std::jmp_buf jump;
    bool ended;
    bool tooLarge;
};

struct JpegInput {
    jpeg_source_mgr manager; // first: libjpeg hands this back as its source
    QIODevice *device;
    JOCTET *buffer;
    std::size_t capacity;
};

// libjpeg's errors and the end of the data jump back to the frame that called libjpeg (the
// functions below that call setjmp): no frame in between holds an object to destroy.
[[noreturn]] void Fail(j_common_ptr info, int code)
{
    info->err->msg_code = code;
    auto *error = reinterpret_cast<JpegError *>(info->err);
    error->tooLarge = error->tooLarge || code == JERR_IMAGE_TOO_BIG;
    std::longjmp(error->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr info) { Fail(info, info->err->msg_code); }

void OnMessage(j_common_ptr) {}

// A decoder that still needs bits for a block but meets a marker (the end of the data, or an end
// marker put after a cut) has reached the first row the file does not hold.
void OnWarning(j_common_ptr info, int level)
{
    if (level < 0 && (info->err->msg_code == JWRN_HIT_MARKER || info->err->msg_code == JWRN_JPEG_EOF)) {
        reinterpret_cast<JpegError *>(info->err)->ended = true;
        Fail(info, JERR_INPUT_EOF);
    }
}

void OnProgress(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostScans)
        Fail(info, JERR_BAD_SCAN_SCRIPT);
}

void InitSource(j_decompress_ptr) {}

void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr info)
{
    auto *in = reinterpret_cast<JpegInput *>(info->src);
    const qint64 n = in->device->read(reinterpret_cast<char *>(in->buffer), qint64(in->capacity));
    if (n <= 0) {
        // The decoder reads ahead of the bits it needs: the end of the data is an end marker to
        // it, as long as it needs no more (a file whose end marker alone is missing is whole).
        auto *error = reinterpret_cast<JpegError *>(info->err);
        if (error->ended)
            Fail(reinterpret_cast<j_common_ptr>(info), JERR_INPUT_EOF);
        error->ended = true;
        static const JOCTET kEnd[] = {0xFF, JPEG_EOI};
        in->manager.next_input_byte = kEnd;
        in->manager.bytes_in_buffer = sizeof kEnd;
        return TRUE;
    }
    in->manager.next_input_byte = in->buffer;
    in->manager.bytes_in_buffer = std::size_t(n);
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count)
{
    jpeg_source_mgr *source = info->src;
    while (count > 0 && std::size_t(count) > source->bytes_in_buffer) {
        count -= long(source->bytes_in_buffer);
        source->bytes_in_buffer = 0;
        FillInput(info);
    }
    if (count > 0) {
        source->next_input_byte += count;
        source->bytes_in_buffer -= std::size_t(count);
    }
}

struct JpegState {
    JpegState() = default;
    JpegState(const JpegState &) = delete;
    JpegState &operator=(const JpegState &) = delete;
    ~JpegState()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }

    jpeg_decompress_struct info{};
    JpegError error{};
    JpegInput input{};
    jpeg_progress_mgr progress{};
    bool created = false;
};

bool Create(JpegState &s, QIODevice &device, JOCTET *buffer, std::size_t capacity)
{
    s.info.err = jpeg_std_error(&s.error.manager);
    s.error.manager.error_exit = OnError;
    s.error.manager.output_message = OnMessage;
    s.error.manager.emit_message = OnWarning;
    if (setjmp(s.error.jump))
        return false;
    s.created = true;
    jpeg_CreateDecompress(&s.info, JPEG_LIB_VERSION, sizeof s.info);
    s.input.manager.init_source = InitSource;
    s.input.manager.fill_input_buffer = FillInput;
    s.input.manager.skip_input_data = SkipInput;
    s.input.manager.resync_to_restart = jpeg_resync_to_restart;
    s.input.manager.term_source = TermSource;
    s.input.device = &device;
    s.input.buffer = buffer;
    s.input.capacity = capacity;
    s.info.src = &s.input.manager;
    s.progress.progress_monitor = OnProgress;
    s.info.progress = &s.progress;
    jpeg_save_markers(&s.info, JPEG_APP0 + 1, 0xFFFF);
    return true;
}

bool ReadHeader(JpegState &s)
{
    if (setjmp(s.error.jump))
        return false;
    return jpeg_read_header(&s.info, TRUE) == JPEG_HEADER_OK;
}

bool StartDecompress(JpegState &s)
{
    if (setjmp(s.error.jump))
        return false;
    return jpeg_start_decompress(&s.info) == TRUE;
}

bool ReadLines(JpegState &s, JSAMPARRAY lines, int count)
{
    if (setjmp(s.error.jump))
        return false;
    JDIMENSION done = 0;
    while (done < JDIMENSION(count)) {
        const JDIMENSION n = jpeg_read_scanlines(&s.info, lines + done, JDIMENSION(count) - done);
        if (n == 0)
            return false;
        done += n;
    }
    return true;
}

int Orientation(const jpeg_decompress_struct &info)
{
    for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0)
            return ExifOrientation({m->data, m->data_length});
    return 1;
}

// One decoded pixel as the picture's bytes: grey as it is, B, G, R as they are, CMYK (as Adobe
// writes it, inverted) through its black.
inline void PutPixel(std::uint8_t *to, const JSAMPLE *from, int channels)
{
    if (channels == 4) {
        const unsigned k = from[3];
        to[0] = std::uint8_t(k * from[2] / 255);
        to[1] = std::uint8_t(k * from[1] / 255);
        to[2] = std::uint8_t(k * from[0] / 255);
    } else {
        std::memcpy(to, from, std::size_t(channels));
    }
}

class Placer {
public:
    Placer(PackedDib &dib, int width, int height, int orientation, int channels)
        : m_dib(dib), m_width(width), m_height(height), m_orientation(orientation), m_channels(channels),
          m_bytes(channels == 1 ? 1 : 3)
    {
    }

    // Lines that need nothing but their place are decoded into the picture's rows.
    bool Direct() const { return m_channels != 4 && (m_orientation == 1 || m_orientation == 4); }
    std::uint8_t *RowOf(int line) { return TopDownRow(m_dib, m_orientation == 4 ? m_height - 1 - line : line); }

    // Places `count` lines from `first` on, each width * channels bytes apart.
    void Place(const JSAMPLE *lines, int first, int count)
    {
        const std::size_t stride = std::size_t(m_width) * std::size_t(m_channels);
        if (m_orientation <= 4) {
            for (int i = 0; i < count; ++i) {
                // A line stays a row here, perhaps mirrored.
                std::uint8_t *row = TopDownRow(m_dib, Orient(m_orientation, m_width, m_height, 0, first + i).y);
                for (int x = 0; x < m_width; ++x) {
                    const OrientedPosition p = Orient(m_orientation, m_width, m_height, x, first + i);
                    PutPixel(row + std::size_t(p.x) * m_bytes,
                             lines + i * stride + std::size_t(x) * std::size_t(m_channels), m_channels);
                }
            }
            return;
        }
        for (int x = 0; x < m_width; ++x) {
            std::uint8_t *row = TopDownRow(m_dib, Orient(m_orientation, m_width, m_height, x, first).y);
            for (int i = 0; i < count; ++i) {
                const OrientedPosition p = Orient(m_orientation, m_width, m_height, x, first + i);
                PutPixel(row + std::size_t(p.x) * m_bytes,
                         lines + i * stride + std::size_t(x) * std::size_t(m_channels), m_channels);
            }
        }
    }

private:
    PackedDib &m_dib;
    int m_width, m_height, m_orientation, m_channels;
    std::size_t m_bytes;
};

void ClearPadding(PackedDib &dib)
{
    const std::uint8_t *h = dib.Data();
    const std::int32_t width = PackedDibWidth(h), height = PackedDibHeight(h);
    const std::size_t used = std::size_t(width) * (PackedDibBitCount(h) / 8u);
    const std::size_t rowBytes = std::size_t(PackedDibRowBytes(width, PackedDibBitCount(h)));
    for (std::int32_t y = 0; y < height; ++y)
        std::memset(TopDownRow(dib, y) + used, 0, rowBytes - used);
}

PictureRead Failed(const JpegState &s)
{
    if (s.error.tooLarge)
        return PictureRead::Failed(PictureFault::TooLarge);
    return PictureRead::Failed(s.error.ended ? PictureFault::DataCut : PictureFault::NotDecoded);
}

} // namespace

PictureRead JpegDecoder::Decode(QIODevice &device)
{
    if (!device.seek(0))
        return PictureRead::Failed(PictureFault::ReadError);
    const QByteArray start = device.peek(2);
    if (start.size() < 2 || std::uint8_t(start[0]) != 0xFF || std::uint8_t(start[1]) != 0xD8)
        return PictureRead::Failed(PictureFault::NotDecoded);
    std::vector<JOCTET> buffer(kInputBuffer);
    JpegState s;
    if (!Create(s, device, buffer.data(), buffer.size()) || !ReadHeader(s))
        return Failed(s);
    const int width = int(s.info.image_width), height = int(s.info.image_height);
    if (width > gdi::kLargestPictureSide || height > gdi::kLargestPictureSide)
        return PictureRead::Failed(PictureFault::TooLarge);
    const bool grey = s.info.jpeg_color_space == JCS_GRAYSCALE;
    // The picture and the decoder's own memory (a progressive picture's coefficients) each
    // within the limit.
    const std::uint64_t limit = ImageDecoder::AllocationLimit();
    if (std::uint64_t(PackedDibRowBytes(width, grey ? 8 : 24)) * std::uint64_t(height) > limit)
        return PictureRead::Failed(PictureFault::NoMemory);
    s.info.mem->max_memory_to_use = long(std::min<std::uint64_t>(limit, std::uint64_t(LONG_MAX)));
    const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    s.info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    const int orientation = Orientation(s.info);
    if (!StartDecompress(s))
        return Failed(s);
    const int channels = grey ? 1 : cmyk ? 4 : 3;
    const bool turned = orientation >= 5;
    PackedDib dib = NewPackedDib(turned ? height : width, turned ? width : height, grey ? 8 : 24, grey ? 256 : 0);
    if (dib.IsEmpty())
        return PictureRead::Failed(PictureFault::NoMemory);
    if (grey) {
        std::vector<QRgb> table;
        for (int i = 0; i < 256; ++i)
            table.push_back(qRgb(i, i, i));
        WriteColorTable(dib, table);
    }
    Placer placer(dib, width, height, orientation, channels);
    if (placer.Direct()) {
        for (int y = 0; y < height; ++y) {
            JSAMPROW row = placer.RowOf(y);
            if (!ReadLines(s, &row, 1))
                return PictureRead::Failed(PictureFault::DataCut);
        }
    } else {
        const std::size_t stride = std::size_t(width) * std::size_t(channels);
        std::vector<JSAMPLE> lines(stride * kBatch);
        JSAMPROW rows[kBatch];
        for (int i = 0; i < kBatch; ++i)
            rows[i] = lines.data() + stride * std::size_t(i);
        for (int y = 0; y < height; y += kBatch) {
            const int count = std::min(kBatch, height - y);
            if (!ReadLines(s, rows, count))
                return PictureRead::Failed(PictureFault::DataCut);
            placer.Place(lines.data(), y, count);
        }
    }
    ClearPadding(dib);
    return {std::move(dib), PictureFault::None};
}
