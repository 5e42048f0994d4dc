#pragma once

#include "Brennix/World/Generator/Generator.h"

namespace brennix::world::generator {

// Clusters of old ruins on dry land off the map edge.
class HegemonRuins : public Generator {
public:
    using Generator::Generator;

    void generate() override;
};

} // namespace brennix::world::generator
