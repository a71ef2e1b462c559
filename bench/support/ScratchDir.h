#pragma once

// A fresh directory under the system's temporary directory for a benchmark's files, removed with
// everything in it when the object goes.

#include <string>

class ScratchDir {
public:
    explicit ScratchDir(const std::string &prefix);
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    // False when the directory could not be made.
    bool IsValid() const { return !m_path.empty(); }
    const std::string &Path() const { return m_path; }
    std::string File(const std::string &name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
