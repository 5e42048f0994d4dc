#pragma once

#include "Brennix/World/Generator/Generator.h"

#include <vector>

namespace brennix::world::generator {

// The map's points of interest on land: ruins, trader encampments and special resources,
// spread by one selector so no two share a tile; every resource becomes a neutral outpost.
class SpecialFeatures : public Generator {
public:
    using Generator::Generator;

    void generate() override;

};

} // namespace brennix::world::generator
