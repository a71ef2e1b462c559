#pragma once

#include <QByteArray>

#include <cstdint>

class QIODevice;

// A device read byte by byte from its start, in blocks, for the readers that walk a file's
// structure before it is decoded. Past the end every byte reads as -1.
class DeviceBytes {
public:
    explicit DeviceBytes(QIODevice &device);

    int Next()
    {
        if (m_at == m_block.size() && !Refill())
            return -1;
        return std::uint8_t(m_block[m_at++]);
    }
    // Big- and little-endian words; -1 when the device ends inside them.
    std::int64_t Big16();
    std::int64_t Little16();
    std::int64_t Little24();
    std::int64_t Little32();
    // Skips count bytes; false when the device ends first.
    bool Skip(std::int64_t count);
    // Skips the bytes before the next one of that value (which is read next); gives how many,
    // the rest of the device when none is left.
    std::int64_t SkipUntil(std::uint8_t value);

private:
    bool Refill();
    std::int64_t Word(int bytes, bool big);

    QIODevice &m_device;
    QByteArray m_block;
    qsizetype m_at = 0;
};
