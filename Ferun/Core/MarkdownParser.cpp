#include "Ferun/Core/MarkdownParser.h"

#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"

#include <md4c.h>

#include <algorithm>
#include <cstring>

namespace ferun::core {

namespace {

const char* const lineBreak = "<br/>";

struct Output {
    std::string text;
    bool untrusted;
};

Output& outputOf(void* userData) { return *static_cast<Output*>(userData); }

void appendEscaped(std::string& output, const MD_CHAR* text, MD_SIZE size, bool lineFeedsToBreaks)
{
    const char* const end = text + size;
    const char* const specials = lineFeedsToBreaks ? "<\n" : "<";
    while (text != end) {
        const char* const special = std::find_first_of(text, end, specials, specials + std::strlen(specials));
        output.append(text, static_cast<std::size_t>(special - text));
        if (special == end) {
            break;
        }
        output += *special == '<' ? "\\<" : lineBreak;
        text = special + 1;
    }
}

int enterBlock(MD_BLOCKTYPE type, void* detail, void* userData)
{
    std::string& output = outputOf(userData).text;
    if (type == MD_BLOCK_LI) {
        // The item's own break starts it, so the breaks of a previous item do not pile up.
        removeTrailing(lineBreak, output);
        output += "<br/> <icon texture='GUI/Bullet'/> ";
    } else if (type == MD_BLOCK_H) {
        output += static_cast<const MD_BLOCK_H_DETAIL*>(detail)->level == 1 ? "<style name='Title'/>"
                                                                              : "<style name='Heading'/>";
    }
    return 0;
}

int leaveBlock(MD_BLOCKTYPE type, void* detail, void* userData)
{
    std::string& output = outputOf(userData).text;
    switch (type) {
    case MD_BLOCK_DOC:
        break;
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
    case MD_BLOCK_LI:
    case MD_BLOCK_CODE:
        output += lineBreak;
        break;
    case MD_BLOCK_H:
        output += "<style name='Default'/><br/>";
        if (static_cast<const MD_BLOCK_H_DETAIL*>(detail)->level == 1) {
            output += lineBreak;
        }
        break;
    default: // quotes, thematic breaks, raw HTML, paragraphs and table parts
        output += "<br/><br/>";
        break;
    }
    return 0;
}

int enterSpan(MD_SPANTYPE type, void* /*detail*/, void* userData)
{
    std::string& output = outputOf(userData).text;
    if (type == MD_SPAN_EM) {
        output += "<style name='Italic'/>";
    } else if (type == MD_SPAN_STRONG) {
        output += "<style name='Bold'/>";
    }
    return 0;
}

int leaveSpan(MD_SPANTYPE type, void* /*detail*/, void* userData)
{
    // Styles do not nest: leaving bold inside italics goes back to the default style.
    if (type == MD_SPAN_EM || type == MD_SPAN_STRONG) {
        outputOf(userData).text += "<style name='Default'/>";
    }
    return 0;
}

int text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* userData)
{
    Output& output = outputOf(userData);
    switch (type) {
    case MD_TEXT_BR:
    case MD_TEXT_SOFTBR:
        output.text += lineBreak;
        break;
    case MD_TEXT_NULLCHAR:
        output.text += "\xEF\xBF\xBD";
        break;
    case MD_TEXT_CODE:
        appendEscaped(output.text, text, size, true);
        break;
    default:
        if (output.untrusted) {
            appendEscaped(output.text, text, size, false);
        } else {
            output.text.append(text, size);
        }
        break;
    }
    return 0;
}

const MD_PARSER parser = {
    0, // ABI version
    0, // plain CommonMark
    enterBlock,
    leaveBlock,
    enterSpan,
    leaveSpan,
    text,
    nullptr,
    nullptr,
};

} // namespace

std::string MarkdownParser::parse(const std::string& markdown) const { return convert(markdown, false); }

std::string MarkdownParser::parseUntrusted(const std::string& markdown) const
{
    // Malformed UTF-8 goes first: decoding a broken sequence in the label would swallow the
    // byte after it, and that byte could be the backslash that escapes a "<".
    return convert(UTF32String::dropMalformedUTF8(markdown), true);
}

std::string MarkdownParser::convert(const std::string& markdown, bool untrusted) const
{
    Output output{{}, untrusted};
    // Mark-up makes the text longer; one allocation up front instead of a chain of copies.
    output.text.reserve(2 * markdown.size());
    // md4c counts in 32 bits; anything longer is cut rather than wrapped around.
    const auto size = static_cast<MD_SIZE>(std::min<std::size_t>(markdown.size(), 0xFFFFFFFFU));
    (void)md_parse(markdown.data(), size, &parser, &output);
    // The last block's closing break.
    if (output.text.size() >= 5) {
        output.text.resize(output.text.size() - 5);
    }
    return std::move(output.text);
}

} // namespace ferun::core
