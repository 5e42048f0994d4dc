#include "Brennix/World/Type/Attribute/ValueFormat.h"

#include "Ferun/Core/LexicalCast.h"

namespace brennix::world {

namespace {
const std::string green = "<style color='GUI/Green'/>";
const std::string red = "<style color='GUI/Red'/>";
const std::string plain = "<style color='Default'/>";
} // namespace

std::string ValueFormat::format(double value, const std::string& text) const
{
    if (hideZero && value == 0.0) {
        return {};
    }
    // A NaN fails every comparison and so lands on the negative side.
    const std::string* colour = nullptr;
    if (!invert) {
        if (value >= 0.0) {
            colour = colorPositive ? &green : nullptr;
        } else {
            colour = colorNegative ? &red : nullptr;
        }
    } else {
        if (value > 0.0) {
            colour = colorPositive ? &red : nullptr;
        } else {
            colour = colorNegative ? &green : nullptr;
        }
    }
    std::string result;
    if (colour != nullptr) {
        result += *colour;
    }
    if (showPlus && (text.empty() || text.front() != '-')) {
        result += '+';
    }
    result += text;
    if (colour != nullptr) {
        result += plain;
    }
    return result;
}

std::string ValueFormat::formatInt(int value) const { return format(value, ferun::core::toString(value)); }

std::string ValueFormat::formatDouble(double value) const
{
    return format(value, ferun::core::formatDecimal(value, 1, false));
}

std::string ValueFormat::formatIntAtLeast(int value, int minimum)
{
    const std::string text = ferun::core::toString(value);
    return value < minimum ? red + text + plain : text;
}

std::string ValueFormat::formatPercent(double fraction) const
{
    const double percent = fraction * 100.0;
    return format(percent, ferun::core::formatDecimal(percent, 1, true)) + "%";
}

} // namespace brennix::world
