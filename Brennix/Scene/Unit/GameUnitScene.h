#pragma once

#include "Brennix/Scene/Unit/UnitScene.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Scene/Frustum.h"

#include <memory>
#include <mutex>

namespace brennix::scene {
class Scene;
}

namespace brennix::scene::unit {

// The game scene as its units see it: the scene root's ground, scene tiles and sounds, and the
// unit group manager, which the scene root owns through it.
class GameUnitScene : public UnitScene {
public:
    // The manager starts hearing the world's unit messages at once.
    explicit GameUnitScene(Scene& scene);
    ~GameUnitScene() override;

    ferun::scene::Scene& getComponentScene() const override;
    world::World& getWorld() const override;
    UnitGroupManager& getUnitGroupManager() const override { return *unitGroupManager; }
    float getHeight(float x, float y) const override;
    ferun::core::Vector getNormal(float x, float y) const override;
    void addComponent(const world::Tile& tile, ferun::scene::Component& component, int layer,
                      bool copySpeed) const override;
    // Nothing on a tile the controlled player does not see when asked so; the sound of the name
    // (or the sound manager's fallback) once, on a one-shot source of the volume "Effect".
    void playSound(const world::Tile& tile, const std::string& name, const ferun::core::Vector& position,
                   const ferun::core::Vector& direction, float pitch, bool onlyIfVisible) const override;
    // The scene root's camera, one shake at a time.
    void shakeCamera(const ferun::core::Vector& position, double strength) const override;
    // The tile's centre lies within a tile's width (256) outside each of the six planes of the
    // scene camera's view volume; the volume is taken afresh whenever the camera moved.
    bool isTileInView(const world::Tile& tile) const override;
    // While the scene's portrait builds its unit.
    bool isBuildingPortrait() const override;
    ferun::scene::View* getPortraitView() const override;
    void refreshPortraitWeapons(const world::Unit& unit) const override;
    // The features' ground decal, without flow.
    std::unique_ptr<ferun::scene::Component> createGroundDecal(const std::string& material,
                                                               const ferun::core::Vector& position,
                                                               float scale) const override;

private:
    Scene& scene;
    mutable ferun::scene::Frustum frustum;
    mutable ferun::core::Matrix frustumViewProjection;
    mutable bool frustumKnown = false;
    mutable std::mutex frustumMutex;
    mutable std::mutex shakeMutex;
    std::unique_ptr<UnitGroupManager> unitGroupManager;
};

} // namespace brennix::scene::unit
