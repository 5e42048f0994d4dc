#include "Ferun/Core/UTF32String.h"

#include <cstdint>
#include <cstring>

namespace ferun::core {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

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
        // Captions are mostly ASCII: widen eight such bytes at a time.
        while (end - byte >= 8) {
            std::uint64_t word;
            std::memcpy(&word, byte, sizeof(word));
            if ((word & 0x8080808080808080U) != 0) {
                break;
            }
            for (int index = 0; index < 8; ++index) {
                out[index] = byte[index];
            }
            out += 8;
            byte += 8;
        }
        if (byte == end) {
            break;
        }
        const unsigned char lead = *byte++;
        if (lead < 0x80U) {
            *out++ = lead;
            continue;
        }
        int trailing;
        char32_t value;
        if (lead < 0xC2U) {
            continue; // a stray continuation byte or the lead of an overlong 2-byte form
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
            continue;
        }
        // The byte that breaks a sequence is consumed with it, as the skip conversion of
        // the standard libraries does, so every reader of our files agrees on the text.
        bool broken = false;
        for (int index = 0; index < trailing; ++index) {
            if (byte == end) {
                broken = true;
                break;
            }
            const unsigned char next = *byte++;
            if (!isContinuation(next)) {
                broken = true;
                break;
            }
            value = (value << 6) | (next & 0x3FU);
        }
        if (broken) {
            continue;
        }
        const int needed = value < 0x80U ? 0 : value < 0x800U ? 1 : value < 0x10000U ? 2 : 3;
        if (needed != trailing || value > 0x10FFFFU || (value >= 0xD800U && value <= 0xDFFFU)) {
            continue;
        }
        *out++ = value;
    }
    target.resize(static_cast<std::size_t>(out - target.data()));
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

} // namespace ferun::core
