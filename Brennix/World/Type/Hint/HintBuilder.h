#pragma once

#include "Brennix/World/Type/Attribute/ValueFormat.h"

#include <string>

namespace ferun::core {
class StringManager;
}

namespace brennix::world {

// Accumulates the mark-up of one hint: lines, and attribute entries (icon, optional name, value
// and a nested hint with the attribute's name and description). A local of one hint operation.
class HintBuilder {
public:
    // multiLine: one entry per line with its name, lines separated by "<br/>"; otherwise compact
    // entries of icon and value, joined by a no-break space, separated by two blanks.
    HintBuilder(const ferun::core::StringManager& strings, ValueFormat format, bool multiLine)
        : format(format), strings(&strings), multiLine(multiLine)
    {
    }

    void clear() { text.clear(); }
    void addSeparator();
    // An empty line adds nothing, not even a separator.
    void addLine(const std::string& line);
    void addAttribute(const std::string& name, const std::string& valueText, const std::string& extraHint);
    void addValue(const std::string& name, double value);
    void addCost(const std::string& name, double cost, double available);
    void addPositiveValue(const std::string& name, double value);
    void addFormatted(const std::string& key, double value);
    // Upkeep is a negative yield shown as a positive amount; zero and gains add nothing.
    void addUpkeep(const std::string& name, double value);
    // A fraction as a percentage under the attribute's icon (and lower-case name, one a line);
    // from here on no value of the builder is inverted.
    void addPercent(const std::string& name, double fraction);

    const std::string& getText() const { return text; }

private:
    std::string text;
    ValueFormat format;
    const ferun::core::StringManager* strings;
    bool multiLine;
};

} // namespace brennix::world
