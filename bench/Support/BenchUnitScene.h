#pragma once

// Header-only: the scene benchmarks that show units include it.
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/World.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/TextureManager.h"

#include "Support/BenchVideo.h"
#include "Support/WorldData.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace ferun::bench {

// The scene the members stand in: flat ground, no scene tiles, no sounds, every tile in view.
class BenchUnitScene : public brennix::scene::unit::UnitScene {
public:
    BenchUnitScene(ferun::scene::Scene& componentScene, brennix::world::World& world)
        : componentScene(componentScene), world(world)
    {
        manager = std::make_unique<brennix::scene::unit::UnitGroupManager>(*this);
    }
    ~BenchUnitScene() override { manager.reset(); }

    ferun::scene::Scene& getComponentScene() const override { return componentScene; }
    brennix::world::World& getWorld() const override { return world; }
    brennix::scene::unit::UnitGroupManager& getUnitGroupManager() const override { return *manager; }
    float getHeight(float, float) const override { return 0.0f; }
    ferun::core::Vector getNormal(float, float) const override { return {0.0f, 0.0f, 1.0f, 0.0f}; }
    // The members' states hang their effects here from the update queues' workers: one lock for
    // the scene root, where the game locks each tile's layers.
    void addComponent(const brennix::world::Tile&, ferun::scene::Component& component, int, bool) const override
    {
        const std::lock_guard lock(componentsMutex);
        componentScene.add(component);
    }
    void playSound(const brennix::world::Tile&, const std::string&, const ferun::core::Vector&,
                   const ferun::core::Vector&, float, bool) const override
    {
    }
    bool isTileInView(const brennix::world::Tile&) const override { return true; }

private:
    ferun::scene::Scene& componentScene;
    brennix::world::World& world;
    std::unique_ptr<brennix::scene::unit::UnitGroupManager> manager;
    mutable std::mutex componentsMutex;
};

// The game's unit meshes, clips and materials in the shared benchmark video system, once.
inline void loadUnitData()
{
    static const bool loaded = [] {
        ferun::video::Video& video = ferun::bench::getVideo().get();
        const std::filesystem::path folder = dataDirectory / "Video";
        video.getTextureManager().addDirectory(folder / "Textures");
        video.getMeshManager().addDirectory(folder / "Meshes");
        video.getAnimationManager().addDirectory(folder / "Animations");
        video.getMaterialManager().addDirectory(folder / "Materials");
        video.getMeshManager().loadUnloaded(1);
        video.getAnimationManager().loadUnloaded(1);
        video.getMaterialManager().loadUnloaded(1);
        return true;
    }();
    static_cast<void>(loaded);
}

} // namespace ferun::bench
