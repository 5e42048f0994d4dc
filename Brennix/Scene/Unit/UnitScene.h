#pragma once

#include "Ferun/Core/Vector.h"

#include <memory>
#include <string>

namespace ferun::scene {
class Component;
class Scene;
class View;
} // namespace ferun::scene

namespace brennix::world {
class Tile;
class Unit;
class World;
} // namespace brennix::world

namespace brennix::scene::unit {

class UnitGroupManager;

// What the scene units and their visual states need of the scene that holds them: the component
// scene they are built in (blueprints, deletion list, video and audio), the world, the terrain's
// heights, and the scene tiles they hang on and play their sounds through. The game's scene root
// answers it; so does any scene that shows units without a whole map (the portrait, the tests).
class UnitScene {
public:
    virtual ~UnitScene() = default;

    virtual ferun::scene::Scene& getComponentScene() const = 0;
    virtual world::World& getWorld() const = 0;
    virtual UnitGroupManager& getUnitGroupManager() const = 0;

    // The terrain height at the map position, bilinear between the height samples.
    virtual float getHeight(float x, float y) const = 0;
    // The terrain normal at the map position, bilinear and not renormalised.
    virtual ferun::core::Vector getNormal(float x, float y) const = 0;

    // Hangs the component in a layer (0 to 3) of the world tile's scene tile, under the tile's
    // mutex; with copySpeed it first takes the world's animation speed.
    virtual void addComponent(const world::Tile& tile, ferun::scene::Component& component, int layer,
                              bool copySpeed) const = 0;
    // Plays the named sound once on the tile's scene tile (only when the controlled player sees
    // the tile, if asked).
    virtual void playSound(const world::Tile& tile, const std::string& name, const ferun::core::Vector& position,
                           const ferun::core::Vector& direction, float pitch, bool onlyIfVisible) const = 0;
    // Shakes the camera by the strength, falling off to none at 2048 from it, when the controlled
    // player sees the point; a scene without a camera of its own shakes nothing. From any worker.
    virtual void shakeCamera(const ferun::core::Vector& position, double strength) const
    {
        static_cast<void>(position);
        static_cast<void>(strength);
    }
    // Whether the tile lies in the camera's view this frame; a scene without culling sees all.
    virtual bool isTileInView(const world::Tile& tile) const = 0;
    // True while the portrait builds its single member: that member draws into the portrait's
    // queues with the portrait's view.
    virtual bool isBuildingPortrait() const { return false; }
    // The view a member built for the portrait is drawn with; null keeps the scene's.
    virtual ferun::scene::View* getPortraitView() const { return nullptr; }
    // The portrait's member, when it shows the world unit, takes its weapons anew (an upgrade
    // unlocked one); a scene without portrait has none.
    virtual void refreshPortraitWeapons(const world::Unit& unit) const { static_cast<void>(unit); }
    // A patch of the terrain under a tile drawn with the material (the material manager's entry),
    // scaled: what a structure stands on. None in a scene without terrain.
    virtual std::unique_ptr<ferun::scene::Component> createGroundDecal(const std::string& material,
                                                                       const ferun::core::Vector& position,
                                                                       float scale) const;

    // (x, y, height there, 1).
    ferun::core::Vector getPosition(float x, float y) const { return {x, y, getHeight(x, y), 1.0f}; }
    // Half the value at the point and an eighth at each of the four points the radius ahead,
    // behind, left and right of it along the direction (which must have a horizontal part).
    ferun::core::Vector getSmoothedPosition(const ferun::core::Vector& point, const ferun::core::Vector& direction,
                                            float radius) const;
    ferun::core::Vector getSmoothedNormal(const ferun::core::Vector& point, const ferun::core::Vector& direction,
                                          float radius) const;
};

} // namespace brennix::scene::unit
