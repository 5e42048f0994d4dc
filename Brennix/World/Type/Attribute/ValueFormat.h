#pragma once

#include <string>

namespace brennix::world {

// How a number shows in hint mark-up: green on the good side, red on the bad, an explicit plus,
// nothing at all for an exact zero.
class ValueFormat {
public:
    ValueFormat() = default;
    ValueFormat(bool colorNegative, bool colorPositive, bool invert, bool hideZero, bool showPlus)
        : colorNegative(colorNegative), colorPositive(colorPositive), invert(invert), hideZero(hideZero),
          showPlus(showPlus)
    {
    }

    // Decorates a number text the caller made: colour tag, plus sign, text, closing tag.
    std::string format(double value, const std::string& text) const;
    std::string format(int value, const std::string& text) const { return format(static_cast<double>(value), text); }
    std::string formatInt(int value) const;
    // Exactly one decimal: 12 is "12.0".
    std::string formatDouble(double value) const;
    // Red below the minimum, plain otherwise; the flags play no part.
    static std::string formatIntAtLeast(int value, int minimum);
    // A fraction as a percentage with at most one decimal ("25%" for 0.25), decorated by format.
    std::string formatPercent(double fraction) const;

    bool colorNegative = true;
    bool colorPositive = true;
    // Negative values are the good ones (costs, upkeep).
    bool invert = false;
    bool hideZero = false;
    bool showPlus = true;
};

} // namespace brennix::world
