#include "Brennix/World/Unit.h"

#include "Brennix/Constants.h"
#include "Brennix/World/FeatureCategory.h"
#include "Brennix/World/ModifierParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/Traits.h"
#include "Brennix/World/UnitManager.h"
#include "Brennix/World/UnitType.h"
#include "Brennix/World/Weapon.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <cmath>

namespace brennix::world {

namespace {

double roundedMovement(double value) { return std::max(0.0, std::round(value)); }

std::uint32_t truncated(double value) { return value <= 0.0 || std::isnan(value) ? 0 : static_cast<std::uint32_t>(value); }

} // namespace

Unit::Unit(World& world, const UnitType* type, Player* player) : Actor(world, player)
{
    setType(type);
    hitpoints = getHitpointsMax();
    movement = getMovementMax();
}

Unit::~Unit() = default;

const UnitType* Unit::findType() const { return static_cast<const UnitType*>(findActorType()); }

bool Unit::isRegistered() const { return getWorld().getUnitManager().find(getID()) == this; }

void Unit::onUpdated()
{
    if (!isRegistered()) {
        return;
    }
    getWorld().getUnitManager().getListeners().send(UnitUpdatedMessage(*this, getWorld()));
    updated = false;
}

void Unit::onExecuteOrder(const Order& order)
{
    getWorld().getUnitManager().getListeners().send(UnitExecuteOrderMessage(*this, order, getWorld()));
}

void Unit::onOrderBegun() { getWorld().getUnitManager().getListeners().send(UnitOrderBegunMessage(*this, getWorld())); }

void Unit::onOrderCanceled(const Order& order)
{
    getWorld().getUnitManager().getListeners().send(UnitOrderCanceledMessage(*this, order.id, getWorld()));
}

void Unit::onOrderEnded() { getWorld().getUnitManager().getListeners().send(UnitOrderEndedMessage(*this, getWorld())); }

void Unit::onOrderEnqueued(const Order& order)
{
    getWorld().getUnitManager().getListeners().send(UnitOrderEnqueuedMessage(*this, order, getWorld()));
}

void Unit::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (const UnitType* type = findType()) {
        type->modify(attribute, parameters);
    }
    getTraits().modify(attribute, parameters);
}

void Unit::modify(Attribute& attribute) const
{
    const ModifierParameters parameters(const_cast<Unit&>(*this));
    modify(attribute, parameters);
}

const UnitType& Unit::getType() const { return static_cast<const UnitType&>(Actor::getType()); }

Tile& Unit::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void Unit::setTile(Tile* next)
{
    tile = next;
    if (!getWorld().isAuthoritative()) {
        return;
    }
    for (Unit* carried : cargo) {
        if (carried != nullptr) {
            carried->setTile(next);
        }
    }
    updated = true;
}

void Unit::onTileEntered(Tile&) { updated = true; }
void Unit::onTileLeft(Tile&) { updated = true; }

double Unit::getHitpointsMax() const { return getAttributeValue<attribute::HitpointsMax>(1.0); }
double Unit::getMovement() const { return roundedMovement(movement); }
double Unit::getMovementMax() const { return roundedMovement(getAttributeValue<attribute::MovementMax>(0.0)); }

std::uint32_t Unit::getCargoSlotsRequired() const { return truncated(getAttributeValue<attribute::CargoSlotsRequired>(0.0)); }

std::uint32_t Unit::getFreeCargoSlots() const
{
    std::uint32_t used = 0;
    for (const Unit* carried : cargo) {
        if (carried != nullptr) {
            used += carried->getCargoSlotsRequired();
        }
    }
    const std::uint32_t slots = truncated(getAttributeValue<attribute::CargoSlots>(0.0));
    return slots > used ? slots - used : 0;
}

void Unit::embark(Unit& next)
{
    const auto free = std::find(next.cargo.begin(), next.cargo.end(), nullptr);
    if (free != next.cargo.end()) {
        *free = this;
    } else {
        next.cargo.push_back(this);
    }
    next.updated = true;
    transport = &next;
    setTile(next.tile);
}

void Unit::disembark(Unit& previous)
{
    std::replace(previous.cargo.begin(), previous.cargo.end(), this, static_cast<Unit*>(nullptr));
    previous.updated = true;
    transport = nullptr;
    updated = true;
}

Weapon& Unit::addWeapon(std::unique_ptr<Weapon> weapon)
{
    FERUN_ASSERT(weapon);
    weapon->setUnit(this);
    weapon->setSlotIndex(static_cast<std::int32_t>(weapons.size()));
    weapons.push_back(std::move(weapon));
    return *weapons.back();
}

bool Unit::hasEnabledWeapon() const
{
    return std::any_of(weapons.begin(), weapons.end(), [](const auto& weapon) { return weapon->isEnabled(); });
}

bool Unit::hasMeleeWeapon() const
{
    return std::any_of(weapons.begin(), weapons.end(), [](const auto& weapon) { return weapon->isMelee(); });
}

