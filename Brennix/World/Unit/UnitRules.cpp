// What the unit may do on the map: entering, boarding, capturing, attacking and overwatch, the
// click's default action, and the small changes that go with actions.
#include "Brennix/World/Unit/Unit.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Type/Area.h"
#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Map/LineOfSight.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brennix::world {

namespace {

// The state traits and actions the unit rules ask for by name.
const std::string mobileCommand = "MobileCommand";
const std::string psychicBlock = "PsychicBlock";

// The boarding lists of the holder's traits that count for the player act on the target, each
// area's modifiers on behalf of the trait's giver (or, for a trait nobody gave, the target's).
void applyBoardingList(const Traits& holder, const Player* player, TraitType::AreaList list, Unit& target)
{
    if (target.findPlayer() == nullptr) {
        return;
    }
    const ModifierParameters outer(target);
    for (Trait* trait : holder.getActiveTraits(player)) {
        const Areas& areas = trait->getType().getAreaList(list);
        if (areas.isEmpty()) {
            continue;
        }
        ModifierParameters parameters(*trait, outer);
        if (parameters.sourcePlayer == nullptr) {
            parameters.sourcePlayer = outer.sourcePlayer;
        }
        for (const std::unique_ptr<Area>& area : areas.getAreas()) {
            area->getModifiers().modify(target, parameters);
        }
    }
}

void applyBoardingLists(Unit& unit, Unit& transport, TraitType::AreaList unitList, TraitType::AreaList transportList)
{
    applyBoardingList(unit.getTraits(), unit.findPlayer(), unitList, unit);
    applyBoardingList(transport.getTraits(), unit.findPlayer(), unitList, unit);
    applyBoardingList(unit.getTraits(), transport.findPlayer(), transportList, transport);
    applyBoardingList(transport.getTraits(), transport.findPlayer(), transportList, transport);
}

} // namespace

void Unit::embark(Unit& next)
{
    next.cargo->add(*this);
    next.updated = true;
    transport = &next;
    setTile(next.tile);
    updated = true;
    applyBoardingLists(*this, next, TraitType::AreaList::OnUnitEmbarked, TraitType::AreaList::OnTransportEmbarked);
}

void Unit::disembark(Unit& previous)
{
    previous.cargo->remove(*this);
    previous.updated = true;
    transport = nullptr;
    updated = true;
    applyBoardingLists(*this, previous, TraitType::AreaList::OnUnitDisembarked,
                       TraitType::AreaList::OnTransportDisembarked);
}

bool Unit::isInTransportWithoutMobileCommand() const
{
    return transport != nullptr && transport->getTraits().get(mobileCommand) == nullptr;
}

void Unit::payActionCost(const action::UnitAction& action)
{
    actionPoints -= std::min(std::max(unitActionConsumedActionPointsOf(action), 0.0), actionPoints);
    movement -= std::min(std::max(unitActionConsumedMovementOf(action), 0.0), movement);
    updated = true;
}

void Unit::addItem(Item& item)
{
    // The slot is looked for before the item leaves the unclaimed ones, so a unit without room
    // never loses the player an item.
    Items& items = getItems();
    if (!items.hasFreeSlot() || !takeUnclaimedItem(getPlayer(), item)) {
        return;
    }
    items.add(item);
    if (item.getHolder() != this) {
        giveUnclaimedItem(getPlayer(), item);
        return;
    }
    updated = true;
}

void Unit::kill(bool applyMoraleLoss, bool allowDeath)
{
    setHitpoints(0.0, nullptr, applyMoraleLoss, allowDeath, true);
    // A unit type without a death of its own leaves the map as combat's dead do.
    if (getActions().find("Die") != nullptr) {
        setOrderByActionName("Die", nullptr);
    } else if (getActions().find("Disappear") != nullptr) {
        setOrderByActionName("Disappear", nullptr);
    }
}

bool Unit::isVisibleTo(const Player& player) const
{
    if (tile == nullptr) {
        return false;
    }
    return seesTile(player, *tile) || (isImmobile() && hasExploredTile(player, *tile));
}

