#pragma once

// INI profile files as the system writes them: "[Section]" headers and "key=value" lines, names
// kept literally ("Recent File List"), looked up without regard to ASCII case, CR LF line ends.
// Reading tolerates junk (stray lines, NUL bytes, overlong lines are skipped); writing gives a
// sound file, replacing the old one only once the new one is complete.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CProfileFile {
public:
    // Lines longer than this are junk and skipped when reading.
    static constexpr std::size_t kMaxLine = 4096;
    // Only this much of a file is read.
    static constexpr std::size_t kMaxFile = 4 * 1024 * 1024;

    void Parse(std::string_view text);
    std::string Serialize() const;

    // A missing or unreadable file reads as empty; false only when it exists and cannot be read.
    bool Load(const std::string &path);
    bool Save(const std::string &path) const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    std::string GetString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view section, std::string_view key, int fallback) const;
    // Adds the section and key when missing; keys stay in their order.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void SetInt(std::string_view section, std::string_view key, int value);
    // Adds an empty section when there is none of that name.
    void AddSection(std::string_view section);
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);

    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section *Find(std::string_view name);
    const Section *Find(std::string_view name) const;

    std::vector<Section> m_sections;
};
