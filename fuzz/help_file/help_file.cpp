// Help files from anywhere: the parser must take any bytes without crashing, and topics never
// overlap, so together they hold no more text than the file itself.
#include "help/file/HelpFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view html(reinterpret_cast<const char *>(data), size);
    const help::HelpFile file = help::HelpFile::Parse(html);
    std::size_t topics = 0;
    for (const auto &[context, body] : file.Topics()) {
        Check(html.find(body) != std::string_view::npos);
        Check(file.Topic(context) == body);
        topics += body.size();
    }
    Check(topics <= size);
    Check(file.Title().size() <= size);
    const auto contents = file.Contents();
    Check(contents.has_value() || file.Topics().empty());
    if (contents)
        Check(html.find(*contents) != std::string_view::npos);
    return 0;
}
