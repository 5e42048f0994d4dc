#pragma once

#include "Brennix/Scene/Walls.h"
#include "Brennix/World/Map/TileListener.h"
#include "Ferun/Core/EntityManager.h"
#include "Ferun/Core/Random.h"

#include <set>
#include <string>

namespace ferun::video {
class Mesh;
}
namespace brennix::world {
class Faction;
}

namespace brennix::scene {

class Scene;

// Keeps one Walls model per city tile, following the world's tiles: a tile that joins or leaves
// a city changes its neighbours' walls too.
class WallsManager : public ferun::core::EntityManager<Walls>, public world::TileListener {
public:
    explicit WallsManager(Scene& scene);
    ~WallsManager() override;
    WallsManager(const WallsManager&) = delete;
    WallsManager& operator=(const WallsManager&) = delete;

    void onMessage(const world::TileAddedMessage& message) override;
    void onMessage(const world::TileUpdatedMessage& message) override;
    void onMessage(const world::TileRemovedMessage& message) override;
    using world::TileListener::onMessage;

    // The tile's walls built anew, made or deleted as it belongs to a city or not.
    void refresh(const world::Tile& tile);

    // The faction's wall or tower piece; null, with one warning per faction, when the data has
    // none (its cities then stand without walls).
    const ferun::video::Mesh* findPiece(const world::Faction& faction, const std::string& piece);
    // A construct sound's pitch, from the scene's own engine: the rules' draws stay untouched.
    float drawPitch();

    Scene& getScene() const { return scene; }

private:
    ferun::core::Random::Engine pitches;
    Scene& scene;
    std::set<std::string> warned;
};

} // namespace brennix::scene
