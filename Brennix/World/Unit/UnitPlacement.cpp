// The unit taking its place in the world: its tile's hooks of arrival and departure, the hooks of
// its traits, its owner and player, its set-up and its preview copy.
#include "Brennix/World/Unit/Unit.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Brennix/World/Unit/UnitInternal.h"

#include <algorithm>
#include <cmath>

namespace brennix::world {

using unitdetail::enslaved;

namespace {

// The surroundings of a unit on a tile: the tile's features, then the tile.
template <typename Function>
void forEachSurrounding(Tile& tile, Function function)
{
    for (Feature* feature : tile.getFeatures()) {
        function(static_cast<Traitable&>(*feature));
    }
    function(static_cast<Traitable&>(tile));
}

} // namespace

void Unit::onTileEntered(Tile& entered)
{
    Player* owner = findPlayer();
    forEachSurrounding(entered, [this, &entered](Traitable& holder) { holder.getTraits().onTileEntered(entered, *this); });
    forEachSurrounding(entered, [this, owner](Traitable& holder) {
        for (Trait* trait : holder.getTraits().getActiveTraits(owner)) {
            onTraitAdded(*trait);
        }
    });
    updated = true;
    if (owner == nullptr || getAttributeValue<attribute::PreventEnemyOverwatch>(0.0) > 0.0) {
        return;
    }
    for (Tile* around : entered.getTilesInRange(6, 0)) {
        Unit* watcher = around->getUnit();
        if (watcher == nullptr || watcher == this || !watcher->drawsOverwatchFrom(*this)) {
            continue;
        }
        for (action::Action* action : watcher->getActions().getActions()) {
            if (!action->isValidForOverwatch(&entered)) {
                continue;
            }
            if (watcher->overwatchTargets.empty()) {
                watcher->cancelAllOrders();
            }
            watcher->overwatchTargets.insert(this);
            watcher->enqueueOrder(Order(*action, &entered));
            overwatchShooters.insert(watcher);
            updated = true;
        }
    }
}

bool Unit::drawsOverwatchFrom(const Unit& arrival) const
{
    const action::Action* overwatch = getActions().getOverwatch();
    if (overwatch == nullptr || !overwatch->isEnabled() || getAttributeValue<attribute::PreventOverwatch>(0.0) > 0.0) {
        return false;
    }
    const Player* watcherPlayer = findPlayer();
    if (watcherPlayer == nullptr || isCapturableBy(arrival.getPlayer(), false)) {
        return false;
    }
    if (arrival.isDead() || arrival.isCapturableBy(*watcherPlayer, false) || arrival.isInvulnerable() ||
        !areEnemies(arrival.getPlayer(), *watcherPlayer) || !arrival.isVisibleTo(*watcherPlayer)) {
        return false;
    }
    // Computer players moving together do not hold each other up.
    if (isComputerPlayer(*watcherPlayer) && turnGroupOf(*watcherPlayer) == turnGroupOf(arrival.getPlayer())) {
        return false;
    }
    return arrival.overwatchShooters.count(const_cast<Unit*>(this)) == 0;
}

void Unit::onTileLeft(Tile& left)
{
    movedThisTurn = true;
    Player* owner = findPlayer();
    // What the tile's traits took away or gave is measured against the maxima without the tile,
    // whether the caller moved the unit on already or not.
    leavingTile = &left;
    forEachSurrounding(left, [this, owner](Traitable& holder) {
        for (Trait* trait : holder.getTraits().getActiveTraits(owner)) {
            onTraitRemoved(*trait);
        }
    });
    leavingTile = nullptr;
    updated = true;
}

namespace {

// The part of a maximum that a trait contributes: the trait's own modifiers on an empty
// accumulator give its additive term and first factor, and the maximum without the trait is
// v / factor - term. A factor of 0 leaves nothing to take out: no change, never a NaN stored.
template <typename Kind>
double traitGain(const Trait& trait, const ModifierParameters& outer, double value)
{
    GenericAttribute<Kind> attribute(0.0);
    const ModifierParameters parameters(trait, outer);
    trait.modify(attribute, parameters);
    const double gain = value - (value / attribute.mult - attribute.add);
    return std::isfinite(gain) ? gain : 0.0;
}

// How much the maximum was higher with the trait: the trait's modifiers applied to the value it
// has now.
template <typename Kind>
double traitLoss(const Trait& trait, const ModifierParameters& outer, double value)
{
    GenericAttribute<Kind> attribute(value);
    const ModifierParameters parameters(trait, outer);
    trait.modify(attribute, parameters);
    const double loss = attribute.getValue() - value;
    return std::isfinite(loss) ? loss : 0.0;
}

} // namespace

bool Unit::takesTraitPoints() const
{
    return !isWorldTemporary(getWorld()) && getTraits().isIncludingSurroundings() && !isDead() && findPlayer() != nullptr;
}

void Unit::onTraitAdded(Trait& trait)
{
    if (!takesTraitPoints()) {
        Actor::onTraitAdded(trait);
        return;
    }
    const double before = hitpoints;
    {
        const ModifierParameters outer(*this);
        const double actionPointsGain = traitGain<attribute::ActionPointsMax>(trait, outer, getActionPointsMax());
        const double membersGain = traitGain<attribute::GroupSizeMax>(trait, outer, getGroupSizeMax());
        const double hitpointsGain = traitGain<attribute::HitpointsMax>(trait, outer, getHitpointsMax());
        const double moraleGain = traitGain<attribute::MoraleMax>(trait, outer, getMoraleMax());
        const double movementGain = traitGain<attribute::MovementMax>(trait, outer, getMovementMax());
        Actor* source = trait.getSourceUnit();
        setActionPoints(actionPoints + actionPointsGain);
        if (membersGain > 0.0) {
            setHitpoints(hitpoints + getHitpointsMaxForGroupSize(static_cast<int>(membersGain)), source, true, true,
                         true);
        }
        setHitpoints(hitpoints + hitpointsGain, source, true, true, true);
        setMorale(morale + moraleGain, nullptr);
        setMovement(movement + movementGain);
    }
    applyTraitList(trait, true);
    if (trait.findType() != nullptr && trait.getType().getName() == enslaved && trait.getSourcePlayer() != nullptr) {
        setPlayer(trait.getSourcePlayer());
    }
    if (hitpoints != before) {
        regroupPending = true;
    }
    Actor::onTraitAdded(trait);
    if (!isDead() && getID() != Entity::noID && trait.findType() != nullptr && isRegistered()) {
        // The trait's parameters point at the unit's own condition parameters: the unit's
        // record must outlive them.
        const ModifierParameters unitParameters(*this);
        const ModifierParameters parameters(trait, unitParameters);
        if (trait.getType().isAlwaysVisible() || trait.getType().appliesTo(parameters)) {
            unitManagerOf(getWorld()).getListeners().send(UnitTraitAddedMessage(*this, getWorld(), &trait));
        }
    }
}

void Unit::onTraitRemoved(Trait& trait)
{
    if (!takesTraitPoints() || trait.findType() == nullptr || getTraits().find(trait.getType().getName()) != nullptr) {
        Actor::onTraitRemoved(trait);
        return;
    }
    const double before = hitpoints;
    {
        const ModifierParameters outer(*this);
        const double actionPointsLoss = traitLoss<attribute::ActionPointsMax>(trait, outer, getActionPointsMax());
        const double membersLoss = traitLoss<attribute::GroupSizeMax>(trait, outer, getGroupSizeMax());
        const double hitpointsLoss = traitLoss<attribute::HitpointsMax>(trait, outer, getHitpointsMax());
        const double moraleLoss = traitLoss<attribute::MoraleMax>(trait, outer, getMoraleMax());
        Actor* source = trait.getSourceUnit();
        // A trait that had lowered the maximum gives no action points back.
        if (actionPointsLoss > 0.0) {
            actionPoints = std::clamp(actionPoints - actionPointsLoss, 0.0, std::max(0.0, getActionPointsMax()));
        }
        if (membersLoss > 0.0) {
            setHitpoints(hitpoints - getHitpointsMaxForGroupSize(static_cast<int>(membersLoss)), source, true, true,
                         true);
        }
        setHitpoints(hitpoints - hitpointsLoss, source, true, true, true);
        setMorale(morale - moraleLoss, nullptr);
    }
    applyTraitList(trait, false);
    if (trait.getType().getName() == enslaved && findOwner() != nullptr) {
        setPlayer(findOwner());
    }
    if (hitpoints != before) {
        regroupPending = true;
    }
    Actor::onTraitRemoved(trait);
}

void Unit::applyTraitList(const Trait& trait, bool added)
{
    if (trait.findType() == nullptr) {
        return;
    }
    const Modifiers& modifiers = trait.getType().getModifierList(
        added ? TraitType::ModifierList::OnTraitAddedModifiers : TraitType::ModifierList::OnTraitRemovedModifiers);
    if (modifiers.isEmpty()) {
        return;
    }
    const ModifierParameters outer(*this);
    ModifierParameters parameters(trait, outer);
    // A trait nobody gave acts for the unit's own player.
    if (parameters.sourcePlayer == nullptr) {
        parameters.sourcePlayer = outer.sourcePlayer;
    }
    modifiers.modify(*this, parameters);
    if (tile != nullptr) {
        modifiers.modify(*tile, parameters);
    }
}

void Unit::setOwner(Player* next)
{
    Player* previous = findOwner();
    Actor::setOwner(next);
    World& world = getWorld();
    if (isWorldLive(world) && !isWorldTemporary(world) && isRegistered()) {
        unitManagerOf(world).getListeners().send(UnitOwnerUpdatedMessage(*this, world, previous));
    }
}

void Unit::setPlayer(Player* next)
{
    Player* previous = findPlayer();
    getActions().removeUnitModifiers();
    getActions().removeTileModifiers();
    for (Weapon* weapon : weapons) {
        weapon->getTraits().replacePlayer(previous, next);
    }
    getTraits().replacePlayer(previous, next);
    Actor::setPlayer(next);
    if (next != nullptr) {
        getActions().reapplyModifiers();
    }
    World& world = getWorld();
    if (next != nullptr && tile != nullptr && tile->isOutpostCapturableBy(*next)) {
        tile->capture(*next);
    }
    if (previous != nullptr) {
        markResourcesChanged(*previous);
    }
    if (next != nullptr) {
        markResourcesChanged(*next);
    }
    invalidateVisibilityOfAllPlayers(world);
    onUpdated();
    if (isWorldLive(world) && !isWorldTemporary(world) && isRegistered()) {
        unitManagerOf(world).getListeners().send(UnitPlayerUpdatedMessage(*this, world, previous));
    }
}

void Unit::initialize(const UnitType& nextType, Player& nextPlayer, Tile* nextTile, City* nextCity)
{
    city = nextCity;
    tile = nextTile;
    setTypeAndPlayer(nextType, nextPlayer);
    hitpoints = getHitpointsMax();
    morale = getMoraleMax();
    movement = getMovementMax();
    getActions().reapplyModifiers();
}

void Unit::copyForPreview(const Unit& source, Tile& next)
{
    // The text names the world's own member, as the message always has.
    if (!isWorldTemporary(getWorld())) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("getWorld().isTemporary()", "temporary scope"));
    }
    tile = &next;
    setType(source.findType());
    clearWeapons();
    copyFrom(source);
    cargo = std::make_unique<Cargo>(*source.cargo);
    // Parked copies that keep their originals' ids, as the unit keeps its source's.
    for (const Weapon* weapon : source.weapons) {
        auto copy = std::make_unique<Weapon>(*weapon);
        weapon->getTraits().forEach(
            [&copy](Trait& trait) { copy->getTraits().add(std::make_unique<Trait>(trait)); });
        adoptWeapon(std::move(copy)).setUnit(this);
    }
    updateEnabledWeapons();
    actionPoints = source.actionPoints;
    attackedThisTurn = source.attackedThisTurn;
    city = source.city;
    damagedThisTurn = source.damagedThisTurn;
    experience = source.experience;
    hitpoints = source.hitpoints;
    morale = source.morale;
    movedThisTurn = source.movedThisTurn;
    movement = source.movement;
}

} // namespace brennix::world
