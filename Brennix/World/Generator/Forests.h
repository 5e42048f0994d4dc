#pragma once

#include "Brennix/World/Generator/Generator.h"

namespace brennix::world::generator {

// Forest clusters, larger where the climate is tropical.
class Forests : public Generator {
public:
    using Generator::Generator;

    void generate() override;
};

} // namespace brennix::world::generator
