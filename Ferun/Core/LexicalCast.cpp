#include "Ferun/Core/LexicalCast.h"

#include "Ferun/Core/Exception.h"

#include <boost/locale/encoding_utf.hpp>

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace ferun::core {

namespace {

// The C library's parsers follow the thread's numeric locale; a private "C" locale keeps
// them on the full stop even if something else in the process changes LC_NUMERIC.
locale_t getClassicLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

bool consumedAll(const std::string& text, const char* end) { return end == text.data() + text.size(); }

std::string formatFixed(double value, int decimals)
{
    // Room for the largest double written in fixed notation (309 digits) and its decimals.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) {
        FERUN_THROW("");
    }
    return std::string(buffer, result.ptr);
}

template <typename... Arguments>
std::string format(const char* pattern, Arguments... arguments)
{
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof(buffer), pattern, arguments...);
    if (length < 0) {
        FERUN_THROW("");
    }
    return std::string(buffer, static_cast<std::size_t>(length) < sizeof(buffer) ? static_cast<std::size_t>(length)
                                                                                 : sizeof(buffer) - 1);
}

} // namespace

bool toBool(const std::string& text)
{
    if (text == "0") {
        return false;
    }
    if (text == "1") {
        return true;
    }
    FERUN_THROW(text);
}

int toInt(const std::string& text, int base)
{
    char* end = nullptr;
    errno = 0;
    const std::intmax_t value = std::strtoimax(text.c_str(), &end, base);
    if (errno == ERANGE || !consumedAll(text, end) || value < INT32_MIN || value > INT32_MAX) {
        FERUN_THROW(text);
    }
    return static_cast<int>(value);
}

unsigned int toUnsignedInt(const std::string& text, int base)
{
    char* end = nullptr;
    errno = 0;
    const std::uintmax_t value = std::strtoumax(text.c_str(), &end, base);
    if (errno == ERANGE || !consumedAll(text, end) || value > UINT32_MAX) {
        FERUN_THROW(text);
    }
    return static_cast<unsigned int>(value);
}

unsigned long long toUnsignedLongLongInt(const std::string& text, int base)
{
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, base);
    if (!consumedAll(text, end)) {
        FERUN_THROW(text);
    }
    return value;
}

double toDouble(const std::string& text)
{
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, getClassicLocale());
    if (!consumedAll(text, end)) {
        FERUN_THROW(text);
    }
    return value;
}

float toFloat(const std::string& text)
{
    char* end = nullptr;
    const float value = strtof_l(text.c_str(), &end, getClassicLocale());
    if (!consumedAll(text, end)) {
        FERUN_THROW(text);
    }
    return value;
}

std::string toString(int value) { return format("%d", value); }
std::string toString(unsigned int value) { return format("%u", value); }
std::string toString(long value) { return format("%ld", value); }
std::string toString(unsigned long value) { return format("%lu", value); }
std::string toString(unsigned long long value) { return format("%llu", value); }
std::string toString(long long value) { return format("%lld", value); }

std::string toString(double value)
{
    std::string text = formatFixed(value, 6);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string toString(float value) { return toString(static_cast<double>(value)); }

std::string toString(const void* value) { return format("%p", value); }

std::string toString(const wchar_t* value)
{
    if (value == nullptr) {
        return {};
    }
    return boost::locale::conv::utf_to_utf<char>(value, boost::locale::conv::skip);
}

std::string toHexString(int value) { return format("%x", static_cast<unsigned int>(value)); }

std::string toHexString(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char character : bytes) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= 16) {
            text.push_back(digits[byte >> 4]);
        }
        text.push_back(digits[byte & 15]);
    }
    return text;
}

std::string formatDecimal(double value, unsigned int decimals, bool strip)
{
    std::string text = formatFixed(value, static_cast<int>(decimals));
    if (strip) {
        while (!text.empty()) {
            const char last = text.back();
            if (last == '0') {
                text.pop_back();
            } else {
                if (last == '.') {
                    text.pop_back();
                }
                break;
            }
        }
        if (text == "-0") {
            text = "0";
        }
    }
    return text;
}

std::string& removeTrailing(const std::string& suffix, std::string& text)
{
    if (suffix.empty()) {
        return text;
    }
    while (text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0) {
        text.resize(text.size() - suffix.size());
    }
    return text;
}

std::string& removeTrailingTags(std::string& text)
{
    int depth = 0;
    std::size_t keep = 0; // the number of leading characters that stay
    for (std::size_t index = text.size(); index > 0; --index) {
        const std::size_t position = index - 1;
        const char character = text[position];
        if (character == '>') {
            if (position == 0 || text[position - 1] != '/') {
                keep = index;
                break;
            }
            ++depth;
        } else if (character == '<') {
            --depth;
        } else if (depth == 0) {
            keep = index;
            break;
        }
    }
    text.resize(keep);
    return text;
}

std::string escapeQuotes(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size() + 2);
    for (const char character : text) {
        if (character == '"') {
            escaped.push_back('\\');
        }
        escaped.push_back(character);
    }
    if (escaped.find(',') != std::string::npos) {
        return '"' + escaped + '"';
    }
    return escaped;
}

} // namespace ferun::core
