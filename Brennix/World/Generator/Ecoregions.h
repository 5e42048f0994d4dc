#pragma once

#include "Brennix/World/Generator/Generator.h"

namespace brennix::world::generator {

// Covers every land tile with one ecoregion feature ("Arctic", "Desert", "Grassland",
// "Savanna", "Tundra" or "Volcanic"), in clusters of one to four, weighted by the climate at
// the cluster's first tile.
class Ecoregions : public Generator {
public:
    using Generator::Generator;

    void generate() override;
};

} // namespace brennix::world::generator
