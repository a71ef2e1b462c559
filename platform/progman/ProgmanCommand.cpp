/*
 * Parses an execute string into a list of verbs with their arguments, or refuses it whole with a
 * reason. ParseExecute applies the limits on the raw bytes, converts them to UTF-8 and runs a
 * Parser over the text. The parser moves one position forward through the text: Run loops over
 * commands, ParseCommand reads a verb and checks it against kVerbs, and ParseArgs and ParseArg
 * collect the arguments. A helper that fails stores its reason in m_error and returns false or
 * nothing, and Run turns that into the result.
 */
#include "ProgmanCommand.h"

#include "AnsiText.h"

#include <cctype>
#include <optional>

namespace progman {
namespace {

constexpr std::size_t kMaxExecute = 64 * 1024;
constexpr std::size_t kMaxCommands = 256;
// Matches the ten positions of AddItemArg, the longest argument list in kVerbs.
constexpr std::size_t kMaxArgs = 10;

struct VerbInfo {
    const char *name;
    Verb verb;
    std::size_t minArgs;
    std::size_t maxArgs;
};

// Names are in lower case because the parser folds the verb before comparing. The two numbers are
// the least and most arguments accepted, with omitted ones between commas counted.
constexpr VerbInfo kVerbs[] = {
    {"creategroup", Verb::CreateGroup, 1, 2}, {"additem", Verb::AddItem, 1, 10},
    {"deletegroup", Verb::DeleteGroup, 1, 2}, {"showgroup", Verb::ShowGroup, 2, 3},
    {"deleteitem", Verb::DeleteItem, 1, 1},   {"replaceitem", Verb::ReplaceItem, 1, 1},
    {"reload", Verb::Reload, 0, 2},           {"exitprogman", Verb::ExitProgman, 0, 1},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Any C0 or C1 control character, or DEL (the text is UTF-8 here).
bool HasControl(std::string_view text)
{
    // In UTF-8 the C1 controls U+0080 to U+009F are the byte 0xC2 followed by 0x80 to 0x9F, so
    // they take two bytes to recognise. 0xC2 0xA0, the no-break space, passes.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return true;
        if (c == 0xC2 && i + 1 < text.size()) {
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next < 0xA0)
                return true;
        }
    }
    return false;
}

// An omitted number is valid, a lone '-' is not. The limit of 10 characters includes the sign, and
// 9999999999 passes, so a valid number need not fit in 32 bits.
bool IsNumber(std::string_view text)
{
    if (text.empty())
        return true; // omitted
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.size() > 10)
        return false;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// Holds a view, so the text must outlive the parser; the commands it returns own copies of their
// strings.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    ParsedExecute Run()
    {
        ParsedExecute result;
        while (true) {
            SkipSpace();
            if (m_pos == m_text.size())
                break;
            if (result.commands.size() == kMaxCommands)
                return Fail("too many commands");
            std::optional<Command> command = ParseCommand();
            if (!command)
                return Fail(m_error);
            result.commands.push_back(std::move(*command));
        }
        if (result.commands.empty())
            return Fail("no command");
        result.ok = true;
        return result;
    }

private:
    // Starts from a new result, so commands parsed before the error are not handed out.
    ParsedExecute Fail(std::string why) const
    {
        ParsedExecute result;
        result.error = std::move(why);
        return result;
    }

