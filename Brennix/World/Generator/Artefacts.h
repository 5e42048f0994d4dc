#pragma once

#include "Brennix/World/Generator/Generator.h"
#include "Brennix/World/Generator/GroupScaling.h"

#include <vector>

namespace brennix::world::generator {

class LumveyGates;
class OssurnTombs;
class PlayerStarterUnits;

// Capturable artefacts away from the players' starts, each with a guard of enslavers that
// grows with the distance from the nearest start.
class Artefacts : public Generator {
public:
    // One guarded artefact as placed: its tile, its type and its guards as drawn.
    struct Placement {
        Tile* tile;
        const UnitType* artefact;
        ScaledGroup guards;
    };

    Artefacts(World& world, const OssurnTombs& tombs, const PlayerStarterUnits& starts, const LumveyGates& gates)
        : Generator(world), tombs(tombs), starts(starts), gates(gates)
    {
    }

    void generate() override;

    const std::vector<Placement>& getPlacements() const { return placements; }

private:
    const OssurnTombs& tombs;
    const PlayerStarterUnits& starts;
    const LumveyGates& gates;
    std::vector<Placement> placements;
};

} // namespace brennix::world::generator
