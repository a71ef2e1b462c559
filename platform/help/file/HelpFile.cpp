/*
 * Splits an HTML help file into a title, topics keyed by context number and a contents page. Parse
 * runs a Parser over the text; it walks from tag to tag, opens a topic at a div whose id names
 * one, and copies the text between into the HelpFile when the topic ends. Topic and Contents then
 * answer from those copies, so the source text is no longer needed after parsing.
 */
#include "help/file/HelpFile.h"

#include <cctype>

namespace help {
namespace {

// The cast matters: tolower is undefined for negative values, which a plain char can hold for
// bytes above 127.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Only `text` is lowered, so `word` must be given in lower case or it can never match.
bool EqualsNoCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[i]) != word[i])
            return false;
    }
    return true;
}

// The element name of a tag's text (what follows '<' or "</"), as written.
std::string_view ElementName(std::string_view tag)
{
    std::size_t end = 0;
    while (end < tag.size() && !IsSpace(tag[end]) && tag[end] != '/')
        ++end;
    return tag.substr(0, end);
}

// The value of attribute `name` in the text of a start tag after its element name, or "".
// One forward pass over name[=value] pairs; a value may be quoted with " or '.
std::string_view Attribute(std::string_view attrs, std::string_view name)
{
    // For `class="a b" id=0x10` and the name id, the first round takes class and steps over its
    // quoted value, blank included; the second finds id and returns 0x10.
    std::size_t pos = 0;
    const std::size_t size = attrs.size();
    while (pos < size) {
        while (pos < size && (IsSpace(attrs[pos]) || attrs[pos] == '/'))
            ++pos;
        const std::size_t nameBegin = pos;
        while (pos < size && !IsSpace(attrs[pos]) && attrs[pos] != '=' && attrs[pos] != '/')
            ++pos;
        const std::string_view found = attrs.substr(nameBegin, pos - nameBegin);
        while (pos < size && IsSpace(attrs[pos]))
            ++pos;
        std::string_view value;
        if (pos < size && attrs[pos] == '=') {
            ++pos;
            while (pos < size && IsSpace(attrs[pos]))
                ++pos;
            if (pos < size && (attrs[pos] == '"' || attrs[pos] == '\'')) {
                const std::size_t close = attrs.find(attrs[pos], pos + 1);
                // A quote that is never closed makes the value run to the end of the tag.
                const std::size_t stop = close == std::string_view::npos ? size : close;
                value = attrs.substr(pos + 1, stop - pos - 1);
                pos = stop == size ? size : stop + 1;
            } else {
                const std::size_t begin = pos;
                while (pos < size && !IsSpace(attrs[pos]))
                    ++pos;
                value = attrs.substr(begin, pos - begin);
            }
        }
        // The first attribute of that name wins. An empty name, as from a stray '=', is passed
        // over.
        if (!found.empty() && EqualsNoCase(found, name))
            return value;
    }
    return {};
}

// What a topic is named by: a context number or the contents page.
struct TopicName {
    std::optional<unsigned long> context;
    bool contents = false;
};

// An id that is neither a number nor exactly "contents" gives nothing, and its div then counts as
// ordinary markup.
std::optional<TopicName> NameOf(std::string_view id)
{
    if (const auto context = HelpFile::ParseContext(id))
        return TopicName{context, false};
    if (id == "contents")
        return TopicName{std::nullopt, true};
    return std::nullopt;
}

} // namespace

// One pass over the tags. Topics do not nest: a topic ends at the end tag of its own div, at the
// start of the next topic, or at the end of the file, so each byte lands in at most one topic and
// time and memory stay linear in the size of the file.
class HelpFile::Parser {
public:
    // Keeps a view of the text and a reference to the result, so both must outlive the parser.
    Parser(std::string_view html, HelpFile &file) : m_html(html), m_file(file) {}