    // Used between commands, where line breaks are allowed. Inside the brackets SkipBlanks accepts
    // just spaces and tabs.
    void SkipSpace()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
    }

    // Returns false so that a bool parser can record the reason and fail in one statement.
    bool Error(std::string why)
    {
        m_error = std::move(why);
        return false;
    }

    // Needs a character at m_pos, which Run ensures by testing for the end first.
    // [ShowGroup(Main,1)] gives the verb ShowGroup with the arguments Main and 1; the parentheses
    // may be left out, as in [Reload].
    std::optional<Command> ParseCommand()
    {
        if (m_text[m_pos] != '[') {
            Error("a command starts with '['");
            return std::nullopt;
        }
        ++m_pos;
        SkipBlanks();
        const std::size_t nameBegin = m_pos;
        while (m_pos < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        std::string name(m_text.substr(nameBegin, m_pos - nameBegin));
        for (char &c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const VerbInfo *info = nullptr;
        for (const VerbInfo &v : kVerbs) {
            if (name == v.name)
                info = &v;
        }
        if (!info) {
            Error("unknown command");
            return std::nullopt;
        }
        Command command{info->verb, {}};
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == '(') {
            ++m_pos;
            if (!ParseArgs(command.args))
                return std::nullopt;
        }
        SkipBlanks();
        if (m_pos >= m_text.size() || m_text[m_pos] != ']') {
            Error("a command ends with ']'");
            return std::nullopt;
        }
        ++m_pos;
        if (command.args.size() < info->minArgs || command.args.size() > info->maxArgs) {
            Error("wrong number of arguments");
            return std::nullopt;
        }
        // Must follow the count check, because NumbersValid reads ShowGroup's second argument
        // without testing that it is there.
        if (!NumbersValid(command)) {
            Error("a number argument is not a number");
            return std::nullopt;
        }
        return command;
    }

    // After '(' up to and including ')'. "()" and "( )" give no arguments.
    bool ParseArgs(std::vector<std::string> &args)
    {
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == ')') {
            ++m_pos;
            return true;
        }
        // A comma promises another argument, even an empty one: (a,,b) gives three and (a,) gives
        // two. This keeps later arguments at their positions in AddItemArg.
        while (true) {
            if (args.size() == kMaxArgs)
                return Error("too many arguments");
            std::string arg;
            if (!ParseArg(arg))
                return false;
            // Tested per argument rather than on the whole text, since line breaks between
            // commands are legal.
            if (HasControl(arg))
                return Error("control character in an argument");
            args.push_back(std::move(arg));
            if (m_pos >= m_text.size())
                return Error("missing ')'");
            if (m_text[m_pos++] == ')')
                return true;
        }
    }

    // One argument; stops on the ',' or ')' after it.
    bool ParseArg(std::string &arg)
    {
        SkipBlanks();
        // Inside quotes, blanks, commas, parentheses and brackets are literal: "a, b)" is one
        // argument. There is no escape for a quote, so the next one closes the argument.
        if (m_pos < m_text.size() && m_text[m_pos] == '"') {
            const std::size_t close = m_text.find('"', m_pos + 1);
            if (close == std::string_view::npos)
                return Error("unbalanced quote");
            arg = std::string(m_text.substr(m_pos + 1, close - m_pos - 1));
            m_pos = close + 1;
            SkipBlanks();
        } else {
            const std::size_t begin = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != ',' && m_text[m_pos] != ')') {
                const char c = m_text[m_pos];
                if (c == '"' || c == '[' || c == ']')
                    return Error("stray quote or bracket in an argument");
                ++m_pos;
            }
            // Drops blanks before the delimiter; those inside stay, so ( My Group ,1) gives "My
            // Group". With nothing before the delimiter the argument is empty, which means
            // omitted.
            std::size_t end = m_pos;
            while (end > begin && IsBlank(m_text[end - 1]))
                --end;
            arg = std::string(m_text.substr(begin, end - begin));
        }
        if (m_pos >= m_text.size() || (m_text[m_pos] != ',' && m_text[m_pos] != ')'))
            return Error("missing ',' or ')' after an argument");
        return true;
    }

    static bool NumbersValid(const Command &command)
    {
        const auto &a = command.args;
        auto numberAt = [&a](std::size_t i) { return i >= a.size() || IsNumber(a[i]); };
        switch (command.verb) {
        case Verb::AddItem:
            for (std::size_t i : {kIconIndex, kXPos, kYPos, kHotKey, kMinimize, kSeparateSpace}) {
                if (!numberAt(i))
                    return false;
            }
            return true;
        case Verb::ShowGroup:
            // The number is required here: IsNumber accepts an empty string, so emptiness needs
            // its own test.
            return !a[1].empty() && numberAt(1) && numberAt(2);
        case Verb::DeleteGroup:
        case Verb::Reload:
            return numberAt(1);
        case Verb::ExitProgman:
            return numberAt(0);
        default:
            return true;
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::string m_error;
};

} // namespace

ParsedExecute ParseExecute(std::string_view bytes)
{
    // One terminating NUL is allowed and does not count towards the length limit; a second one is
    // refused below as embedded.
    if (!bytes.empty() && bytes.back() == '\0')
        bytes.remove_suffix(1);
    if (bytes.size() > kMaxExecute) {
        ParsedExecute tooLong;
        tooLong.error = "execute string too long";
        return tooLong;
    }
    if (bytes.find('\0') != std::string_view::npos) {
        ParsedExecute embedded;
        embedded.error = "NUL inside the execute string";
        return embedded;
    }
    const std::string text = AnsiToUtf8(bytes);
    // The text lives until Run returns, which covers the parser's view of it.
    return Parser(text).Run();
}

} // namespace progman
