/*
 * Turns the text of a help file into topics held as raw inner HTML, without building a document
 * tree. One pass lists the tags with their offsets, and the title and topic bodies are then cut
 * out of the text between those offsets. Only div elements can become topics; their ids decide
 * whether they are numbered topics or the contents page. The parsed object owns copies of the
 * strings, so the input need not outlive the call.
 */
#include "help/HelpFile.h"

#include <cctype>
#include <vector>

namespace help {
namespace {

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// `word` must already be lower case, because only the text side is folded.
bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view word)
{
    if (pos + word.size() > text.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[pos + i]) != word[i])
            return false;
    }
    return true;
}

// Keeps a longer name such as "divider" from passing as "div".
bool IsNameEnd(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return true;
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    return std::isspace(c) || c == '>' || c == '/';
}

// One tag of the file: where it starts and ends, whether it opens or closes a div.
struct Tag {
    std::size_t begin;
    std::size_t end; // one past '>'
    bool isDiv;
    bool closing;
    std::string id;
};

// The value of attribute `name` in the text of a start tag, or "".
std::string Attribute(std::string_view tag, std::string_view name)
{
    std::size_t pos = 0;
    // Works outward from each equals sign: back over blanks to the name, forward over blanks to
    // the value. In ` id = "0x10"` this finds the name id and the value 0x10.
    while ((pos = tag.find('=', pos)) != std::string_view::npos) {
        std::size_t nameEnd = pos;
        while (nameEnd > 0 && std::isspace(static_cast<unsigned char>(tag[nameEnd - 1])))
            --nameEnd;
        std::size_t nameBegin = nameEnd;
        while (nameBegin > 0 && !std::isspace(static_cast<unsigned char>(tag[nameBegin - 1])))
            --nameBegin;
        std::size_t value = pos + 1;
        while (value < tag.size() && std::isspace(static_cast<unsigned char>(tag[value])))
            ++value;
        std::string text;
        std::size_t next = value;
        if (value < tag.size() && (tag[value] == '"' || tag[value] == '\'')) {
            const std::size_t close = tag.find(tag[value], value + 1);
            // A quote left open takes the rest of the tag as its value.
            const std::size_t stop = close == std::string_view::npos ? tag.size() : close;
            text = std::string(tag.substr(value + 1, stop - value - 1));
            next = stop;
        } else {
            while (next < tag.size() && !std::isspace(static_cast<unsigned char>(tag[next]))
                   && tag[next] != '>')
                ++next;
            text = std::string(tag.substr(value, next - value));
        }
        const std::string_view found = tag.substr(nameBegin, nameEnd - nameBegin);
        if (found.size() == name.size() && StartsWithNoCase(found, 0, name))
            return text;
        // Going on from the end of the value keeps an equals sign inside it, as in title="a=b",
        // from being read as another attribute.
        pos = next > pos ? next : pos + 1;
    }
    return {};
}

// Every tag outside comments, in file order.
std::vector<Tag> ScanTags(std::string_view html)
{
    std::vector<Tag> tags;
    std::size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string_view::npos) {
        // A commented-out div must not reach the list, or it would upset the nesting count in
        // Parse. A comment left open ends the scan, keeping the tags found before it.
        if (html.compare(pos, 4, "<!--") == 0) {
            const std::size_t close = html.find("-->", pos + 4);
            if (close == std::string_view::npos)
                break;
            pos = close + 3;
            continue;
        }
        const std::size_t close = html.find('>', pos);
        if (close == std::string_view::npos)
            break;
        Tag tag{pos, close + 1, false, false, {}};
        std::size_t name = pos + 1;
        if (name < html.size() && html[name] == '/') {
            tag.closing = true;
            ++name;
        }
        tag.isDiv = StartsWithNoCase(html, name, "div") && IsNameEnd(html, name + 3);
        // The name check has ensured that '>' lies at or after name + 3, so the length passed to
        // substr cannot wrap below zero.
        if (tag.isDiv && !tag.closing)
            tag.id = Attribute(html.substr(name + 3, close - name - 3), "id");
        tags.push_back(std::move(tag));
        pos = close + 1;
    }
    return tags;
}

std::string TitleOf(std::string_view html, const std::vector<Tag> &tags)
{
    // The title is the text up to the next tag of whatever kind, so a tag must follow it. The
    // bound i + 1 also copes with an empty list.
    for (std::size_t i = 0; i + 1 < tags.size(); ++i) {
        const Tag &t = tags[i];
        if (!t.closing && StartsWithNoCase(html, t.begin + 1, "title") && IsNameEnd(html, t.begin + 6))
            return std::string(html.substr(t.end, tags[i + 1].begin - t.end));
    }
    return {};
}

}

std::optional<unsigned long> HelpFile::ParseContext(std::string_view text)
{
    // Two characters of prefix and at most eight digits: the value fits in 32 bits, which an
    // unsigned long holds on every platform, so the sum below cannot overflow.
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
        // For "0x1e1" the value goes 1, then 1 * 16 + 14 = 30, then 30 * 16 + 1 = 481.
        value = value * 16 + digit;
    }
    return value;
}

HelpFile HelpFile::Parse(std::string_view html)
{
    HelpFile file;
    const std::vector<Tag> tags = ScanTags(html);
    file.m_title = TitleOf(html, tags);
    // The walk moves on by one tag, not past the body found, so a div with an id nested in a topic
    // is also considered in its own right.
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const Tag &open = tags[i];
        if (!open.isDiv || open.closing || open.id.empty())
            continue;
        // Nested divs are counted so that the body ends at the matching end tag: for div, div,
        // /div, /div the depth goes 1, 2, 1, 0.
        int depth = 1;
        std::size_t j = i + 1;
        for (; j < tags.size(); ++j) {
            if (!tags[j].isDiv)
                continue;
            depth += tags[j].closing ? -1 : 1;
            if (depth == 0)
                break;
        }
        // Without a matching end tag the body runs to the end of the text.
        const std::size_t stop = j < tags.size() ? tags[j].begin : html.size();
        std::string body(html.substr(open.end, stop - open.end));
        const std::optional<unsigned long> context = ParseContext(open.id);
        if (context) {
            // Copied here because the move below gives `body` away. The map is sorted by number
            // and could not tell which topic came first in the file.
            if (!file.m_first)
                file.m_first = body;
            // emplace leaves an existing entry alone, so the first of two topics with the same
            // number wins.
            file.m_topics.emplace(*context, std::move(body));
        } else if (open.id == "contents" && !file.m_contents) {
            file.m_contents = std::move(body);
        }
    }
    return file;
}

std::optional<std::string> HelpFile::Topic(unsigned long context) const
{
    const auto found = m_topics.find(context);
    if (found == m_topics.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> HelpFile::Contents() const
{
    // An empty contents div still counts as a contents page, since the test is whether one was
    // found, not whether it has text.
    return m_contents ? m_contents : m_first;
}

}
