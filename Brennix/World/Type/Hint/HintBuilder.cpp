#include "Brennix/World/Type/Hint/HintBuilder.h"

#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/StringManager.h"

#include <boost/format.hpp>
#include <boost/locale/conversion.hpp>

namespace brennix::world {

namespace {
const std::string hintLineBreak = "<br/>";
}

void HintBuilder::addSeparator()
{
    if (text.empty()) {
        return;
    }
    if (multiLine) {
        text += hintLineBreak;
    } else if (text.size() < hintLineBreak.size() || text.compare(text.size() - hintLineBreak.size(), hintLineBreak.size(), hintLineBreak) != 0) {
        text += "  ";
    }
}

void HintBuilder::addLine(const std::string& line)
{
    if (line.empty()) {
        return;
    }
    addSeparator();
    text += line;
}

void HintBuilder::addAttribute(const std::string& name, const std::string& valueText, const std::string& extraHint)
{
    addSeparator();
    const std::string key = "Attributes/" + name;
    std::string body = extraHint;
    if (const std::string* description = strings->find(key + "Description")) {
        body = *description;
        if (!extraHint.empty()) {
            body += "<br/><br/>" + extraHint;
        }
    }
    text += "<hint><style name='Title'/>" + strings->get(key) + "<br/><style name='Default'/>" + body + "</hint>";
    // A compact entry's icon stays on the line of its value when a label wraps the entries.
    text += strings->get(key + "Icon") + (multiLine ? " " : "<nbsp/>");
    if (multiLine) {
        text += strings->get(key) + " ";
    }
    text += valueText + "<hint/>";
}

void HintBuilder::addValue(const std::string& name, double value)
{
    if (format.hideZero && value == 0.0) {
        return;
    }
    addAttribute(name, ferun::core::toString(value), {});
}

void HintBuilder::addCost(const std::string& name, double cost, double available)
{
    if (format.hideZero && cost == 0.0) {
        return;
    }
    std::string valueText = ferun::core::formatDecimal(cost, 1, true);
    if (cost > available) {
        valueText = "<style color='GUI/Red'/>" + valueText + "<style color='Default'/>";
    }
    addAttribute(name, valueText, {});
}

void HintBuilder::addPositiveValue(const std::string& name, double value)
{
    // A NaN is skipped by neither this test nor the upkeep's.
    if (value <= 0.0) {
        return;
    }
    addAttribute(name, format.format(value, ferun::core::formatDecimal(value, 1, true)), {});
}

void HintBuilder::addFormatted(const std::string& key, double value)
{
    if (format.hideZero && value == 0.0) {
        return;
    }
    addSeparator();
    const std::string& line = strings->get(key);
    // A text that is no valid format shows as it stands; one that uses no argument is fine.
    try {
        boost::format formatted(line);
        formatted.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        text += (formatted % format.formatDouble(value)).str();
    } catch (const boost::io::format_error& error) {
        warnUnfitText(key, "Format text \"" + key + "\" is invalid: " + error.what());
        text += line;
    }
}

void HintBuilder::addUpkeep(const std::string& name, double value)
{
    if (value >= 0.0) {
        return;
    }
    addAttribute(name, ferun::core::toString(-value), {});
}

void HintBuilder::addPercent(const std::string& name, double fraction)
{
    // A NaN is shown: it is no zero to hide.
    if (format.hideZero && fraction == 0.0) {
        return;
    }
    addSeparator();
    format.invert = false;
    const std::string percent = format.formatPercent(fraction);
    const std::string key = "Attributes/" + name;
    if (multiLine) {
        text += "<icon texture='GUI/Bullet'/>" + percent + " " + strings->get(key + "Icon") + " " +
                boost::locale::to_lower(strings->get(key), std::locale());
    } else {
        text += strings->get(key + "Icon") + " " + percent;
    }
}

} // namespace brennix::world
