#include "Brennix/Scene/Unit/State/TileStrike.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

namespace brennix::scene::unit::state {

namespace {

// A one-shot system of the blueprint over the tile, on its effects layer.
void placeOnTile(const Unit& unit, const world::Tile& tile, const std::string& blueprint, float height)
{
    ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
    ferun::core::Blueprint* found = scene::effect::EffectBlueprints::find(scene, blueprint);
    if (found == nullptr) {
        return;
    }
    auto system = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
    system->setBlueprint(found);
    const ferun::core::Vector& position = tile.getPosition();
    ferun::core::Vector where = unit.getUnitScene().getPosition(position.x, position.y);
    where.z += height;
    system->setPosition(where);
    unit.getUnitScene().addComponent(tile, *system, 3, true);
    scene.addToDeletionQueue(std::move(system));
}

} // namespace

void SkyOfFallingStars::begin()
{
    const world::Tile& target = getTargetTile();
    placeOnTile(unit, target, "Effects/FallingStars", 1024.0f);
    State::begin();
}

void SeismicAssault::begin()
{
    State::begin();
    if (!isFirstActingMember()) {
        return;
    }
    placeOnTile(unit, getTargetTile(), "Effects/LavaSmoke", 0.0f);
}

} // namespace brennix::scene::unit::state