bool Unit::isAttackableBy(const Player& player, bool controlledView) const
{
    if (isDead() || isCapturableBy(player, false) || isInvulnerable()) {
        return false;
    }
    if (!areEnemies(player, getPlayer())) {
        return false;
    }
    const Player& viewer = controlledView ? std::as_const(controlledPlayerOf(getWorld())) : player;
    return isVisibleTo(viewer);
}

bool Unit::isCapturableBy(const Player& player, bool controlledView) const
{
    if (isDead() || !isCapturable()) {
        return false;
    }
    const Player& own = getPlayer();
    if (!areEnemies(player, own) && (!isHumanPlayer(player) || &player == &own)) {
        return false;
    }
    const Player& viewer = controlledView ? std::as_const(controlledPlayerOf(getWorld())) : player;
    if (!isVisibleTo(viewer)) {
        return false;
    }
    if (!capturableBy.empty()) {
        return capturableBy.count(&player) != 0;
    }
    if (areAllies(player, own)) {
        return true;
    }
    // Guarded: an allied unit next to it that could fight for it keeps enemies off.
    for (const Tile* neighbor : tile->getNeighbors()) {
        const Unit* guard = neighbor != nullptr ? neighbor->getUnit() : nullptr;
        if (guard != nullptr && guard != this && guard->getTraits().find(trait::flyer) == nullptr &&
            guard->getActionPointsMax() > 0.0 && !guard->isCapturable() && areAllies(guard->getPlayer(), own)) {
            return false;
        }
    }
    return true;
}

bool Unit::isImmuneTo(const action::Action& action) const
{
    if (getTraits().find(trait::invulnerable) != nullptr) {
        return true;
    }
    const Actor* actor = action.findActor();
    if (!action.isPsychicPower() || actor == nullptr || actor->findPlayer() == nullptr ||
        !areEnemies(actor->getPlayer(), getPlayer()) || getTraits().get(psychicBlock) == nullptr) {
        return false;
    }
    const Trait* block = getTraits().find(psychicBlock);
    if (block != nullptr && block->getSourceAction() != nullptr) {
        block->getSourceAction()->processUse();
    }
    return true;
}

int Unit::getSight() const
{
    const double sight = getAttributeValue<attribute::Sight>(0.0);
    return std::isfinite(sight) ? static_cast<int>(std::clamp(sight, -1.0e6, 1.0e6)) : 0;
}

void Unit::addSightTiles(std::vector<std::uint8_t>& visible, std::vector<std::uint8_t>& explored) const
{
    Tile& own = getTile();
    FERUN_ASSERT(own.getID() < visible.size() && own.getID() < explored.size());
    visible[own.getID()] = 1;
    explored[own.getID()] = 1;
    const int sight = getSight();
    if (sight <= 0) {
        return;
    }
    const LineOfSight lines(own, this, sight);
    const auto look = [&lines, &visible, &explored](const Tile& around) {
        bool seen = false;
        bool found = false;
        lines.trace(around, around.getUnit(), seen, found);
        FERUN_ASSERT(around.getID() < visible.size() && around.getID() < explored.size());
        if (seen) {
            visible[around.getID()] = 1;
        }
        if (found) {
            explored[around.getID()] = 1;
        }
    };
    const auto range = static_cast<std::uint32_t>(sight);
    if (range < Tile::cachedRanges) {
        for (const Tile* around : own.getNeighborsInRangeCached(range)) {
            look(*around);
        }
        return;
    }
    for (const Tile* around : own.getTilesInRange(range, 0)) {
        look(*around);
    }
}

bool Unit::crossesLowTiles() const
{
    return hasTrait(trait::flyer) || hasTrait(trait::ossurnsImmuneToNaturalLaw) || hasTrait(trait::jetPack) ||
           hasTrait(trait::jetbike) || hasTrait(trait::skimmer) || hasTrait(trait::amphibious) ||
           hasTrait(trait::ossurnsPhasedrifter);
}

