#pragma once

#include "Brennix/Scene/Decals.h"
#include "Brennix/World/Map/TileListener.h"
#include "Ferun/Core/EntityManager.h"
#include "Ferun/Core/Vector.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ferun::core {
class MersenneTwister;
}

namespace brennix::scene {

class Scene;

// Lays between none and four decal meshes of a land tile's features onto the terrain and keeps
// them as the tile's Decals model. Every draw for a tile comes from a generator of the manager's
// own seeded with the world's seed and the tile's id, so a tile's decals are the same after
// every load, and the engine that the rules draw from is never touched.
class DecalsManager : public ferun::core::EntityManager<Decals>, public world::TileListener {
public:
    // The places a decal may take before its jitter: three 37 units out at 90, 210 and 330
    // degrees, six 111 units out at 30, 90, ..., 330 degrees.
    static const std::array<ferun::core::Vector, 9> slots;

    explicit DecalsManager(Scene& scene);
    ~DecalsManager() override;
    DecalsManager(const DecalsManager&) = delete;
    DecalsManager& operator=(const DecalsManager&) = delete;

    void onMessage(const world::TileAddedMessage& message) override;
    void onMessage(const world::TileRemovedMessage& message) override;
    using world::TileListener::onMessage;

    // The slots 0 to 8 in the order the draws give them: each draw picks one of those left,
    // whose place the last one takes.
    static std::vector<std::uint32_t> permuteSlots(ferun::core::MersenneTwister& random);

private:
    Scene& scene;
    std::set<std::string> warned;
};

} // namespace brennix::scene
