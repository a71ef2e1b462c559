#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace help {

// A help file is HTML; each topic is an element whose id is its context number in hexadecimal,
// `<div id="0x1e100">...</div>` (commands 0x10000 + id, windows and dialogs 0x20000 + resource
// id), and the contents page is the element with id "contents". Links between topics are
// `href="#0x1e100"` and `href="#contents"`. Topics do not nest: one that is not closed ends where
// the next topic starts, or at the end of the file.
class HelpFile {
public:
    static HelpFile Parse(std::string_view html);

    // The inner HTML of the topic, or nothing when the file has no such topic.
    std::optional<std::string> Topic(unsigned long context) const;
    // The contents page; the first topic of the file when it names no contents.
    std::optional<std::string> Contents() const;
    const std::string &Title() const { return m_title; }
    const std::map<unsigned long, std::string> &Topics() const { return m_topics; }

    // "0x1e100" or "0X1E100" -> 0x1e100; nothing for any other text.
    static std::optional<unsigned long> ParseContext(std::string_view text);

private:
    class Parser;

    std::map<unsigned long, std::string> m_topics;
    std::optional<std::string> m_contents;
    std::optional<unsigned long> m_firstContext;
    std::string m_title;
};

} // namespace help
