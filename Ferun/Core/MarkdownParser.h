#pragma once

#include <string>

namespace ferun::core {

// Turns Markdown (patch notes, mod descriptions) into the GUI's inline mark-up: headings
// become styles, list items bullet icons, blocks line breaks. Plain CommonMark: no tables,
// no strikethrough, no task lists, no bare links. Never fails; whatever the Markdown
// parser reports is ignored and the output built so far is kept.
class MarkdownParser {
public:
    // For our own texts: mark-up tags written into the Markdown reach the output unchanged.
    std::string parse(const std::string& markdown) const;

    // For texts from outside (mod descriptions, peers): every "<" of the source reaches the
    // output as backslash and "<", so the only tags in the result are the conversion's own
    // and the label parser can neither fail on nor be steered by the text. Malformed UTF-8
    // is dropped first.
    std::string parseUntrusted(const std::string& markdown) const;

private:
    std::string convert(const std::string& markdown, bool untrusted) const;
};

} // namespace ferun::core
