#pragma once

#include "Brennix/World/Generator/Generator.h"

namespace brennix::world::generator {

// Holy sites on some of the hegemon ruin tiles.
class HolySites : public Generator {
public:
    using Generator::Generator;

    void generate() override;
};

} // namespace brennix::world::generator