std::uint32_t Unit::getRangeMax() const
{
    std::uint32_t range = 0;
    for (const auto& weapon : weapons) {
        range = std::max(range, weapon->getRangeMax());
    }
    return range;
}

std::uint32_t Unit::getRangeMin() const
{
    if (weapons.empty()) {
        return 0;
    }
    std::uint32_t range = weapons.front()->getRangeMin();
    for (const auto& weapon : weapons) {
        range = std::min(range, weapon->getRangeMin());
    }
    return range;
}

bool Unit::isImmobile() const { return !mobile; }

bool Unit::hasTrait(const std::string& name) const { return getTraits().get(name) != nullptr; }

bool Unit::isKnownTo(const Player& player) const
{
    if (tile == nullptr) {
        return false;
    }
    return player.isVisible(*tile) || (isImmobile() && player.hasExplored(*tile));
}

bool Unit::isAttackableBy(const Player& player, bool controlledView) const
{
    if (hitpoints <= 0.0 || isCapturableBy(player, controlledView) || hasTrait(trait::invulnerable)) {
        return false;
    }
    if (!player.isEnemy(getPlayer())) {
        return false;
    }
    const Player& viewer = controlledView ? getWorld().getControlledPlayer() : player;
    return isKnownTo(viewer);
}

bool Unit::isCapturableBy(const Player& player, bool controlledView) const
{
    if (!hasTrait(trait::capturable) || &player == &getPlayer() || player.isAlly(getPlayer())) {
        return false;
    }
    const Player& viewer = controlledView ? getWorld().getControlledPlayer() : player;
    return isKnownTo(viewer);
}

namespace {

// The traits that carry a unit over low tiles, in the order they are asked.
bool crossesLowTiles(const Unit& unit)
{
    return unit.hasTrait(trait::flyer) || unit.hasTrait(trait::ossurnsImmuneToNaturalLaw) ||
           unit.hasTrait(trait::jetPack) || unit.hasTrait(trait::jetbike) || unit.hasTrait(trait::skimmer) ||
           unit.hasTrait(trait::amphibious) || unit.hasTrait(trait::ossurnsPhasedrifter);
}

} // namespace

bool Unit::canEnter(const Tile& target, bool respectVisibility, bool allowBoarding, bool controlledView) const
{
    if (target.isOnMapEdge()) {
        return false;
    }
    const Player& viewer = controlledView ? getWorld().getControlledPlayer() : getPlayer();
    const Unit* occupant = target.getUnit();
    const bool other = occupant != nullptr && occupant != this;
    bool boarding = false;
    if (allowBoarding && (!respectVisibility || viewer.isVisible(target)) && other &&
        occupant->getPlayer().isAlly(getPlayer()) && !getPlayer().isComputer()) {
        const std::uint32_t required = getCargoSlotsRequired();
        boarding = required != 0 && required <= occupant->getFreeCargoSlots();
    }
    const bool blocked = (other && (!respectVisibility || occupant->isKnownTo(viewer))) ||
                         (target.getLevel() < 2 && !crossesLowTiles(*this)) ||
                         (hasTrait(trait::harvestResourceFeatures) &&
                          target.getFeatureByCategory(FeatureCategory::Resource) != nullptr) ||
                         target.getFeatureByCategory(FeatureCategory::GravityWaves) != nullptr;
    return !blocked || boarding;
}

bool Unit::canEmbark(const Unit& next) const
{
    if (&next == this || !next.getPlayer().isAlly(getPlayer()) || getPlayer().isComputer()) {
        return false;
    }
    const std::uint32_t required = getCargoSlotsRequired();
    return required != 0 && next.getFreeCargoSlots() >= required;
}

bool Unit::canCaptureUnit(const Tile& from, const Unit* target, const Tile& targetTile) const
{
    if (target == nullptr || getTraits().find(trait::flyer) != nullptr ||
        getAttributeValue<attribute::ActionPointsMax>(1.0) <= 0.0 || !target->isCapturableBy(getPlayer(), false) ||
        &from == &targetTile || from.getDistance(targetTile) != 1) {
        return false;
    }
    const std::int64_t difference = static_cast<std::int64_t>(from.getLevel()) - targetTile.getLevel();
    return difference >= -1 && difference <= 1;
}

bool Unit::canAttack(const Tile& from, const Unit* target, const Tile& targetTile, bool meleeOnly,
                     bool requireVisible) const
{
    for (const auto& weapon : weapons) {
        if (!weapon->isEnabled() || (meleeOnly && !weapon->isMelee())) {
            continue;
        }
        if (weapon->canAttack(from, target, targetTile, requireVisible)) {
            return true;
        }
    }
    return false;
}

double Unit::getExpectedDamage(const Tile& from, const Unit& target, const Tile& targetTile, bool) const
{
    double damage = 0.0;
    for (const auto& weapon : weapons) {
        if (weapon->isEnabled()) {
            damage += weapon->getExpectedDamage(from, target, targetTile);
        }
    }
    return damage;
}

} // namespace brennix::world
