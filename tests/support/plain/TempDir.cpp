/*
 * Makes a uniquely named directory and keeps its path in m_path, on which the other methods build;
 * an empty path means there is none, and the destructor then removes nothing. MakeDir and Write
 * report no failure, so a test sees the outcome through Exists or Read.
 */
#include "tests/support/plain/TempDir.h"

#include "tests/support/plain/FileBytes.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

TempDir::TempDir(const std::string &prefix)
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / (prefix + "-XXXXXX")).string();
    if (error || !mkdtemp(pattern.data()))
        return;
    // mkdtemp has put the real name into pattern in place. If resolving it fails, the plain name
    // is kept, because the directory exists and still has to be removed.
    const std::filesystem::path resolved = std::filesystem::canonical(pattern, error);
    m_path = error ? pattern : resolved.string();
}

TempDir::~TempDir()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TempDir::MakeDir(const std::string &name) const
{
    std::error_code ignored;
    std::filesystem::create_directories(File(name), ignored);
}

void TempDir::Write(const std::string &name, const std::string &bytes) const
{
    const std::filesystem::path path = File(name);
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    WriteBytes(path.string(), bytes);
}

std::string TempDir::Read(const std::string &name) const { return ReadBytes(File(name)); }

bool TempDir::Exists(const std::string &name) const
{
    std::error_code ignored;
    return std::filesystem::exists(File(name), ignored);
}
