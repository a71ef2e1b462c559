#pragma once

// A fresh directory under the system's temporary directory for a test's or a benchmark's files,
// removed with everything in it when the object goes. Paths are relative to it unless absolute.

#include <string>

class TempDir {
public:
    explicit TempDir(const std::string &prefix);
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    // False when the directory could not be made.
    bool IsValid() const { return !m_path.empty(); }
    // The directory itself, its links resolved.
    const std::string &Path() const { return m_path; }
    std::string File(const std::string &name) const { return m_path + "/" + name; }

    void MakeDir(const std::string &name) const;
    // Writes the file, and the folders above it that are missing.
    void Write(const std::string &name, const std::string &bytes) const;
    // The file's bytes, empty when it cannot be read.
    std::string Read(const std::string &name) const;
    bool Exists(const std::string &name) const;

private:
    std::string m_path;
};
