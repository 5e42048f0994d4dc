#pragma once

#include <string>

namespace ferun::core {

// Text that is laid out glyph by glyph: one code point per element, so positions, lengths
// and cursor steps count characters. Everything else in the engine keeps UTF-8 in
// std::string; this type converts on the way in and out.
//
// Malformed UTF-8 is dropped, never replaced and never reported: a lead byte that is not
// followed by its continuation bytes loses those bytes together with the first byte that
// broke the sequence, overlong forms, surrogates and values above U+10FFFF are dropped
// whole. Encoding drops surrogates and values above U+10FFFF.
class UTF32String : public std::u32string {
public:
    UTF32String() = default;
    UTF32String(const std::u32string& text);
    UTF32String(std::u32string&& text);
    UTF32String(const UTF32String&) = default;
    UTF32String(UTF32String&&) = default;
    UTF32String(const std::string& text);
    UTF32String(const char* text);
    UTF32String& operator=(const UTF32String&) = default;
    UTF32String& operator=(UTF32String&&) = default;
    virtual ~UTF32String();

    virtual UTF32String& operator+=(const std::u32string& text);
    virtual UTF32String& operator+=(const std::string& text);
    virtual UTF32String& operator+=(const char* text);
    virtual UTF32String& operator+=(char32_t character);

    virtual bool operator==(const UTF32String& text) const;
    virtual bool operator==(const std::u32string& text) const;
    virtual bool operator==(const std::string& text) const;
    virtual bool operator==(const char* text) const;
    virtual bool operator!=(const UTF32String& text) const;
    virtual bool operator!=(const std::u32string& text) const;
    virtual bool operator!=(const std::string& text) const;
    virtual bool operator!=(const char* text) const;

    virtual std::string toUTF8() const;
    // The text in capitals by the full Unicode rules: one character may become two ("ß" gives
    // "SS"), so the length may change.
    UTF32String toUpperCase() const;

    // The conversions themselves, for callers that hold plain strings.
    static void appendUTF8(std::u32string& target, const char* text, std::size_t size);
    static void appendUTF32(std::string& target, const char32_t* text, std::size_t size);
    // The UTF-8 text with its malformed sequences dropped exactly as decoding drops them.
    static std::string dropMalformedUTF8(const std::string& text);
};

} // namespace ferun::core
