#pragma once

#include "Brennix/World/Support/TestWorld.h"

#include <cstdint>
#include <string>

namespace brennix::test {

// A new game on a loaded world: the players the lobby made (Alpha, Beta, Alpha, ...; the first
// human, the others computer players, all of one team), then the map the generator makes of the
// seed, every density at the middle entry of its list as a new player's settings have.
class GeneratedWorld {
public:
    // size: the preset's index (0 small, 1 medium, 2 large).
    GeneratedWorld(std::uint32_t seed, std::uint32_t players, std::uint32_t size = 0);

    world::World& get() const { return world.get(); }
    TestApplication& getApplication() const { return world.getApplication(); }

    // One line per tile: level, features in order, region name, river directions, unit type.
    std::string dump() const;
    // One character per tile, a row per line: '~' ocean, '.' coast, 'R' river, '*' a resource,
    // 'T' forest, 'w' wire weed, 'n' rocks, 'h' ruins and holy sites, else the land's level.
    std::string picture() const;

private:
    TestWorld world;
};

// The 64-bit FNV-1a hash of the text: one number pins a long dump.
std::uint64_t fingerprint(const std::string& text);

} // namespace brennix::test
