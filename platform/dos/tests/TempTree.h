/*
 * Gives a test its own directory on disk, with helpers that take paths relative to it. The
 * constructor creates it and the destructor deletes it with its contents; copying is disabled
 * because two owners would delete the same tree.
 */
#pragma once
// A temporary directory tree for the tests, removed again at the end of the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempTree {
public:
    TempTree()
    {
        // mkdtemp replaces the six X's in place, so pattern then holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "dosXXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "mkdtemp failed";
        // Resolves symbolic links, so Root() compares equal to paths the system reports.
        m_root = std::filesystem::canonical(pattern).string();
    }
    ~TempTree() { std::filesystem::remove_all(m_root); }
    TempTree(const TempTree &) = delete;
    TempTree &operator=(const TempTree &) = delete;

    const std::string &Root() const { return m_root; }
    std::string Path(const std::string &rel) const { return m_root + "/" + rel; }
    void MakeDir(const std::string &rel) const { std::filesystem::create_directories(Path(rel)); }
    // The parent directory must exist already, since ofstream creates none.
    void Write(const std::string &rel, const std::string &bytes) const
    {
        std::ofstream(Path(rel), std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, so use Exists to tell it from an empty one.
    std::string Read(const std::string &rel) const
    {
        std::ifstream in(Path(rel), std::ios::binary);
        std::ostringstream bytes;
        if (in)
            bytes << in.rdbuf();
        return bytes.str();
    }
    bool Exists(const std::string &rel) const { return std::filesystem::exists(Path(rel)); }

private:
    std::string m_root;
};
