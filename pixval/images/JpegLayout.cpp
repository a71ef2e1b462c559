#include "images/JpegLayout.h"

#include "images/DeviceBytes.h"

#include <algorithm>
#include <vector>

namespace {

struct Component {
    int id = 0, h = 1, v = 1;
};

struct Frame {
    int width = 0, height = 0;
    bool progressive = false, arithmetic = false;
    std::vector<Component> components;
    int hMax = 1, vMax = 1;
};

std::uint64_t Ceil(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

bool IsFrameMarker(int m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

bool ReadFrame(DeviceBytes &in, int marker, Frame &frame)
{
    const std::int64_t length = in.Big16();
    if (length < 8 || in.Next() < 0)
        return false;
    frame.height = int(in.Big16());
    frame.width = int(in.Big16());
    const int count = in.Next();
    if (frame.width < 0 || frame.height < 0 || count < 1 || length != 8 + 3 * count)
        return false;
    frame.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    frame.arithmetic = marker >= 0xC9;
    for (int i = 0; i < count; ++i) {
        Component c;
        c.id = in.Next();
        const int sampling = in.Next();
        if (in.Next() < 0)
            return false;
        c.h = std::max(1, sampling >> 4);
        c.v = std::max(1, sampling & 15);
        frame.hMax = std::max(frame.hMax, c.h);
        frame.vMax = std::max(frame.vMax, c.v);
        frame.components.push_back(c);
    }
    return true;
}

// The blocks of a component alone, as the decoder keeps them (whole blocks, in whole MCUs).
std::uint64_t ComponentBlocks(const Frame &f, const Component &c)
{
    const std::uint64_t w = Ceil(std::uint64_t(f.width) * c.h, f.hMax), h = Ceil(std::uint64_t(f.height) * c.v, f.vMax);
    return Ceil(w, 8) * Ceil(h, 8);
}

// The fewest bits a scan of Huffman-coded blocks takes: each block of a sequential scan has a DC
// code and an end-of-block (or coefficient) code of at least a bit each; the first DC scan of a
// progressive picture a bit a block. AC scans of a progressive picture may code runs of empty
// blocks in a few bits, and arithmetic coding in less than a bit: no least.
std::uint64_t LeastScanBits(const Frame &f, const std::vector<int> &ids, int spectralStart)
{
    if (f.arithmetic || (f.progressive && spectralStart != 0))
        return 0;
    const std::uint64_t bitsPerBlock = f.progressive ? 1 : 2;
    if (ids.size() == 1) {
        for (const Component &c : f.components)
            if (c.id == ids[0])
                return bitsPerBlock * ComponentBlocks(f, c);
        return 0;
    }
    const std::uint64_t mcus = Ceil(f.width, 8 * std::uint64_t(f.hMax)) * Ceil(f.height, 8 * std::uint64_t(f.vMax));
    std::uint64_t perMcu = 0;
    for (const int id : ids)
        for (const Component &c : f.components)
            if (c.id == id)
                perMcu += std::uint64_t(c.h) * c.v;
    return bitsPerBlock * mcus * perMcu;
}

// Reads a scan's header and the coded data behind it; gives the marker that ends the data (-1 at
// the device's end) and the data's length.
int ReadScan(DeviceBytes &in, std::vector<int> &ids, int &spectralStart, std::uint64_t &dataBytes)
{
    const std::int64_t length = in.Big16();
    const int count = in.Next();
    if (count < 1 || length != 6 + 2 * count)
        return -1;
    for (int i = 0; i < count; ++i) {
        ids.push_back(in.Next());
        in.Next();
    }
    spectralStart = in.Next();
    if (!in.Skip(2))
        return -1;
    dataBytes = 0;
    for (;;) {
        dataBytes += std::uint64_t(in.SkipUntil(0xFF));
        int b = in.Next();
        if (b < 0)
            return -1;
        do
            b = in.Next();
        while (b == 0xFF);
        if (b < 0)
            return -1;
        if (b != 0 && (b < 0xD0 || b > 0xD7))
            return b;
        dataBytes += 2;
    }
}

} // namespace

JpegLayout ReadJpegLayout(QIODevice &device)
{
    JpegLayout layout;
    DeviceBytes in(device);
    if (in.Next() != 0xFF || in.Next() != 0xD8)
        return layout;
    Frame frame;
    bool haveFrame = false, scansFit = true;
    int scans = 0;
    int marker = -1;
    for (;;) {
        if (marker < 0) {
            int b = in.Next();
            if (b != 0xFF)
                break;
            do
                b = in.Next();
            while (b == 0xFF);
            marker = b;
        }
        if (marker < 0 || marker == 0xD9)
            break;
        const int current = marker;
        marker = -1;
        if (current == 0x01 || (current >= 0xD0 && current <= 0xD7))
            continue;
        if (IsFrameMarker(current) && !haveFrame) {
            if (!ReadFrame(in, current, frame))
                break;
            haveFrame = true;
            layout.jpeg = true;
            layout.width = frame.width;
            layout.height = frame.height;
        } else if (current == 0xDA && haveFrame) {
            std::vector<int> ids;
            int spectralStart = 0;
            std::uint64_t dataBytes = 0;
            marker = ReadScan(in, ids, spectralStart, dataBytes);
            ++scans;
            if (dataBytes * 8 < LeastScanBits(frame, ids, spectralStart))
                scansFit = false;
        } else {
            const std::int64_t length = in.Big16();
            if (length < 2 || !in.Skip(length - 2))
                break;
        }
    }
    layout.complete = haveFrame && marker == 0xD9 && scans > 0 && scansFit;
    if (haveFrame && (frame.progressive || scans > 1))
        for (const Component &c : frame.components)
            layout.coefficientBytes += ComponentBlocks(frame, c) * 64 * 2;
    return layout;
}
