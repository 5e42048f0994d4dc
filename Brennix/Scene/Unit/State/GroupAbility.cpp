#include "Brennix/Scene/Unit/State/GroupAbility.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Effect/GroupEmitters.h"
#include "Brennix/Scene/Effect/HealUnit.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Scene/Scene.h"

#include <memory>
#include <utility>

namespace brennix::scene::unit::state {

namespace {

const std::vector<GroupEffect::System>& getArtefactSystems()
{
    static const std::vector<GroupEffect::System> systems{
        {"Effects/CaptureArtefactBolts", "Effects/OrvastrelleScarabsEmitter"},
        {"Effects/CaptureArtefactGlow", "Effects/OrvastrelleGlowEmitter"}};
    return systems;
}

} // namespace

GroupEffect::GroupEffect(Unit& unit, const world::action::Action& action, std::vector<System> systems, Groups groups,
                         Place place, bool upward, Release release, Placement placement)
    : State(unit, action),
      groups(groups),
      place(place),
      placement(placement),
      release(release),
      systems(std::move(systems)),
      upward(upward)
{
}

GroupEffect::~GroupEffect() = default;

std::vector<std::uint32_t> GroupEffect::findUnits(const world::Tile* tile) const
{
    std::vector<std::uint32_t> units;
    const auto add = [&units](const world::Tile& where) {
        if (where.getUnit() != nullptr) {
            units.push_back(where.getUnit()->getID());
        }
    };
    if (tile != nullptr) {
        add(*tile);
    } else if (groups == Groups::Own) {
        units.push_back(unit.getUnit().getID());
    } else if (groups == Groups::Target) {
        add(getTargetTile());
    } else {
        for (const world::Tile* affected : action.getAffectedTiles()) {
            add(*affected);
        }
    }
    return units;
}

void GroupEffect::begin()
{
    State::begin();
    if (!isFirstActingMember() || !isShown()) {
        return;
    }
    std::vector<std::pair<const world::Tile*, std::vector<std::uint32_t>>> uses;
    if (place == Place::EachAffected) {
        for (const world::Tile* affected : action.getAffectedTiles()) {
            uses.emplace_back(affected, findUnits(affected));
        }
    } else {
        const world::Tile& tile = place == Place::Own ? unit.getUnit().getTile() : getTargetTile();
        uses.emplace_back(&tile, findUnits(nullptr));
    }
    ferun::scene::Scene& components = unit.getUnitScene().getComponentScene();
    for (const auto& [tile, units] : uses) {
        if (units.empty()) {
            continue;
        }
        for (const System& system : systems) {
            auto emitters = std::make_unique<brennix::scene::effect::GroupEmitters>(
                unit.getUnitScene(), *tile, brennix::scene::effect::EffectBlueprints::find(components, system.blueprint),
                brennix::scene::effect::EffectBlueprints::find(components, system.emitter), units, upward, placement);
            made.push_back(emitters.get());
            if (release != Release::AtOnce) {
                kept.push_back(std::move(emitters));
            } else {
                components.addToDeletionQueue(std::move(emitters));
            }
        }
    }
}

void GroupEffect::end()
{
    State::end();
    ferun::scene::Scene& components = unit.getUnitScene().getComponentScene();
    for (std::unique_ptr<brennix::scene::effect::GroupEmitters>& system : kept) {
        // Where asked, its emitters stop with the state; what they sent out fades.
        if (release == Release::SwitchedOffAtEnd) {
            system->setEnabled(false);
        }
        components.addToDeletionQueue(std::move(system));
    }
    kept.clear();
    made.clear();
}

Activate::Activate(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, getArtefactSystems(), Groups::Own, Place::Own, false, Release::AtOnce)
{
}

void Activate::begin()
{
    GroupEffect::begin();
    getStateMachine().setDuration(2.0);
}

Capture::Capture(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, getArtefactSystems(), Groups::Target, Place::Target, false, Release::AtOnce)
{
}

void Capture::begin()
{
    GroupEffect::begin();
    getStateMachine().setDuration(2.0);
}

bool Capture::isShown() const
{
    const world::Tile* target = unit.getUnit().getCurrentOrder().target;
    return target != nullptr && target->getUnit() != nullptr && target->getUnit()->hasTrait("Artefact");
}

std::string Capture::getSoundName() const
{
    return isShown() && isFirstActingMember() ? "Actions/PowerUpArtefact" : std::string();
}

AwakenTheMachine::AwakenTheMachine(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, {{"Effects/AwakenTheMachine", "Effects/AwakenTheMachineEmitter"}}, Groups::Affected,
                  Place::Own, true, Release::AtOnce)
{
}

CanticlesOfWrath::CanticlesOfWrath(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, {{"Effects/CanticlesOfWrathBuffs", "Effects/CanticlesOfWrathEmitter"}}, Groups::Affected,
                  Place::EachAffected, true, Release::AtOnce)
{
}

Enfeeble::Enfeeble(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, {{"Effects/Enfeeble", "Effects/EnfeebleEmitter"}}, Groups::Target, Place::Target, false,
                  Release::AtOnce)
{
}

GorvixImplants::GorvixImplants(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, {{"Effects/GorvixImplants", "Effects/GorvixImplantsEmitter"}}, Groups::Target,
                  Place::Target, false, Release::SwitchedOffAtEnd)
{
}

ExperimentalProcedure::ExperimentalProcedure(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, {{"Effects/ExperimentalProcedure", "Effects/ExperimentalProcedureEmitter"}},
                  Groups::Target, Place::Target, false, Release::SwitchedOffAtEnd)
{
}

DefensiveProtocols::DefensiveProtocols(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, {{"Effects/DefensiveProtocols", "Effects/DefensiveProtocolsEmitter"}}, Groups::Affected,
                  Place::Own, false, Release::SwitchedOffAtEnd)
{
}

OrvastrelleScarabs::OrvastrelleScarabs(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action,
                  {{"Effects/OrvastrelleScarabs", "Effects/OrvastrelleScarabsEmitter"},
                   {"Effects/OrvastrelleGlow", "Effects/OrvastrelleGlowEmitter"}},
                  Groups::Target, Place::Target, false, Release::AtEnd)
{
}

Misfortune::Misfortune(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, {{"Effects/Misfortune", "Effects/MisfortuneEmitter"}}, Groups::Target, Place::Target,
                  true, Release::AtOnce)
{
}

ObjurationTorvasmith::ObjurationTorvasmith(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, {{"Effects/ObjurationTorvasmith", "Effects/ObjurationTorvasmithEmitter"}},
                  Groups::Target, Place::Target, true, Release::AtEnd, Placement::Box)
{
}

OrationOfRestoration::OrationOfRestoration(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, {{"Effects/OrationOfRestoration", "Effects/OrationOfRestorationEmitter"}},
                  Groups::Affected, Place::Own, true, Release::AtEnd, Placement::Feet)
{
}

ProphetOfTheSkrava::ProphetOfTheSkrava(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, {{"Effects/ProphetOfTheSkrava", "Effects/ProphetOfTheSkravaEmitter"}},
                  Groups::Affected, Place::Own, false, Release::AtEnd)
{
}

ResurrectionOrb::ResurrectionOrb(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, {{"Effects/ResurrectionOrb", "Effects/ResurrectionOrbEmitter"}}, Groups::Target,
                  Place::Target, false, Release::AtEnd)
{
}

Warpath::Warpath(Unit& unit, const world::action::Action& action)
    : GroupEffect(unit, action, {{"Effects/Warpath", "Effects/WarpathEmitter"}}, Groups::Affected, Place::Own, false,
                  Release::AtEnd)
{
}

void HealOther::begin()
{
    State::begin();
    if (!isFirstActingMember()) {
        return;
    }
    const world::Tile& target = getTargetTile();
    // The unit healed may have died meanwhile.
    if (target.getUnit() == nullptr) {
        return;
    }
    unit.getUnitScene().getComponentScene().addToDeletionQueue(
        std::make_unique<brennix::scene::effect::HealUnit>(unit.getUnitScene(), target));
}

} // namespace brennix::scene::unit::state
