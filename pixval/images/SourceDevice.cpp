#include "images/SourceDevice.h"

#include <algorithm>

SourceDevice::SourceDevice(ByteSource &source) : m_source(source), m_length(0)
{
    try {
        m_length = qint64(std::min<std::uint64_t>(source.Length(), std::uint64_t(INT64_MAX)));
    } catch (...) {
        m_error = std::current_exception();
    }
    open(QIODevice::ReadOnly | QIODevice::Unbuffered); // pos() is then the source's position
}

bool SourceDevice::seek(qint64 position)
{
    if (m_error || position < 0 || position > m_length)
        return false;
    return QIODevice::seek(position);
}

qint64 SourceDevice::readData(char *data, qint64 maxSize)
{
    if (m_error)
        return -1;
    // The device's position moves without a call here when a reader peeks: the source follows
    // it before reading. Staying put asks nothing of the source, which a pipe could not give.
    const qint64 at = pos();
    const qint64 want = std::min(maxSize, m_length - at);
    if (want <= 0)
        return 0;
    try {
        if (at != m_sourcePosition) {
            if (!m_source.Seek(std::uint64_t(at)))
                return -1;
            m_sourcePosition = at;
        }
        const auto n = qint64(ReadFully(m_source, reinterpret_cast<std::uint8_t *>(data), std::size_t(want)));
        m_sourcePosition += n;
        return n;
    } catch (...) {
        m_error = std::current_exception();
        return -1;
    }
}

void SourceDevice::Rewind()
{
    if (m_error || !QIODevice::seek(0) || m_sourcePosition == 0)
        return;
    try {
        if (m_source.Seek(0))
            m_sourcePosition = 0;
    } catch (...) {
        m_error = std::current_exception();
    }
}

void SourceDevice::RethrowError() const
{
    if (m_error)
        std::rethrow_exception(m_error);
}
