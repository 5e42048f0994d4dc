#pragma once

#include "Brennix/World/Generator/Generator.h"

namespace brennix::world::generator {

// Rivers as chains of "River" features: each starts with its mouth on a coast tile and climbs
// inland, never downhill, never touching another river, preferring tiles away from water,
// until its random length or the map's river budget is used up.
class Rivers : public Generator {
public:
    using Generator::Generator;

    void generate() override;
};

} // namespace brennix::world::generator
