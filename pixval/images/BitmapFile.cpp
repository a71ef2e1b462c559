/*
 * Lets the bitmap reader take its bytes from an open framework file, through a source that borrows
 * the file for the call and does not own it.
 */
#include "images/BitmapFile.h"

#include "images/BitmapReader.h"

#include "framework/File.h"

#include <algorithm>
#include <limits>

namespace {

class FileSource : public BitmapSource {
public:
    explicit FileSource(CFile &file) : m_file(file) {}
    // A negative length becomes 0, which ReadBitmap answers with an empty block.
    std::uint64_t Length() override { return std::uint64_t(std::max(0L, m_file.GetLength())); }
    std::size_t Read(void *buffer, std::size_t count) override
    {
        const auto chunk = std::min<std::size_t>(count, std::numeric_limits<UINT>::max());
        return m_file.Read(buffer, UINT(chunk));
    }
    void Seek(std::uint64_t position) override { m_file.Seek(long(position), CFile::begin); }

private:
    CFile &m_file;
};

} // namespace

PackedDib ReadBitmapFile(CFile &file)
{
    FileSource source(file);
    return ReadBitmap(source);
}