    void Run()
    {
        std::size_t pos = 0;
        while ((pos = m_html.find('<', pos)) != std::string_view::npos) {
            // Comments are skipped whole, so that tags inside them open or close nothing. One that
            // never ends stops the scan.
            if (m_html.compare(pos, 4, "<!--") == 0) {
                const std::size_t close = m_html.find("-->", pos + 4);
                if (close == std::string_view::npos)
                    break;
                pos = close + 3;
                continue;
            }
            const std::size_t close = m_html.find('>', pos);
            if (close == std::string_view::npos)
                break;
            Tag(pos, close + 1);
            pos = close + 1;
        }
        // A topic still open here has had no end tag; it takes the rest of the text.
        Finish(m_html.size());
    }

private:
    void Tag(std::size_t begin, std::size_t end)
    {
        // `begin` is at '<' and `end` is one past '>', so taking two off the length leaves the
        // text between them.
        std::string_view text = m_html.substr(begin + 1, end - begin - 2);
        const bool closing = !text.empty() && text[0] == '/';
        if (closing)
            text.remove_prefix(1);
        const std::string_view element = ElementName(text);
        if (EqualsNoCase(element, "div")) {
            if (closing)
                CloseDiv(begin);
            else
                OpenDiv(begin, end, Attribute(text.substr(element.size()), "id"));
        } else if (!closing && EqualsNoCase(element, "title") && !m_titleSeen) {
            m_titleSeen = true;
            const std::size_t stop = m_html.find('<', end);
            m_file.m_title =
                std::string(m_html.substr(end, (stop == std::string_view::npos ? m_html.size() : stop) - end));
        }
    }

    // A div that names a topic ends the one before it and starts at depth 1. Other divs are
    // counted only inside a topic, so that their end tags are not mistaken for the topic's own.
    void OpenDiv(std::size_t begin, std::size_t end, std::string_view id)
    {
        if (const auto name = NameOf(id)) {
            Finish(begin);
            m_open = Open{*name, end, 1};
        } else if (m_open) {
            ++m_open->depth;
        }
    }

    void CloseDiv(std::size_t begin)
    {
        // In `<div id="0x10">a<div>b</div>c</div>` the depth goes 1, 2, 1, 0, and the body is
        // `a<div>b</div>c`. End tags outside a topic are ignored.
        if (m_open && --m_open->depth == 0)
            Finish(begin);
    }

    void Finish(std::size_t stop)
    {
        if (!m_open)
            return;
        // Copied before the reset, because the name and start are still needed below.
        const Open open = *m_open;
        m_open.reset();
        if (open.name.context) {
            // try_emplace leaves an existing entry alone, so the first topic with a given number
            // is kept and later duplicates are dropped.
            auto [it, added] = m_file.m_topics.try_emplace(*open.name.context);
            if (added) {
                it->second = std::string(m_html.substr(open.bodyBegin, stop - open.bodyBegin));
                // Remembers the first topic in file order, which Contents falls back on.
                if (!m_file.m_firstContext)
                    m_file.m_firstContext = *open.name.context;
            }
        } else if (!m_file.m_contents) {
            m_file.m_contents = std::string(m_html.substr(open.bodyBegin, stop - open.bodyBegin));
        }
    }

    struct Open {
        TopicName name;
        std::size_t bodyBegin;
        int depth;
    };

    std::string_view m_html;
    HelpFile &m_file;
    std::optional<Open> m_open;
    bool m_titleSeen = false;
};

std::optional<unsigned long> HelpFile::ParseContext(std::string_view text)
{
    // Allows "0x" and one to eight digits. Eight hex digits are at most 32 bits, which unsigned
    // long can hold, so the sum below cannot overflow.
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' || Lower(text[1]) != 'x')
        return std::nullopt;
    unsigned long value = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char c = Lower(text[i]);
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else
            return std::nullopt;
        // For "0x1F" the value goes 1, then 1 * 16 + 15 = 31.
        value = value * 16 + digit;
    }
    return value;
}

HelpFile HelpFile::Parse(std::string_view html)
{
    HelpFile file;
    Parser(html, file).Run();
    return file;
}

std::optional<std::string> HelpFile::Topic(unsigned long context) const
{
    const auto found = m_topics.find(context);
    if (found == m_topics.end())
        return std::nullopt;
    return found->second;
}

// A file without a contents page opens at its first numbered topic; with neither, the result is
// empty.
std::optional<std::string> HelpFile::Contents() const
{
    if (m_contents)
        return m_contents;
    if (m_firstContext)
        return Topic(*m_firstContext);
    return std::nullopt;
}

} // namespace help
