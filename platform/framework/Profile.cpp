/*
 * Keeps an INI profile in memory as an ordered list of sections, each with an ordered list of
 * entries, and converts it from and to text. Load reads a file and hands its text to Parse, which
 * rebuilds the list; Save writes what Serialize makes of it. Lookups and edits work on the list
 * alone, so a change reaches the disk only through Save. Comments and stray lines are not stored,
 * so a load followed by a save drops them.
 */
#include "framework/Profile.h"

#include "filewrite/AtomicFile.h"
#include "log/IoLog.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folds only A to Z, whatever the locale; other bytes, such as those of UTF-8 letters, must match
// exactly. The size test comes first because std::equal is given no end for b.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// The result is a view into the caller's text and lives no longer than it. Counting '\r' as blank
// is what lets Parse split at '\n' alone and still read CR LF files.
std::string_view Trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Names and values written back must stay one line and one field, and read back as written.
std::string Clean(std::string_view s, bool isKey)
{
    std::string out;
    for (char c : s) {
        if (c == '\r' || c == '\n' || c == '\0' || (isKey && c == '='))
            continue;
        out += c;
    }
    std::string trimmed(Trim(out));
    // A line starting with '[' would be read back as a header and one starting with ';' as a
    // comment, so a key may start with neither.
    if (isKey)
        while (!trimmed.empty() && (trimmed.front() == '[' || trimmed.front() == ';'))
            trimmed.erase(0, 1);
    return trimmed;
}

// Parse ends a section name at the first ']', so "a]b" would come back as "a"; it is stored as
// "ab" instead. The second trim removes a blank that stood before a dropped bracket, as in "a ]".
std::string CleanSection(std::string_view s)
{
    std::string out = Clean(s, false);
    std::erase(out, ']');
    return std::string(Trim(out));
}

} // namespace

// The pointer goes into m_sections, so adding or removing a section can invalidate it.
CProfileFile::Section *CProfileFile::Find(std::string_view name)
{
    for (auto &s : m_sections)
        if (EqualNoCase(s.name, name))
            return &s;
    return nullptr;
}

const CProfileFile::Section *CProfileFile::Find(std::string_view name) const
{
    for (const auto &s : m_sections)
        if (EqualNoCase(s.name, name))
            return &s;
    return nullptr;
}

void CProfileFile::Parse(std::string_view text)
{
    m_sections.clear();
    // Points into m_sections and is set anew at each header, so growth of the vector never leaves
    // it stale. While it is null, entries are dropped.
    Section *current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // For a last line without '\n' this lands beyond the text and ends the loop.
        pos = end + 1;
        if (line.size() > kMaxLine || line.find('\0') != std::string_view::npos)
            continue;
        line = Trim(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) {
                current = nullptr; // a broken header: its entries belong to no section
                continue;
            }
            // Text after the bracket is ignored: "[ Main ] x" names the section "Main".
            const std::string name(Trim(line.substr(1, close - 1)));
            // A header that repeats an earlier name continues that section, so each name is stored
            // once.
            current = Find(name);
            if (!current) {
                m_sections.push_back({name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        // Only the first '=' separates, so "a=b=c" gives key "a" and value "b=c".
        const std::size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos || eq == 0)
            continue;
        const std::string key(Trim(line.substr(0, eq)));
        const std::string value(Trim(line.substr(eq + 1)));
        if (key.empty())
            continue;
        auto it = std::find_if(current->entries.begin(), current->entries.end(),
                               [&](const Entry &e) { return EqualNoCase(e.key, key); });
        // The first of two equal keys wins, as lookups would find it.
        if (it == current->entries.end())
            current->entries.push_back({key, value});
    }
}

// Puts an empty line between sections but none before the first. A section without entries still
// gets its header.
std::string CProfileFile::Serialize() const
{
    std::string out;
    bool first = true;
    for (const auto &s : m_sections) {
        if (!first)
            out += "\r\n";
        first = false;
        out += "[" + s.name + "]\r\n";
        for (const auto &e : s.entries)
            out += e.key + "=" + e.value + "\r\n";
    }
    return out;
}

bool CProfileFile::Load(const std::string &path)
{
    // Only a regular file is read: opening a pipe would wait for a writer, a directory has no text.
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    struct stat st {};
    // Only a successful stat can refuse the path here; when stat fails, the open below decides
    // between missing and unreadable.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        LogIoFailure("profile read", name, "not a regular file");
        m_sections.clear();
        return false;
    }
    // Cleared so that the value read after a failed open is not left over from an earlier call.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Saved at once, since the access call below may overwrite errno.
        const int error = errno;
        m_sections.clear();
        if (::access(path.c_str(), F_OK) != 0)
            return true;
        LogIoFailure("profile read", name, nullptr, error);
        return false;
    }
    // A profile is small; whatever lies beyond the first few megabytes of a broken one is ignored.
    std::string text(kMaxFile, '\0');
    // A file shorter than the buffer sets the fail and end flags but not bad, so bad() alone tells
    // a read error, and gcount gives the real length.
    in.read(text.data(), std::streamsize(text.size()));
    if (in.bad()) {
        LogIoFailure("profile read", name, "read error", errno);
        return false;
    }
    text.resize(std::size_t(in.gcount()));
    Parse(text);
    return true;
}

