#include "Brennix/World/PropertiesFilter.h"

#include "Brennix/World/Modifier.h"

namespace brennix::world {

std::string PropertiesFilter::getProperties(const Modifier& modifier, const ModifierParameters& parameters) const
{
    return modifier.getProperties(parameters);
}

} // namespace brennix::world
