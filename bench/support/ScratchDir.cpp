/*
 * Makes a uniquely named directory under the system's temporary one and deletes it on destruction;
 * an empty m_path means that none was made.
 */
#include "support/ScratchDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

ScratchDir::ScratchDir(const std::string &prefix)
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / (prefix + "-XXXXXX")).string();
    if (!error && mkdtemp(pattern.data()))
        m_path = pattern;
}

ScratchDir::~ScratchDir()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
