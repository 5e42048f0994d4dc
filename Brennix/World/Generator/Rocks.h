#pragma once

#include "Brennix/World/Generator/Generator.h"

namespace brennix::world::generator {

// Rock clusters on a quarter of the land without forest, resources or buildings.
class Rocks : public Generator {
public:
    using Generator::Generator;

    void generate() override;
};

} // namespace brennix::world::generator