bool CProfileFile::Save(const std::string &path) const
{
    // Through the user's own link the file it names is replaced, so that the link stays a link.
    // What an earlier run left half written beside it is cleared first; it is never read.
    filewrite::WriteOptions options;
    options.links = filewrite::LinkPolicy::FollowUserLink;
    options.clearStale = filewrite::StaleForms::AlsoEarlierForms;
    options.replaceReadOnly = true;
    // Zero means success; any other value is passed to the log as the error number.
    const int error = filewrite::WriteWholeFile(path, Serialize(), options);
    if (error != 0)
        LogIoFailure("profile save", QFile::decodeName(QByteArray::fromStdString(path)), nullptr, error);
    return error == 0;
}

// Tells a missing key (nullopt) from a key with an empty value (an empty string). GetString and
// GetInt rely on this to choose their fallback.
std::optional<std::string> CProfileFile::Get(std::string_view section, std::string_view key) const
{
    const Section *s = Find(section);
    if (!s)
        return std::nullopt;
    for (const auto &e : s->entries)
        if (EqualNoCase(e.key, key))
            return e.value;
    return std::nullopt;
}

// The fallback stands in only for a missing key; "key=" yields an empty string.
std::string CProfileFile::GetString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    auto value = Get(section, key);
    return value ? *value : std::string(fallback);
}

int CProfileFile::GetInt(std::string_view section, std::string_view key, int fallback) const
{
    auto value = Get(section, key);
    if (!value)
        return fallback;
    // As the system reads profile integers: leading digits with an optional sign, else 0.
    long result = 0;
    // "-12abc" gives -12, while "abc" and an empty value give 0, not the fallback.
    std::size_t i = 0;
    const std::string &v = *value;
    const bool negative = !v.empty() && v[0] == '-';
    if (negative)
        i = 1;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        result = result * 10 + (v[i] - '0');
        // Tested after each digit, so a long run of digits stops before it can grow far:
        // 2147483647 is accepted, 2147483648 returns the fallback.
        if (result > 0x7FFFFFFFL)
            return fallback;
    }
    return int(negative ? -result : result);
}

// The lookup uses the cleaned names, so what is compared is what would be stored. If cleaning
// leaves the section or key empty, the call does nothing.
void CProfileFile::Set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string name = CleanSection(section);
    const std::string k = Clean(key, true);
    if (name.empty() || k.empty())
        return;
    Section *s = Find(name);
    if (!s) {
        m_sections.push_back({name, {}});
        s = &m_sections.back();
    }
    for (auto &e : s->entries)
        if (EqualNoCase(e.key, k)) {
            // Only the value changes; the entry keeps its place and the spelling of its key.
            e.value = Clean(value, false);
            return;
        }
    s->entries.push_back({k, Clean(value, false)});
}

void CProfileFile::SetInt(std::string_view section, std::string_view key, int value)
{
    Set(section, key, std::to_string(value));
}

// An existing section keeps its entries, so the call can be repeated.
void CProfileFile::AddSection(std::string_view section)
{
    const std::string name = CleanSection(section);
    if (!name.empty() && !Find(name))
        m_sections.push_back({name, {}});
}

// The section stays, even when its last key goes. The names are compared as given, without the
// cleaning that Set applies.
void CProfileFile::RemoveKey(std::string_view section, std::string_view key)
{
    if (Section *s = Find(section))
        std::erase_if(s->entries, [&](const Entry &e) { return EqualNoCase(e.key, key); });
}

void CProfileFile::RemoveSection(std::string_view section)
{
    std::erase_if(m_sections, [&](const Section &s) { return EqualNoCase(s.name, section); });
}

// Returns copies, so a caller may add or remove sections while going through them.
std::vector<std::string> CProfileFile::Sections() const
{
    std::vector<std::string> names;
    for (const auto &s : m_sections)
        names.push_back(s.name);
    return names;
}

// An unknown section and one without entries both give an empty list.
std::vector<std::string> CProfileFile::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    if (const Section *s = Find(section))
        for (const auto &e : s->entries)
            keys.push_back(e.key);
    return keys;
}
