#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/MarkdownParser.h"
#include "Ferun/Core/XMLParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace ferun::core;

namespace {

// Walks a caption as a label does. Every tag must lie inside the text and every step must
// move forward; returns false when a tag is malformed.
bool walk(const UTF32String& text, bool onlyOwnTags)
{
    std::uint64_t from = 0;
    for (;;) {
        UTF32String name;
        XMLParser::Attributes attributes;
        UTF32String content;
        std::uint64_t start = 0;
        std::uint64_t end = 0;
        try {
            XMLParser::parseXMLTag(text, from, name, attributes, content, start, end);
        } catch (const Exception&) {
            return false;
        }
        if (start == XMLParser::noTag) {
            return true;
        }
        if (start >= end || end > text.size() || end <= from || content.size() > end - start) {
            std::abort();
        }
        if (onlyOwnTags && name != "style" && name != "icon" && name != "br" && name != "\\<") {
            std::abort();
        }
        from = end;
    }
}

} // namespace

// Mod descriptions and patch notes go through the Markdown conversion into labels.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        logger.setLogFile({});
        return true;
    }();
    (void)quiet;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const MarkdownParser parser;

    // Outside text may never produce a tag a label rejects or one it did not ask for.
    if (!walk(UTF32String(parser.parseUntrusted(input)), true)) {
        std::abort();
    }
    (void)walk(UTF32String(parser.parse(input)), false);
    (void)walk(UTF32String(input), false);
    if (!walk(UTF32String(XMLParser::escape(input)), true)) {
        std::abort();
    }
    return 0;
}
