#pragma once

#include "Brennix/World/Generator/Generator.h"

namespace brennix::world::generator {

// Clusters of fungus on dry land off the map edge, away from forests, resources and wire weed.
class ZuboidFungus : public Generator {
public:
    using Generator::Generator;

    void generate() override;
};

} // namespace brennix::world::generator
