#include "Brennix/Scene/Unit/State/Transit.h"

#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

namespace brennix::scene::unit::state {

namespace {

// The tunnel and portal handlers let only four-tile paths through.
const world::Tile& getPathTile(const Unit& unit, std::size_t index)
{
    const auto& path = unit.getUnit().getPath();
    FERUN_ASSERT(index < path.size());
    return *path[index];
}

ferun::core::Vector getSlot(const Unit& unit, const world::Tile& tile)
{
    ferun::core::Vector slot = tile.getPosition() + unit.rotateOffset(unit.getUnit().getFacingDirection());
    slot.w = tile.getPosition().w;
    return slot;
}

} // namespace

void SubterraneanAssaultMoveIn::addRelativeLeap(const world::Tile& from, const world::Tile& to)
{
    const ferun::core::Vector start = unit.getPosition();
    addPoint(start);
    ferun::core::Vector end = start + (to.getPosition() - from.getPosition());
    end.w = start.w;
    addPoint(end);
}

void SubterraneanAssaultMoveIn::begin()
{
    addRelativeLeap(getPathTile(unit, 0), getPathTile(unit, 1));
    getStateMachine().setDuration(1.5);
    Move::begin();
}

void LumveyTravelMoveIn::begin()
{
    SubterraneanAssaultMoveIn::begin();
    getStateMachine().setDuration(1.25);
    if (isFirstActingMember()) {
        const UnitScene& scene = unit.getUnitScene();
        for (std::size_t index : {std::size_t(1), std::size_t(2)}) {
            const world::Tile& tile = getPathTile(unit, index);
            const ferun::core::Vector& position = tile.getPosition();
            scene.playSound(tile, getActionModel().sound, scene.getPosition(position.x, position.y), {0.0f, 0.0f, 1.0f, 1.0f},
                            1.0f, true);
        }
    }
}

void SubterraneanAssaultMoveOut::begin()
{
    addRelativeLeap(getPathTile(unit, 2), getPathTile(unit, 3));
    getStateMachine().setDuration(1.5);
    Move::begin();
}

void SubterraneanAssaultTeleport::begin()
{
    unit.placeAt(getSlot(unit, getPathTile(unit, 2)), unit.getUnit().getFacingDirection(), 2);
}

void LumveyTravelTeleport::begin()
{
    flash(getPathTile(unit, 1));
    SubterraneanAssaultTeleport::begin();
    flash(getPathTile(unit, 2));
}

void LumveyTravelTeleport::flash(const world::Tile& tile) const
{
    ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
    auto system = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
    system->setBlueprint(&scene.getBlueprintManager().get("Effects/LumveyTravelFlash", true));
    system->setAbsoluteCoordinates(true);
    system->setPosition(unit.getWorldPosition());
    unit.getUnitScene().addComponent(tile, *system, 0, true);
    scene.addToDeletionQueue(std::move(system));
}

} // namespace brennix::scene::unit::state
