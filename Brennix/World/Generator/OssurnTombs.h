#pragma once

#include "Brennix/World/Generator/Generator.h"

#include <vector>

namespace brennix::world::generator {

// Tomb features on tiles with free building slots and good yields near a special resource:
// at least one for each player whose faction builds its cities on tombs, as far as tiles allow.
class OssurnTombs : public Generator {
public:
    using Generator::Generator;

    void generate() override;

    // The tiles that received a tomb, in placement order.
    const std::vector<Tile*>& getTiles() const { return tiles; }

private:
    std::vector<Tile*> tiles;
};

} // namespace brennix::world::generator
