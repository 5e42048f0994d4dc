#include "Brennix/Scene/DecalsManager.h"

#include "Brennix/Scene/Decals.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/RenderQueue/RenderQueueTable.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Type/Map/TerrainObjects.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Video.h"

#include <cmath>

namespace brennix::scene {

using ferun::core::Random;
using ferun::core::Vector;

namespace {

constexpr float decalPi = 3.1415927f;

Vector turned(float x, float y, float degrees)
{
    const float radians = degrees * decalPi / 180;
    return {x * std::cos(radians) - y * std::sin(radians), x * std::sin(radians) + y * std::cos(radians), 0, 0};
}

} // namespace

const std::array<Vector, 9> DecalsManager::slots = {
    turned(0, 37, 0),     turned(0, 37, 120),   turned(0, 37, 240),   turned(0, -111, 0),  turned(0, -111, 60),
    turned(0, -111, 120), turned(0, -111, 180), turned(0, -111, 240), turned(0, -111, 300),
};

DecalsManager::DecalsManager(Scene& scene) : scene(scene) { scene.getWorld().getTileManager().getListeners().add(*this); }

DecalsManager::~DecalsManager() { clearFromListeners(); }

std::vector<std::uint32_t> DecalsManager::permuteSlots(ferun::core::MersenneTwister& random)
{
    std::vector<std::uint32_t> left;
    for (std::uint32_t slot = 0; slot < slots.size(); ++slot) {
        left.push_back(slot);
    }
    std::vector<std::uint32_t> permutation;
    while (!left.empty()) {
        const std::size_t index = Random::getInt(random, std::size_t{0}, left.size() - 1);
        permutation.push_back(left[index]);
        left[index] = left.back();
        left.pop_back();
    }
    return permutation;
}

void DecalsManager::onMessage(const world::TileAddedMessage& message)
{
    const world::Tile& tile = message.getEntity();
    // Tiles made before the scene's build (a map being generated) get their decals when the
    // build has the world announce them again, on a built ground.
    Tile* sceneTile = scene.getTiles().find(tile.getID());
    if (sceneTile == nullptr || tile.getLevel() < 2) {
        return;
    }
    // A model of an earlier build hangs under the tile that replaced its old one.
    if (Decals* existing = find(tile.getID())) {
        sceneTile->addComponent(*existing, 1, false);
        return;
    }
    const world::Decals decals = tile.getDecals();
    if (decals.getMeshes().empty() || decals.getTotalWeight() <= 0) {
        return;
    }
    ferun::core::MersenneTwister random(scene.getWorld().getWorldParameters().getSeed() + tile.getID());
    const auto count = Random::getInt(random, 0, 4);
    if (count == 0) {
        return;
    }
    ferun::video::Video& video = scene.getVideo();
    const Ground& ground = scene.getGround();
    ferun::video::Mesh& target = ground.createMesh("");
    std::vector<std::uint32_t> permutation = permuteSlots(random);
    for (std::int32_t decal = 0; decal < count; ++decal) {
        const std::uint32_t slot = permutation.back();
        permutation.pop_back();
        const float angle = Random::getReal(random, 0.0f, 360.0f) * decalPi / 180;
        const float distance = Random::getReal(random, 0.0f, 64.0f);
        const Vector offset = slots[slot] + Vector(std::cos(angle), std::sin(angle), 0, 0) * distance;
        const std::string& name = decals.getRandomMesh(random);
        const float scale = Random::getReal(random, 0.5f, 1.0f);
        const float turn = Random::getReal(random, 0.0f, 360.0f);
        const ferun::video::Mesh* source = video.getMeshManager().find(name);
        // Decals are flat triangle lists: another mesh in their place is left out.
        if (source == nullptr || source->getIndices() != nullptr) {
            if (warned.insert(name).second) {
                FERUN_LOG_WARNING("The decal mesh \"" + name + "\" is missing or indexed; it is left out.");
            }
            continue;
        }
        Vector position = tile.getPosition() + offset;
        position.z = tile.getPosition().z;
        position.w = tile.getPosition().w;
        ground.projectMesh(target, *source, position, turn, scale, 16, false, false);
    }
    target.invalidate();

    auto model = std::make_unique<Decals>(scene);
    model->setMesh(&target);
    model->setMaterial(video.getMaterialManager().find("Terrain/Decals"));
    if (renderqueue::hasPipeline(scene, "GroundDecals")) {
        model->addRenderQueue("GroundDecals", nullptr);
    }
    Decals* added = add(std::move(model), tile.getID());
    sceneTile->addComponent(*added, 1, false);
}

void DecalsManager::onMessage(const world::TileRemovedMessage& message)
{
    Decals* decals = find(message.getEntity().getID());
    if (decals == nullptr) {
        return;
    }
    ferun::video::Video& video = scene.getVideo();
    if (decals->getMesh() != nullptr) {
        if (std::unique_ptr<ferun::video::Mesh> mesh = video.getMeshManager().remove(decals->getMesh()->getName())) {
            // Frames in flight may still draw it.
            video.getDeletionQueue().add(std::move(mesh));
        }
    }
    remove(message.getEntity().getID());
}

} // namespace brennix::scene
