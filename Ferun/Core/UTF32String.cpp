#include "Ferun/Core/UTF32String.h"

#include <boost/locale/conversion.hpp>
#include <boost/locale/generator.hpp>

#include <cstdint>
#include <cstring>
#include <locale>
#include <stdexcept>

namespace ferun::core {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// The number of ASCII bytes at the start of [byte, end), counted eight at a time.
std::size_t countASCII(const unsigned char* byte, const unsigned char* end)
{
    const unsigned char* const start = byte;
    while (end - byte >= 8) {
        std::uint64_t word;
        std::memcpy(&word, byte, sizeof(word));
        if ((word & 0x8080808080808080U) != 0) {
            break;
        }
        byte += 8;
    }
    while (byte != end && *byte < 0x80U) {
        ++byte;
    }
    return static_cast<std::size_t>(byte - start);
}

// Decodes one sequence starting at byte (not at the end) and advances past it. Returns false
// for a malformed one, which is then dropped whole: the bytes of a broken sequence go together
// with the first byte that broke it, as the skip conversion of the standard libraries does, so
// every reader of our files agrees on the text.
inline bool decodeSequence(const unsigned char*& byte, const unsigned char* end, char32_t& value)
{
    const unsigned char lead = *byte++;
    if (lead < 0x80U) {
        value = lead;
        return true;
    }
    int trailing;
    if (lead < 0xC2U) {
        return false; // a stray continuation byte or the lead of an overlong 2-byte form
    } else if (lead < 0xE0U) {
        trailing = 1;
        value = lead & 0x1FU;
    } else if (lead < 0xF0U) {
        trailing = 2;
        value = lead & 0x0FU;
    } else if (lead <= 0xF4U) {
        trailing = 3;
        value = lead & 0x07U;
    } else {
        return false;
    }
    for (int index = 0; index < trailing; ++index) {
        if (byte == end) {
            return false;
        }
        const unsigned char next = *byte++;
        if (!isContinuation(next)) {
            return false;
        }
        value = (value << 6) | (next & 0x3FU);
    }
    const int needed = value < 0x80U ? 0 : value < 0x800U ? 1 : value < 0x10000U ? 2 : 3;
    return needed == trailing && value <= 0x10FFFFU && (value < 0xD800U || value > 0xDFFFU);
}

} // namespace

UTF32String::UTF32String(const std::u32string& text) : std::u32string(text) {}

UTF32String::UTF32String(std::u32string&& text) : std::u32string(std::move(text)) {}

UTF32String::UTF32String(const std::string& text) { appendUTF8(*this, text.data(), text.size()); }

UTF32String::UTF32String(const char* text) { appendUTF8(*this, text, std::strlen(text)); }

UTF32String::~UTF32String() = default;

UTF32String& UTF32String::operator+=(const std::u32string& text)
{
    append(text);
    return *this;
}

UTF32String& UTF32String::operator+=(const std::string& text)
{
    appendUTF8(*this, text.data(), text.size());
    return *this;
}

UTF32String& UTF32String::operator+=(const char* text)
{
    appendUTF8(*this, text, std::strlen(text));
    return *this;
}

UTF32String& UTF32String::operator+=(char32_t character)
{
    push_back(character);
    return *this;
}

bool UTF32String::operator==(const UTF32String& text) const
{
    return *this == static_cast<const std::u32string&>(text);
}

bool UTF32String::operator==(const std::u32string& text) const
{
    const std::u32string& self = *this;
    return self.size() == text.size() && self.compare(text) == 0;
}

bool UTF32String::operator==(const std::string& text) const { return *this == UTF32String(text); }

bool UTF32String::operator==(const char* text) const { return *this == UTF32String(text); }

bool UTF32String::operator!=(const UTF32String& text) const { return !(*this == text); }

bool UTF32String::operator!=(const std::u32string& text) const { return !(*this == text); }

bool UTF32String::operator!=(const std::string& text) const { return !(*this == text); }

bool UTF32String::operator!=(const char* text) const { return !(*this == text); }

std::string UTF32String::toUTF8() const
{
    std::string text;
    appendUTF32(text, data(), size());
    return text;
}

void UTF32String::appendUTF8(std::u32string& target, const char* text, std::size_t size)
{
    const auto* byte = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = byte + size;
    // At most one code point per byte: one allocation, and the loop writes through a pointer.
    const std::size_t start = target.size();
    target.resize(start + size);
    char32_t* out = target.data() + start;
    while (byte != end) {
        if (*byte < 0x80U) {
            // Captions are mostly ASCII: widen eight such bytes at a time.
            std::uint64_t word;
            if (end - byte >= 8 && (std::memcpy(&word, byte, sizeof(word)), (word & 0x8080808080808080U) == 0)) {
                for (int index = 0; index < 8; ++index) {
                    out[index] = byte[index];
                }
                out += 8;
                byte += 8;
            } else {
                *out++ = *byte++;
            }
            continue;
        }
        char32_t value;
        if (decodeSequence(byte, end, value)) {
            *out++ = value;
        }
    }
    target.resize(static_cast<std::size_t>(out - target.data()));
}

std::string UTF32String::dropMalformedUTF8(const std::string& text)
{
    std::string valid;
    valid.reserve(text.size());
    const auto* byte = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = byte + text.size();
    while (byte != end) {
        const std::size_t ascii = countASCII(byte, end);
        valid.append(reinterpret_cast<const char*>(byte), ascii);
        byte += ascii;
        const unsigned char* const sequence = byte;
        char32_t value;
        if (byte != end && decodeSequence(byte, end, value)) {
            valid.append(reinterpret_cast<const char*>(sequence), static_cast<std::size_t>(byte - sequence));
        }
    }
    return valid;
}

void UTF32String::appendUTF32(std::string& target, const char32_t* text, std::size_t size)
{
    target.reserve(target.size() + size);
    for (std::size_t index = 0; index < size; ++index) {
        const std::uint32_t value = text[index];
        if (value < 0x80U) {
            target.push_back(static_cast<char>(value));
        } else if (value < 0x800U) {
            target.push_back(static_cast<char>(0xC0U | (value >> 6)));
            target.push_back(static_cast<char>(0x80U | (value & 0x3FU)));
        } else if (value < 0x10000U) {
            if (value >= 0xD800U && value <= 0xDFFFU) {
                continue;
            }
            target.push_back(static_cast<char>(0xE0U | (value >> 12)));
            target.push_back(static_cast<char>(0x80U | ((value >> 6) & 0x3FU)));
            target.push_back(static_cast<char>(0x80U | (value & 0x3FU)));
        } else if (value <= 0x10FFFFU) {
            target.push_back(static_cast<char>(0xF0U | (value >> 18)));
            target.push_back(static_cast<char>(0x80U | ((value >> 12) & 0x3FU)));
            target.push_back(static_cast<char>(0x80U | ((value >> 6) & 0x3FU)));
            target.push_back(static_cast<char>(0x80U | (value & 0x3FU)));
        }
    }
}

UTF32String UTF32String::toUpperCase() const
{
    // The program's locale when it is one of the library's, as the game installs; otherwise
    // one made once, so tools and tests that never switched the locale get the same rules.
    static const std::locale made = [] {
        boost::locale::generator generator;
        try {
            return generator("en_US.UTF-8");
        } catch (const std::runtime_error&) {
            return generator("C.UTF-8");
        }
    }();
    const std::locale current;
    const std::locale& locale = std::has_facet<boost::locale::converter<char>>(current) ? current : made;
    return UTF32String(boost::locale::to_upper(toUTF8(), locale));
}

} // namespace ferun::core
