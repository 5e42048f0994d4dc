#pragma once

#include "Ferun/Core/UTF32String.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ferun::core {

// The inline mark-up of GUI captions: tags in angle brackets with single-quoted attribute
// values, <style name='Heading'/>, <icon texture='GUI/Bullet'/>, <br/>. A label walks its
// caption tag by tag with parseXMLTag; the two characters backslash and "<" stand for a
// literal "<" and come back as a pseudo-tag named by those two characters.
class XMLParser {
public:
    using Attributes = std::vector<std::pair<UTF32String, UTF32String>>;

    // Finds the first tag at or after from. No tag: tagStart = npos and nothing else changes.
    // tagEnd is the index just after the tag, after its closing tag when it has one; content
    // is the text between the opening and the closing tag (empty when self-closing or never
    // closed). attributes is appended to in source order. A malformed tag throws.
    static void parseXMLTag(const UTF32String& text, std::uint64_t from, UTF32String& tagName,
        Attributes& attributes, UTF32String& content, std::uint64_t& tagStart, std::uint64_t& tagEnd);

    // Makes text safe for a label: every "<" becomes backslash and "<". Malformed UTF-8 is
    // dropped as a label would drop it, so no broken sequence can swallow a backslash.
    static std::string escape(std::string text);

    static constexpr std::uint64_t noTag = static_cast<std::uint64_t>(-1);
};

} // namespace ferun::core
