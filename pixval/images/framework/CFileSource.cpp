/*
 * Turns the framework file's signed, narrower calls into the byte source's unsigned ones.
 */
#include "images/framework/CFileSource.h"

#include "framework/File.h"

#include <algorithm>
#include <limits>

std::uint64_t CFileSource::Length() { return std::uint64_t(std::max(0L, m_file.GetLength())); }

std::size_t CFileSource::Read(void *buffer, std::size_t count)
{
    // A count beyond UINT is shortened, not wrapped, so Read may give fewer bytes than asked.
    const auto chunk = std::min<std::size_t>(count, std::numeric_limits<UINT>::max());
    return m_file.Read(buffer, UINT(chunk));
}

bool CFileSource::Seek(std::uint64_t position)
{
    if (position > std::uint64_t(std::numeric_limits<long>::max()))
        return false;
    return m_file.Seek(long(position), CFile::begin) == long(position);
}
