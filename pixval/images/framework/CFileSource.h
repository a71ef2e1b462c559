#pragma once

#include "images/ByteSource.h"

class CFile;

// An open framework file as a byte source; its file errors (CFileException) pass through.
class CFileSource : public ByteSource {
public:
    explicit CFileSource(CFile &file) : m_file(file) {}
    std::uint64_t Length() override;
    std::size_t Read(void *buffer, std::size_t count) override;
    bool Seek(std::uint64_t position) override;

private:
    CFile &m_file;
};
