#include "Brennix/Scene/Unit/State/TileStrike.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Effect/GroundExplosions.h"
#include "Brennix/Scene/Effect/GroundExplosionsEmitter.h"
#include "Brennix/Scene/Weapon/Weapon.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <mutex>
#include <set>
#include <utility>

namespace brennix::scene::unit::state {

namespace {

// A system of the blueprint, looking up when asked; none without the blueprint.
std::unique_ptr<ferun::scene::SimpleParticleSystem> makeSystem(const Unit& unit, const std::string& blueprint,
                                                               bool upward)
{
    ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
    ferun::core::Blueprint* found = scene::effect::EffectBlueprints::find(scene, blueprint);
    if (found == nullptr) {
        return nullptr;
    }
    auto system = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
    system->setBlueprint(found);
    scene::effect::EffectBlueprints::runWithFrames(scene, *system);
    if (upward) {
        system->lookAt({0.0f, 0.0f, 1.0f, 1.0f}, {-1.0f, 0.0f, 0.0f, 1.0f});
    }
    return system;
}

// A one-shot system of the blueprint at the point, on the tile's effects layer.
void placeAt(const Unit& unit, const world::Tile& tile, const std::string& blueprint, ferun::core::Vector where,
             bool upward)
{
    std::unique_ptr<ferun::scene::SimpleParticleSystem> system = makeSystem(unit, blueprint, upward);
    if (!system) {
        return;
    }
    where.w = 1.0f;
    system->setPosition(where);
    unit.getUnitScene().addComponent(tile, *system, 3, true);
    unit.getUnitScene().getComponentScene().addToDeletionQueue(std::move(system));
}

// The same over the tile's ground by the height.
void placeOnTile(const Unit& unit, const world::Tile& tile, const std::string& blueprint, float height)
{
    const ferun::core::Vector& position = tile.getPosition();
    ferun::core::Vector where = unit.getUnitScene().getPosition(position.x, position.y);
    where.z += height;
    placeAt(unit, tile, blueprint, where, false);
}

// The world's weapon type of the name, whose explosions a strike ends in; null after one warning
// per name when the data lacks it or its look: the strike still falls, without its explosions.
const world::WeaponType* findWeaponType(const Unit& unit, const std::string& name)
{
    const world::WeaponType* type = unit.getUnit().getWorld().getWeaponTypeManager().find(name);
    if (type != nullptr && type->getModel() == nullptr) {
        type = nullptr;
    }
    if (type == nullptr) {
        static std::mutex warnedMutex;
        static std::set<std::string> warned;
        const std::lock_guard<std::mutex> lock(warnedMutex);
        if (warned.insert(name).second) {
            FERUN_LOG_WARNING("Weapon type \"" + name + "\" does not exist. The strike's explosions are not shown.");
        }
    }
    return type;
}

// The tile's position raised by the height.
ferun::core::Vector above(const world::Tile& tile, float height)
{
    ferun::core::Vector where = tile.getPosition();
    where.z += height;
    where.w = 1.0f;
    return where;
}

// An emitter of the blueprint whose particles stand on the ground, at the tile's position; its
// system runs it. Its defaults without the blueprint.
std::unique_ptr<scene::effect::GroundExplosionsEmitter> makeGroundEmitter(const UnitScene& scene, const world::Tile& tile,
                                                                           const std::string& blueprint)
{
    auto emitter = std::make_unique<scene::effect::GroundExplosionsEmitter>(scene);
    scene::effect::EffectBlueprints::apply(scene.getComponentScene(), *emitter, blueprint);
    emitter->clearUpdateQueues();
    emitter->setPosition(above(tile, 0.0f));
    emitter->updateTransformation();
    return emitter;
}

// The weapon's explosions on the tile, burst by one emitter of the blueprint, left to the
// deletion list; none without a weapon.
void explodeOnTile(const Unit& unit, const world::Tile& tile, const world::Weapon* weapon, const std::string& blueprint)
{
    if (weapon == nullptr) {
        return;
    }
    const UnitScene& unitScene = unit.getUnitScene();
    auto explosions = std::make_unique<scene::effect::GroundExplosions>(unitScene, tile, *weapon);
    explosions->addEmitter(makeGroundEmitter(unitScene, tile, blueprint));
    unitScene.getComponentScene().addToDeletionQueue(std::move(explosions));
}

} // namespace

const world::Weapon* UseWeapon::getWeapon() const { return action.getWeapon(); }

void SkyOfFallingStars::begin()
{
    const world::Tile& target = getTargetTile();
    placeAt(unit, target, "Effects/FallingStars", above(target, 1024.0f), false);
    explodeOnTile(unit, target, getWeapon(), "Effects/LightExplosionsEmitter");
    State::begin();
}

void SeismicAssault::begin()
{
    State::begin();
    if (!isFirstActingMember()) {
        return;
    }
    const world::Tile& target = getTargetTile();
    if (std::unique_ptr<ferun::scene::SimpleParticleSystem> smoke = makeSystem(unit, "Effects/LavaSmoke", false)) {
        smoke->addEmitter(makeGroundEmitter(unit.getUnitScene(), target, "Effects/LavaSmokeEmitter"));
        unit.getUnitScene().addComponent(target, *smoke, 3, true);
        unit.getUnitScene().getComponentScene().addToDeletionQueue(std::move(smoke));
    }
    explodeOnTile(unit, target, getWeapon(), "Effects/LavaExplosionsEmitter");
}

void OrbitalStrike::begin()
{
    const world::Tile& target = getTargetTile();
    placeAt(unit, target, getEffectName(), above(target, 1024.0f), false);
    const UnitScene& unitScene = unit.getUnitScene();
    if (const world::WeaponType* type = findWeaponType(unit, getWeaponTypeName())) {
        auto explosions = std::make_unique<scene::effect::GroundExplosions>(unitScene, target, *type);
        auto emitter = std::make_unique<scene::effect::GroundExplosionsEmitter>(unitScene, *type);
        emitter->setPosition(above(target, 0.0f));
        explosions->addEmitter(std::move(emitter));
        unitScene.getComponentScene().addToDeletionQueue(std::move(explosions));
    }
    State::begin();
}

void PsychicMaelstrom::begin()
{
    const world::Tile* target = unit.getUnit().getCurrentOrder().target;
    if (target != nullptr) {
        const ferun::core::Vector& position = target->getPosition();
        ferun::core::Vector where = unit.getUnitScene().getPosition(position.x, position.y);
        where.z += 32.0f;
        placeAt(unit, *target, getEffectName(), where, true);
    }
    State::begin();
}

VorlenGaze::VorlenGaze(Unit& unit, const world::action::Action& action) : State(unit, action) {}

VorlenGaze::~VorlenGaze() = default;

void VorlenGaze::begin()
{
    lowerPortal = makeSystem(unit, "Effects/VorlenGazeLowerPortal", true);
    upperPortal = makeSystem(unit, "Effects/VorlenGazeUpperPortal", true);
    const world::Tile& target = getTargetTile();
    for (const auto& [portal, height] : {std::pair{lowerPortal.get(), 96.0f}, std::pair{upperPortal.get(), 112.0f}}) {
        if (portal != nullptr) {
            portal->setPosition(above(target, height));
            unit.getUnitScene().addComponent(target, *portal, 3, true);
        }
    }
    if (!unit.getWeapons().empty()) {
        unit.getWeapons().front()->setVisible(false);
        weaponHidden = true;
    }
    State::begin();
}

void VorlenGaze::end()
{
    State::end();
    if (weaponHidden && !unit.getWeapons().empty()) {
        unit.getWeapons().front()->setVisible(true);
    }
    weaponHidden = false;
    ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
    for (std::unique_ptr<ferun::scene::SimpleParticleSystem>* portal : {&lowerPortal, &upperPortal}) {
        if (*portal) {
            scene.addToDeletionQueue(std::move(*portal));
        }
    }
}

void Scout::begin()
{
    if (!isFirstActingMember()) {
        return;
    }
    placeOnTile(unit, unit.getUnit().getTile(), "Effects/Scout", 0.0f);
    State::begin();
}

} // namespace brennix::scene::unit::state
