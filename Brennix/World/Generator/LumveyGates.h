#pragma once

#include "Brennix/World/Generator/Generator.h"

#include <vector>

namespace brennix::world::generator {

// Gate structures (neutral units) on tiles with free building slots and good yields near a
// special resource: at least one for each player whose faction builds its cities on gates.
class LumveyGates : public Generator {
public:
    using Generator::Generator;

    void generate() override;

    // The tiles that received a gate, in placement order.
    const std::vector<Tile*>& getTiles() const { return tiles; }

private:
    std::vector<Tile*> tiles;
};

} // namespace brennix::world::generator
