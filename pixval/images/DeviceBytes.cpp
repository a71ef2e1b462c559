/*
 * Serves bytes, words and skips from one current block of the device. The calls share the block
 * and the position in it, so they can be mixed freely, each going on where the last one stopped.
 */
#include "images/DeviceBytes.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {
constexpr qint64 kBlock = 64 * 1024;
}

DeviceBytes::DeviceBytes(QIODevice &device) : m_device(device) { m_device.seek(0); }

// Replaces a block that must be used up, since unread bytes in it would be lost. A failed read
// counts as the end.
bool DeviceBytes::Refill()
{
    m_block = m_device.read(kBlock);
    m_at = 0;
    return !m_block.isEmpty();
}

std::int64_t DeviceBytes::Word(int bytes, bool big)
{
    // Kept in 64 bits so that the word 0xFFFFFFFF differs from the -1 for a cut one.
    std::int64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        const int b = Next();
        if (b < 0)
            return -1;
        value = big ? value << 8 | b : value | std::int64_t(b) << (8 * i);
    }
    return value;
}

std::int64_t DeviceBytes::Big16() { return Word(2, true); }
std::int64_t DeviceBytes::Little16() { return Word(2, false); }
std::int64_t DeviceBytes::Little24() { return Word(3, false); }
std::int64_t DeviceBytes::Little32() { return Word(4, false); }

bool DeviceBytes::Skip(std::int64_t count)
{
    while (count > 0) {
        const qsizetype left = m_block.size() - m_at;
        if (left == 0) {
            // The block is used up, so the device stands at the reading position. The seek stops
            // one byte short, and reading that last byte shows whether the device reaches so far.
            if (count > kBlock && m_device.seek(m_device.pos() + count - 1)) {
                count = 1;
                continue;
            }
            if (!Refill())
                return false;
            continue;
        }
        const qsizetype step = qsizetype(std::min<std::int64_t>(left, count));
        m_at += step;
        count -= step;
    }
    return true;
}

std::int64_t DeviceBytes::SkipUntil(std::uint8_t value)
{
    std::int64_t skipped = 0;
    for (;;) {
        if (m_at == m_block.size() && !Refill())
            return skipped;
        const char *start = m_block.constData() + m_at;
        const auto left = std::size_t(m_block.size() - m_at);
        const void *found = std::memchr(start, value, left);
        if (found != nullptr) {
            const auto before = static_cast<const char *>(found) - start;
            skipped += before;
            m_at += before;
            return skipped;
        }
        skipped += std::int64_t(left);
        m_at = m_block.size();
    }
}
