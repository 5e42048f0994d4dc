#pragma once

#include <cstdint>
#include <string>

// Conversions between text and numbers. Numbers in text always use the full stop,
// whatever the user's locale, so files written on one machine read back on any other.
// A rejected text throws the engine exception whose failure text is the offending text.
namespace ferun::core {

bool toBool(const std::string& text);
int toInt(const std::string& text, int base = 10);
unsigned int toUnsignedInt(const std::string& text, int base = 10);
unsigned long long toUnsignedLongLongInt(const std::string& text, int base = 10);
double toDouble(const std::string& text);
float toFloat(const std::string& text);

std::string toString(int value);
std::string toString(unsigned int value);
std::string toString(long value);
std::string toString(unsigned long value);
std::string toString(unsigned long long value);
std::string toString(long long value);
std::string toString(double value);
std::string toString(float value);
std::string toString(const void* value);
std::string toString(const wchar_t* value);
std::string toString(bool value) = delete;

std::string toHexString(int value);
std::string toHexString(const std::string& bytes);

// Fixed-point text with the given number of decimals; strip removes trailing zeros, the
// point left bare and a negative sign on zero.
std::string formatDecimal(double value, unsigned int decimals, bool strip);

// Removes repeated copies of suffix from the end of text while text stays longer than it.
std::string& removeTrailing(const std::string& suffix, std::string& text);
// Removes trailing self-closing mark-up tags such as <br/>.
std::string& removeTrailingTags(std::string& text);

// The text as one entry of a comma-separated list: quotes escaped with a backslash,
// and the whole entry quoted when it holds a comma.
std::string escapeQuotes(const std::string& text);

} // namespace ferun::core