bool Unit::canEnter(const Tile& target, bool respectVisibility, bool allowBoarding, bool controlledView) const
{
    if (target.isOnMapEdge()) {
        return false;
    }
    const Player& viewer = controlledView ? controlledPlayerOf(getWorld()) : getPlayer();
    const Unit* occupant = target.getUnit();
    const bool other = occupant != nullptr && occupant != this;
    bool boarding = false;
    if (allowBoarding && (!respectVisibility || seesTile(viewer, target)) && other &&
        areAllies(occupant->getPlayer(), getPlayer()) && !isComputerPlayer(getPlayer())) {
        const std::uint32_t required = getCargoSlotsRequired();
        boarding = required != 0 && static_cast<int>(required) <= occupant->getFreeCargoSlots();
    }
    const bool blocked = (other && (!respectVisibility || occupant->isVisibleTo(viewer))) ||
                         (target.getLevel() < 2 && !crossesLowTiles()) ||
                         (hasTrait(trait::harvestResourceFeatures) &&
                          target.getFeatureByCategory(FeatureCategory::Resource) != nullptr) ||
                         target.getFeatureByCategory(FeatureCategory::GravityWaves) != nullptr;
    return !blocked || boarding;
}

bool Unit::canEmbark(const Unit& next) const
{
    if (&next == this || !areAllies(next.getPlayer(), getPlayer()) || isComputerPlayer(getPlayer())) {
        return false;
    }
    const std::uint32_t required = getCargoSlotsRequired();
    return required != 0 && next.getFreeCargoSlots() >= static_cast<int>(required);
}

bool Unit::canCapture() const
{
    return getTraits().find(trait::flyer) == nullptr && getActionPointsMax() > 0.0;
}

bool Unit::canCaptureUnit(const Tile& from, const Unit* target, const Tile& targetTile) const
{
    if (target == nullptr || !canCapture() || !target->isCapturableBy(getPlayer(), false) ||
        &from == &targetTile || from.getDistance(targetTile) != 1) {
        return false;
    }
    const std::int64_t difference = static_cast<std::int64_t>(from.getLevel()) - targetTile.getLevel();
    return difference >= -1 && difference <= 1;
}

bool Unit::canAttack(const Tile& from, const Unit* target, const Tile& targetTile, bool meleeOnly,
                     bool requireVisible) const
{
    for (const Weapon* weapon : enabledWeapons) {
        if (meleeOnly && !weapon->isMelee()) {
            continue;
        }
        if (weapon->canAttack(from, target, targetTile, requireVisible, false)) {
            return true;
        }
    }
    return false;
}

bool Unit::canOverwatch(const Tile& from, const Unit* target, const Tile& targetTile) const
{
    return std::any_of(enabledWeapons.begin(), enabledWeapons.end(), [&](const Weapon* weapon) {
        return weapon->canOverwatch() && weapon->canAttack(from, target, targetTile, true, false);
    });
}

action::Action* Unit::getDefaultAction(const Tile& target) const
{
    const Player& owner = getPlayer();
    if (target.getCapturableUnit(owner, false) != nullptr) {
        return getActions().find("Capture");
    }
    if (target.getAttackableUnit(owner, false) == nullptr) {
        action::Action* move = getActions().getMove();
        return move != nullptr && move->isValid(&target) ? move : nullptr;
    }
    return hasEnabledWeapon() ? getActions().getAttack() : nullptr;
}

bool Unit::canOverwatchTile(const Tile& target) const
{
    const auto& actions = getActions().getActions();
    return std::any_of(actions.begin(), actions.end(),
                       [&target](const action::Action* action) { return action->isValidForOverwatch(&target); });
}

double Unit::getExpectedDamage(const Tile& from, const Unit& target, const Tile& targetTile,
                               bool controlledView) const
{
    double damage = 0.0;
    for (const auto& weapon : weapons) {
        if (weapon->isEnabled()) {
            damage += weapon->getExpectedDamage(&from, &target, &targetTile, controlledView);
        }
    }
    return damage;
}

} // namespace brennix::world
