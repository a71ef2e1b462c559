/*
 * Writes and reads text for desktop entries, where a command line carries two layers of escaping.
 * ExecLine quotes each argument and then passes the whole line through EscapeValue; ParseExecLine
 * undoes the layers in reverse order, so its result matches the arguments ExecLine was given.
 * EscapeXml stands apart and serves markup.
 */
#include "DesktopEntry.h"

namespace progman {

std::string EscapeValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size() + 8);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // Blanks before a value are dropped by readers, so only a leading space needs the
            // escape: " a b" becomes "\sa b".
            out += i == 0 ? "\\s" : " ";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string ExecLine(const std::vector<std::string> &argv)
{
    std::string line;
    for (const std::string &arg : argv) {
        if (!line.empty())
            line += ' ';
        line += '"';
        for (const char c : arg) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                line += '\\';
            // A single % would start a field code such as %f. The argument $5 50% is quoted as
            // "\$5 50%%", and EscapeValue then doubles the backslash.
            if (c == '%')
                line += '%';
            line += c;
        }
        line += '"';
    }
    return EscapeValue(line);
}

// Returns an empty list for malformed input as well as for an empty value: a backslash at the end,
// an unknown escape or a missing closing quote.
std::vector<std::string> ParseExecLine(std::string_view value)
{
    std::string line;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            line += value[i];
            continue;
        }
        if (++i == value.size())
            return {};
        switch (value[i]) {
        case 's':
            line += ' ';
            break;
        case 'n':
            line += '\n';
            break;
        case 't':
            line += '\t';
            break;
        case 'r':
            line += '\r';
            break;
        case '\\':
            line += '\\';
            break;
        default:
            return {};
        }
    }
    std::vector<std::string> argv;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // Steps over the backslash and takes the next character as it is, so an escaped
                // quote does not end the argument. A doubled % gives one.
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                else if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%')
                    ++i;
                arg += line[i];
            }
            if (i == line.size())
                return {};
            ++i;
        } else {
            // Outside quotes the text is taken unchanged up to the next space; backslashes and %%
            // are not reduced here.
            for (; i < line.size() && line[i] != ' '; ++i)
                arg += line[i];
        }
        argv.push_back(std::move(arg));
    }
    return argv;
}

// Works in one pass over the input, so the & of an entity just written is not escaped again. With
// both kinds of quote covered, the result also fits into attribute values.
std::string EscapeXml(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace progman
