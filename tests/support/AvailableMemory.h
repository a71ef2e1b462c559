#pragma once

#include "images/PictureMemory.h"

#include <cstdint>
#include <optional>

// For its scope, the memory the pictures' checks take as available, in place of the system's.
class AvailableMemory {
public:
    explicit AvailableMemory(std::uint64_t bytes) : m_previous(PictureMemory::SetAvailableSource(&Given))
    {
        Bytes() = bytes;
    }
    ~AvailableMemory() { PictureMemory::SetAvailableSource(m_previous); }
    AvailableMemory(const AvailableMemory &) = delete;
    AvailableMemory &operator=(const AvailableMemory &) = delete;

    static constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

private:
    static std::uint64_t &Bytes()
    {
        static std::uint64_t bytes = 0;
        return bytes;
    }
    static std::optional<std::uint64_t> Given() { return Bytes(); }

    PictureMemory::AvailableSource m_previous;
};
