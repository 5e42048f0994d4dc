#include "Brennix/World/Type/Attribute/AttributeEffect.h"

#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Attribute/ValueFormat.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/locale/conversion.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cctype>
#include <cmath>

namespace brennix::world {

namespace {

const char* const blanks = " \t\n\v\f\r";

// Sign, digits with at most one point and at least one digit, then an optional exponent with
// digits: the plain decimal form. Words the C library would also take ("nan", "inf", hexadecimal
// "0x1p3") are not numbers here: a mod's typo never brings a NaN or an infinity into the game.
bool isDecimal(const std::string& text)
{
    std::size_t position = 0;
    const auto digits = [&] {
        const std::size_t start = position;
        while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
            ++position;
        }
        return position - start;
    };
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        ++position;
    }
    std::size_t mantissa = digits();
    if (position < text.size() && text[position] == '.') {
        ++position;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        ++position;
        if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
            ++position;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return position == text.size();
}

// The element's attributes, null when it has none. An effect reads up to sixteen of them: the
// attributes are looked up once, rather than through a path from the element for each.
const boost::property_tree::ptree* attributesOf(const boost::property_tree::ptree& element)
{
    const auto found = element.find("<xmlattr>");
    return found == element.not_found() ? nullptr : &found->second;
}

// A number only when its whole text, blanks around it aside, reads as one finite decimal number
// (a value beyond the range of a double does not read either).
std::optional<double> readNumber(const boost::property_tree::ptree* attributes, const char* attribute)
{
    if (attributes == nullptr) {
        return std::nullopt;
    }
    const auto found = attributes->find(attribute);
    if (found == attributes->not_found()) {
        return std::nullopt;
    }
    const std::string& value = found->second.data();
    const std::size_t first = value.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t last = value.find_last_not_of(blanks);
    const std::string text = value.substr(first, last - first + 1);
    if (!isDecimal(text)) {
        return std::nullopt;
    }
    try {
        const double number = ferun::core::toDouble(text);
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

const std::string bullet = "<icon texture='GUI/Bullet'/>";

} // namespace

void AttributeEffect::deserialize(const Node& node)
{
    name = node.first;
    if (!name.empty()) {
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    const boost::property_tree::ptree& element = node.second;
    const boost::property_tree::ptree* attributes = attributesOf(element);
    add = readNumber(attributes, "add").value_or(0.0);
    addMax = readNumber(attributes, "addMax").value_or(add);
    addMin = readNumber(attributes, "addMin").value_or(add);
    set = readNumber(attributes, "base");
    if (!set) {
        set = readNumber(attributes, "set");
    }
    max = readNumber(attributes, "max").value_or(largest);
    maxMax = readNumber(attributes, "maxMax").value_or(max);
    maxMin = readNumber(attributes, "maxMin").value_or(max);
    min = readNumber(attributes, "min").value_or(-largest);
    minMax = readNumber(attributes, "minMax").value_or(min);
    minMin = readNumber(attributes, "minMin").value_or(min);
    mul = readNumber(attributes, "mul").value_or(0.0);
    mulMax = readNumber(attributes, "mulMax").value_or(mul);
    mulMin = readNumber(attributes, "mulMin").value_or(mul);
    checkSlotBounds(element);
}

void AttributeEffect::checkSlotBounds(const boost::property_tree::ptree& element) const
{
    // The slot attributes size every unit's vectors of items and cargo: a value of the
    // definition's own past the cap is a broken file, not a design.
    if (name != "ItemSlots" && name != "CargoSlots" && name != "CargoSlotsRequired") {
        return;
    }
    const double cap = ferun::core::limits::maxUnitSlots;
    for (const char* attribute : {"add", "addMax", "addMin", "base", "set"}) {
        const std::optional<double> value = readNumber(attributesOf(element), attribute);
        if (value && std::abs(*value) > cap) {
            FERUN_THROW(name + " " + attribute + " " + element.get<std::string>(std::string("<xmlattr>.") + attribute) +
                        " is beyond the limit of " + std::to_string(ferun::core::limits::maxUnitSlots) + ".");
        }
    }
}

void AttributeEffect::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (set) {
        attribute.value = *set;
    }
    const double t = parameters.t;
    if (t < 0.0) {
        attribute.mult += mul;
        attribute.add += add;
        if (max < attribute.max) {
            attribute.max = max;
        }
        if (min > attribute.min) {
            attribute.min = min;
        }
        return;
    }
    // t >= 0, and also a NaN t: the ranged form.
    const double u = 1.0 - t;
    attribute.mult = (u * mulMin + t * mulMax) + attribute.mult;
    attribute.add = (u * addMin + t * addMax) + attribute.add;
    const double cap = u * maxMin + t * maxMax;
    if (cap < attribute.max) {
        attribute.max = cap;
    }
    const double floor = u * minMin + t * minMax;
    if (floor > attribute.min) {
        attribute.min = floor;
    }
}

std::string AttributeEffect::formatValue(double value, ValueFormat format) const
{
    format.invert = isInverted();
    if (isPercentage()) {
        return format.format(value, ferun::core::formatDecimal(value * 100.0, 1, true)) + "%";
    }
    return format.formatDouble(value);
}

std::string AttributeEffect::formatBound(double value) const
{
    return formatValue(value, ValueFormat(true, true, false, false, false));
}

std::string AttributeEffect::formatPercentage(double value) const
{
    const ValueFormat format(true, true, isInverted(), false, true);
    return format.format(value, ferun::core::formatDecimal(value * 100.0, 1, true)) + "%";
}

std::string AttributeEffect::getDescription(double t) const
{
    const ferun::core::StringManager& strings = languageOf(getWorld());
    const std::string key = "Attributes/" + name;
    const std::string display = boost::locale::to_lower(strings.get(key), std::locale());
    const std::string* icon = strings.find(key + "Icon");
    const std::string nameText = icon != nullptr ? *icon + " " + display : display;
    const auto signedValue = [this](double value) {
        return formatValue(value, ValueFormat(true, true, false, false, true));
    };

    std::string result;
    const auto addLine = [&result](const std::string& line) {
        if (!result.empty()) {
            result += "<br/>";
        }
        result += line;
    };
    // Every "is not" below counts a NaN as different, so a NaN shows its line.
    const auto differs = [](double value, double neutral) { return !(value == neutral); };

    const double s = set.value_or(0.0);
    double a = 0.0;
    double m = 0.0;
    double lo = -largest;
    double hi = largest;
    if (t == -1.0) {
        a = s + add;
        m = mul;
        lo = min;
        hi = max;
    } else if (t < 0.0) {
        // Another negative t: each range as its two ends; the set value is not shown.
        if (differs(addMin, 0.0) || differs(addMax, 0.0)) {
            addLine(bullet + signedValue(addMin) + "..." + signedValue(addMax) + " " + nameText);
        }
        if (differs(mulMin, 0.0) || differs(mulMax, 0.0)) {
            addLine(bullet + formatPercentage(mulMin) + "..." + formatPercentage(mulMax) + " " + nameText);
        }
        if (differs(minMin, -largest) || differs(minMax, -largest)) {
            addLine(bullet + strings.get("GUI/Min") + " " + formatBound(minMin) + "..." + formatBound(minMax) + " " +
                    nameText);
        }
        if (differs(maxMin, largest) || differs(maxMax, largest)) {
            addLine(bullet + strings.get("GUI/Max") + " " + formatBound(maxMin) + "..." + formatBound(maxMax) + " " +
                    nameText);
        }
        return result;
    } else {
        const double u = 1.0 - t;
        if (differs(addMin, 0.0) || differs(addMax, 0.0)) {
            a = s + (t * addMax + u * addMin);
        }
        if (differs(mulMin, 0.0) || differs(mulMax, 0.0)) {
            m = t * mulMax + u * mulMin;
        }
        if (differs(minMin, -largest) || differs(minMax, -largest)) {
            lo = t * minMax + u * minMin;
        }
        if (differs(maxMin, largest) || differs(maxMax, largest)) {
            hi = t * maxMax + u * maxMin;
        }
    }
    if (differs(a, 0.0)) {
        addLine(bullet + signedValue(a) + " " + nameText);
    }
    if (differs(m, 0.0)) {
        addLine(bullet + formatPercentage(m) + " " + nameText);
    }
    if (differs(lo, -largest)) {
        addLine(bullet + strings.get("GUI/Min") + " " + formatBound(lo) + " " + nameText);
    }
    if (differs(hi, largest)) {
        addLine(bullet + strings.get("GUI/Max") + " " + formatBound(hi) + " " + nameText);
    }
    return result;
}

} // namespace brennix::world
