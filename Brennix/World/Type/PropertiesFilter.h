#pragma once

#include <string>

namespace brennix::world {

class Modifier;
class ModifierParameters;

// The text that stands for one modifier in a property list; the plain filter takes the
// modifier's own.
class PropertiesFilter {
public:
    virtual ~PropertiesFilter() = default;
    virtual std::string getProperties(const Modifier& modifier, const ModifierParameters& parameters) const;
};

} // namespace brennix::world
