#include "Brennix/World/Type/PropertiesFilter.h"

#include "Brennix/World/Type/Modifier.h"

namespace brennix::world {

std::string PropertiesFilter::getProperties(const Modifier& modifier, const ModifierParameters& parameters) const
{
    return modifier.getProperties(parameters);
}

} // namespace brennix::world
