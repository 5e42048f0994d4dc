#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Container.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace brennix::world {
class Tile;
}

namespace brennix::scene {

class Scene;
namespace unit {
class Unit;
}

// The scene node of one world tile, under the scene root: everything drawn on or above the
// tile hangs in one of its four layers, which the culling shows by what the controlled player
// knows of the tile (0 always, 1 explored nearby, 2 explored, 3 visible now). Its entity id is
// the world tile's.
class Tile : public ferun::scene::Container, public ferun::core::Entity {
public:
    static constexpr std::uint32_t layerCount = 4;

    Tile(Scene& scene, world::Tile& worldTile);
    ~Tile() override;

    // Adds the component to the layer's container (any layer past the last is layer 0), from
    // any thread; with applyAnimationSpeed set the component first runs at the world's
    // animation speed.
    void addComponent(ferun::scene::Component& component, std::uint32_t layer, bool applyAnimationSpeed);

    // The member of the tile's unit group nearest the point among those alive and shown (the
    // first of equally near ones); none without a unit on the tile or such a member. A unit
    // without a group fails with the entity manager's "Entity does not exist.".
    unit::Unit* getClosestUnit(const ferun::core::Vector& point) const;

    // A one-shot sound of that name on the "Effect" volume at the position, facing the direction,
    // at the pitch; with onlyIfVisible set, only on a tile the controlled player sees now. Nothing
    // without an audio system.
    void playSound(const std::string& name, const ferun::core::Vector& position, const ferun::core::Vector& direction,
                   float pitch, bool onlyIfVisible) const;

    ferun::scene::Container& getLayer(std::uint32_t layer) const;
    world::Tile& getWorldTile() const { return worldTile; }

private:
    std::array<std::unique_ptr<ferun::scene::Container>, layerCount> layers;
    std::mutex layersMutex;
    Scene& gameScene;
    world::Tile& worldTile;
};

} // namespace brennix::scene
