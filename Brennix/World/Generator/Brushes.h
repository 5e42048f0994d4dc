#pragma once

#include "Brennix/World/Generator/Generator.h"

namespace brennix::world::generator {

// Brush clusters on a quarter of the free land; light brush on the rest of it.
class Brushes : public Generator {
public:
    using Generator::Generator;

    void generate() override;
};

} // namespace brennix::world::generator
