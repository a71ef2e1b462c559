#include "images/PackedDib.h"

#include <cstring>
#include <new>
#include <utility>

PackedDib::PackedDib(PackedDib &&other) noexcept
    : m_bytes(std::move(other.m_bytes)), m_size(std::exchange(other.m_size, 0))
{
}

PackedDib &PackedDib::operator=(PackedDib &&other) noexcept
{
    if (this != &other) {
        m_bytes = std::move(other.m_bytes);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

PackedDib PackedDib::Allocate(std::size_t size, Fill fill)
{
    PackedDib dib;
    if (size == 0)
        return dib;
    auto *bytes = fill == Fill::Zero ? new (std::nothrow) std::uint8_t[size]()
                                     : new (std::nothrow) std::uint8_t[size];
    if (bytes == nullptr)
        return dib;
    dib.m_bytes.reset(bytes);
    dib.m_size = size;
    return dib;
}

void PackedDib::Reset() noexcept
{
    m_bytes.reset();
    m_size = 0;
}
