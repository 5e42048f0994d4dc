#pragma once

#include "Brennix/World/Generator/Generator.h"

namespace brennix::world::generator {

class LumveyGates;
class OssurnTombs;

// Wire weed clusters; up to five reachable neighbours of each tomb and gate stay free of it.
class WireWeed : public Generator {
public:
    WireWeed(World& world, const OssurnTombs& tombs, const LumveyGates& gates)
        : Generator(world), tombs(tombs), gates(gates)
    {
    }

    void generate() override;

private:
    const OssurnTombs& tombs;
    const LumveyGates& gates;
};

} // namespace brennix::world::generator
