#include "Ferun/Core/XMLParser.h"

#include "Ferun/Core/Exception.h"

namespace ferun::core {

namespace {

// The whole caption goes into the message: the label's author needs to see which text broke.
std::string describe(const char* problem, const UTF32String& text)
{
    return std::string(problem) + " in \"" + text.toUTF8() + "\".";
}

} // namespace

void XMLParser::parseXMLTag(const UTF32String& text, std::uint64_t from, UTF32String& tagName,
    Attributes& attributes, UTF32String& content, std::uint64_t& tagStart, std::uint64_t& tagEnd)
{
    const std::size_t size = text.size();
    const std::size_t start = from < size ? text.find(U'<', static_cast<std::size_t>(from)) : UTF32String::npos;
    if (start == UTF32String::npos) {
        tagStart = noTag;
        return;
    }
    if (start > 0 && text[start - 1] == U'\\') {
        tagStart = start - 1;
        tagEnd = start + 1;
        tagName = std::u32string(U"\\<");
        return;
    }
    const std::size_t close = text.find(U'>', start + 1);
    if (close == UTF32String::npos) {
        FERUN_THROW(describe("Expected closing >", text));
    }

    std::size_t afterTag; // the index just after the ">" that ends the opening tag
    const std::size_t blank = text.find(U' ', start + 1);
    if (blank != UTF32String::npos && blank < close && text[blank + 1] != U'/') {
        tagName = text.substr(start + 1, blank - start - 1);
        std::size_t index = blank + 1;
        while (index < close && text[index] != U'/') {
            if (text[index] == U' ') {
                ++index;
                continue;
            }
            const std::size_t equals = text.find(U'=', index);
            if (equals == UTF32String::npos) {
                FERUN_THROW(describe("Expected = for each attribute", text));
            }
            const std::size_t open = text.find(U'\'', equals);
            if (open == UTF32String::npos) {
                FERUN_THROW(describe("Expected starting ' for attribute value", text));
            }
            const std::size_t end = text.find(U'\'', open + 1);
            if (end == UTF32String::npos) {
                FERUN_THROW(describe("Expected ending ' for attribute value", text));
            }
            attributes.emplace_back(text.substr(index, equals - index), text.substr(open + 1, end - open - 1));
            index = end + 1;
        }
        // Tags with attributes end in "/>"; one that ends in a bare ">" opens content like a
        // tag without attributes does.
        if (index < size && text[index] == U'/') {
            if (index + 1 >= size || text[index + 1] != U'>') {
                FERUN_THROW(describe("Expected closing >", text));
            }
            afterTag = index + 2;
        } else if (index < size && text[index] == U'>') {
            afterTag = index + 1;
        } else {
            FERUN_THROW(describe("Expected closing >", text));
        }
    } else {
        std::size_t nameEnd = close;
        if (nameEnd > start + 1 && text[nameEnd - 1] == U'/') {
            --nameEnd;
        }
        tagName = text.substr(start + 1, nameEnd - start - 1);
        afterTag = close + 1;
    }

    tagStart = start;
    // afterTag - 1 is the ">" and afterTag - 2 is at least the "<".
    if (text[afterTag - 2] == U'/') {
        content.clear();
        tagEnd = afterTag;
        return;
    }
    // Tags of any name balance each other; the closing tag's name is not compared.
    int depth = 0;
    std::size_t contentEnd = afterTag;
    for (std::size_t index = afterTag; index < size; ++index) {
        const char32_t character = text[index];
        if (character == U'<') {
            ++depth;
        } else if (character == U'/' && text[index - 1] == U'<') {
            if (depth == 1) {
                contentEnd = index - 1;
            }
            depth -= 2;
        } else if (character == U'>') {
            if (text[index - 1] == U'/') {
                --depth;
            } else if (depth == -1) {
                content = text.substr(afterTag, contentEnd - afterTag);
                tagEnd = index + 1;
                return;
            }
        }
    }
    // Never closed: the tag stands alone and the text after it stays ordinary text.
    content.clear();
    tagEnd = afterTag;
}

std::string XMLParser::escape(std::string text)
{
    // Malformed UTF-8 is dropped here rather than by the label: decoding a broken sequence
    // swallows the byte after it, and that byte could be the backslash of an escape.
    const std::string valid = UTF32String::dropMalformedUTF8(text);
    std::string escaped;
    escaped.reserve(valid.size());
    for (const char character : valid) {
        if (character == '<') {
            escaped += '\\';
        }
        escaped += character;
    }
    return escaped;
}

} // namespace ferun::core
