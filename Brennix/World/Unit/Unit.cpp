#include "Brennix/World/Unit/Unit.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Action/Actions.h"
#include "Brennix/World/Action/Unit/UnitAction.h"
#include "Brennix/World/Condition/Area.h"
#include "Brennix/World/Condition/Areas.h"
#include "Brennix/World/Type/Attribute.h"
#include "Brennix/World/Condition/ConditionParameters.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/GenericAttribute.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/Type/BuildingType.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Faction.h"
#include "Brennix/World/Type/HintBuilder.h"
#include "Brennix/World/Type/ValueFormat.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Map/LineOfSight.h"
#include "Brennix/World/Condition/Modifiers.h"
#include "Brennix/World/Unit/Trait.h"
#include "Brennix/World/Type/TraitType.h"
#include "Brennix/World/Type/TraitTypeManager.h"
#include "Brennix/World/EntityPointers.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/UnitTypeManager.h"
#include "Brennix/World/Type/WeightedChoices.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/StringManager.h"
#include "Ferun/Core/Version.h"
#include "Brennix/World/Type/FeatureCategory.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/City/PlayerResources.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Notification/ResourcesGainedUnitNotification.h"
#include "Brennix/World/Notification/UnitGainedTraitNotification.h"
#include "Brennix/World/Notification/UnitTransformedNotification.h"
#include "Brennix/World/Type/UpgradeManager.h"
#include "Brennix/World/City/Upgrades.h"
#include "Brennix/World/Condition/ModifierParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Traits.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/UnitType.h"
#include "Brennix/World/Unit/Weapon.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/Type/WeaponType.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Brennix/World/Type/BoundedCount.h"
#include "Ferun/Core/Limits.h"

#include <boost/format.hpp>
#include <boost/locale/conversion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace brennix::world {

namespace {

double roundedMovement(double value) { return std::max(0.0, std::round(value)); }

// The state traits and actions the unit rules ask for by name.
const std::string enslaved = "Enslaved";
const std::string suicider = "Suicider";
const std::string swarms = "Swarms";
const std::string crazed = "EclipseHalvorenites/Crazed";
const std::string mutatedBeyondReason = "EclipseHalvorenites/MutatedBeyondReason";
const std::string reaper = "Ossurns/Reaper";
const std::string jetCharge = "Ossurns/JetCharge";
const std::string mobileCommand = "MobileCommand";
const std::string psychicBlock = "PsychicBlock";
const std::string instinctiveFeed = "Morvrins/InstinctiveBehaviourFeed";
const std::string instinctiveHunt = "Morvrins/InstinctiveBehaviourHunt";
const std::string instinctiveLurk = "Morvrins/InstinctiveBehaviourLurk";
const std::string championOfEclipse = "EclipseHalvorenites/ChampionOfEclipse";
const std::string eclipseSpawnType = "EclipseHalvorenites/EclipseSpawn";
const std::string morthavelsirType = "EclipseHalvorenites/Morthavelsir";

// The attribute kinds a unit's level raises by 5 % each.
bool isLevelScaled(const Attribute& attribute) { return attribute.isLevelScaled(); }

// One of the names, equally likely, drawn from the calling thread's generator.
const std::string& chooseEvenly(const std::vector<std::string>& names)
{
    WeightedChoices<std::string> choices;
    for (const std::string& name : names) {
        choices.setWeight(name, 100);
    }
    return choices.choose();
}

// Slot counts size the unit's vectors of items and cargo: a sum past the cap is the cap.
std::uint32_t slotCount(double value) { return toBoundedCount(value, ferun::core::limits::maxUnitSlots); }

} // namespace

Unit::Unit(World& world, const UnitType* type, Player* player)
    : Actor(world, player), Itemizable(world), Payable(world), cargo(std::make_unique<Cargo>(world))
{
    setType(type);
    lastHitpointsSource = this;
    if (type != nullptr) {
        initializeFromType();
    }
}

Unit::Unit(const UnitType& type, Player& player, Tile& tile, City* city)
    : Actor(type.getWorld(), &player), Itemizable(type.getWorld()), Payable(type.getWorld()),
      cargo(std::make_unique<Cargo>(type.getWorld())),
      city(city), homeTile(&tile)
{
    lastHitpointsSource = this;
    setTile(&tile);
    setType(&type);
    initializeActions();
    updated = true;
    initializeFromType();
    if (tile.getUnit() == nullptr) {
        tile.setUnit(this);
    }
    // The passive abilities act from the start, on the unit, those around it and its ground; a
    // world still being made lays none, since the map's steps take and replace units freely.
    if (getWorld().isLive()) {
        getActions().reapplyModifiers();
    }
    // An armed fortification takes the outposts next to it as it goes up; a preview's stand-in
    // takes nothing.
    if (getWorld().isAuthoritative() && !getWorld().isTemporary() && !weapons.empty() &&
        getTraits().find(trait::fortification) != nullptr) {
        for (Tile* neighbour : tile.getNeighbors()) {
            if (neighbour != nullptr && neighbour->canCaptureOutpost(*this)) {
                neighbour->captureBy(*this);
            }
        }
    }
}

void Unit::initializeFromType()
{
    const bool artefact = getType().isArtefact();
    if (artefact && getTraits().get(trait::capturable) == nullptr) {
        addStateTrait(trait::capturable);
    } else if (!artefact && getTraits().get(trait::capturable) != nullptr) {
        getTraits().remove(trait::capturable);
    }
    // An artefact is what it is wherever it lies: nothing around it changes it. The tile it
    // already stands on follows at once, as it does when the unit moves.
    getTraits().setIncludingSurroundings(!artefact);
    if (tile != nullptr && getWorld().isAuthoritative()) {
        tile->getTraits().setIncludingSurroundings(!artefact);
    }
    actionPoints = getActionPointsMax();
    hitpoints = getHitpointsMax();
    previousHitpoints = hitpoints;
    morale = getMoraleMax();
    movement = getMovementMax();
    cargo->setSlotCount(getCargoSlots());
    getItems().setSlotCount(getItemSlots());
}

Trait& Unit::addStateTrait(const std::string& traitName, double duration)
{
    auto trait = std::make_unique<Trait>(getWorld(), getWorld().getTraitTypeManager().get(traitName), findPlayer(),
                                         duration);
    trait->setSourceUnit(this);
    return getTraits().add(std::move(trait));
}

void Unit::setCapturable(bool capturable)
{
    if (capturable == (getTraits().get(trait::capturable) != nullptr)) {
        return;
    }
    if (capturable) {
        addStateTrait(trait::capturable);
    } else {
        getTraits().remove(trait::capturable);
    }
}

Unit::~Unit()
{
    World& world = getWorld();
    if (world.isLive() && !world.isTemporary()) {
        if (tile != nullptr && tile->getUnit() == this) {
            tile->setUnit(nullptr);
        }
        if (transport != nullptr) {
            transport->cargo->remove(*this);
            transport->updated = true;
        }
        if (city != nullptr) {
            // A city falls with its headquarters unit. A city without one (a damaged save) is
            // left standing rather than thrown out of a destructor.
            City* home = city;
            city = nullptr;
            if (home->findHeadquartersUnit() == this) {
                if (world.isAuthoritative()) {
                    world.getCityManager().take(home->getID()).reset();
                } else {
                    home->setHeadquartersUnit(nullptr);
                }
            }
        }
        UnitManager& manager = world.getUnitManager();
        manager.forEach([this](Unit& other) {
            if (other.lastHitpointsSource == this) {
                other.lastHitpointsSource = &other;
            }
        });
        if (world.isAuthoritative()) {
            clearOverwatchTargets();
            for (Unit* shooter : overwatchShooters) {
                shooter->overwatchTargets.erase(this);
                shooter->updated = true;
            }
            // A player left without a city and a unit is out of the game.
            Player* owner = findPlayer();
            if (owner != nullptr && !owner->isNeutral() && owner->getCities().empty()) {
                const std::vector<Unit*> remaining = owner->getUnits();
                if (std::all_of(remaining.begin(), remaining.end(), [this](const Unit* unit) { return unit == this; })) {
                    // The same defeat as the loss of a last city: hand-over, announcements and a
                    // win by elimination. One that fails must not escape a destructor: the player
                    // is out all the same.
                    try {
                        owner->lose();
                    } catch (const std::exception& exception) {
                        FERUN_LOG_WARNING("Player \"" + owner->getName() + "\" lost its last unit: " + exception.what());
                        owner->setLost(true);
                    }
                }
            }
        }
    }
    overwatchShooters.clear();
    // The weapons leave the weapon manager with their unit (a replica's wait for the host's word).
    clearWeapons();
    // Passengers and items go while the unit is still whole.
    cargo.reset();
    releaseItems();
}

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
    if (!isRegistered()) {
        return;
    }
    getWorld().getUnitManager().getListeners().send(UnitExecuteOrderMessage(*this, order, getWorld()));
}

void Unit::onOrderBegun()
{
    if (isRegistered()) {
        getWorld().getUnitManager().getListeners().send(UnitOrderBegunMessage(*this, getWorld()));
    }
}

void Unit::onOrderCanceled(const Order& order)
{
    if (!isRegistered()) {
        return;
    }
    const Order& current = getCurrentOrder();
    if (current.id == order.id && current.action != nullptr && current.action->getDurationInSeconds() > 0.0) {
        return;
    }
    getWorld().getUnitManager().getListeners().send(UnitOrderCanceledMessage(*this, order.id, getWorld()));
}

void Unit::onOrderEnded()
{
    if (isRegistered()) {
        getWorld().getUnitManager().getListeners().send(UnitOrderEndedMessage(*this, getWorld()));
    }
}

void Unit::onOrderEnqueued(const Order& order)
{
    if (!isRegistered()) {
        return;
    }
    getWorld().getUnitManager().getListeners().send(UnitOrderEnqueuedMessage(*this, order, getWorld()));
}

void Unit::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (const UnitType* type = findType()) {
        type->modifyAttribute(attribute, parameters);
    }
    if (isLevelScaled(attribute)) {
        attribute.mult2 = 1.0 + 0.05 * getLevel();
    }
    getTraits().modify(attribute, parameters);
    // What the unit costs and yields is its own: the ground it stands on changes neither, and an
    // artefact takes nothing from its surroundings at all.
    if (tile != nullptr && tile != leavingTile && getTraits().isIncludingSurroundings() && !attribute.isCost() &&
        !attribute.isYield()) {
        tile->modify(attribute, parameters);
        if (const City* owner = tile->getCity()) {
            owner->modify(attribute, parameters);
        }
    }
    if (const Player* owner = findPlayer()) {
        owner->modify(attribute, parameters);
    }
}

void Unit::modify(Attribute& attribute) const
{
    const ModifierParameters parameters(const_cast<Unit&>(*this));
    modify(attribute, parameters);
}

const Attributable& Unit::getAttributable(const ModifierParameters&) const { return *this; }

double Unit::getProductionCost(const ModifierParameters& parameters) const
{
    if (city == nullptr || getTraits().get(trait::headquarters) == nullptr) {
        return Payable::getProductionCost(parameters);
    }
    double cost = 0.0;
    for (const Building* building : city->getBuildings()) {
        if (building->isConstructed()) {
            cost += building->getType().getProductionCost(ModifierParameters(*building));
        }
    }
    return cost;
}

std::string Unit::getCost() const
{
    const std::int64_t turns = getType().getBuildTurns();
    if (turns == 0) {
        return {};
    }
    const ModifierParameters parameters(const_cast<Unit&>(*this));
    HintBuilder builder(getWorld().getLanguage(), ValueFormat(true, true, false, true, true), false);
    builder.addValue("Turns", static_cast<double>(turns));
    builder.addValue("ProductionCost", getProductionCost(parameters));
    const resource::PlayerResources& stock = getPlayer().getResources();
    builder.addCost("BiomassCost", getBiomassCost(parameters), stock.getBiomass());
    builder.addCost("FoodCost", getFoodCost(parameters), stock.getFood());
    builder.addCost("OreCost", getOreCost(parameters), stock.getOre());
    builder.addCost("RequisitionsCost", getRequisitionsCost(parameters), stock.getRequisitions());
    builder.addCost("EnergyCost", getEnergyCost(parameters), stock.getEnergy());
    builder.addCost("InfluenceCost", getInfluenceCost(parameters), stock.getInfluence());
    return builder.getText();
}

const UnitType& Unit::getType() const { return static_cast<const UnitType&>(Actor::getType()); }

Tile& Unit::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

void Unit::setTile(Tile* next)
{
    if (!getWorld().isAuthoritative()) {
        tile = next;
        return;
    }
    // A tile takes from its surroundings unless the unit on it does not (an artefact). The traits
    // the unit's passive abilities lay on the ground move with it.
    if (tile != nullptr) {
        getActions().removeTileModifiers();
        tile->getTraits().setIncludingSurroundings(true);
    }
    tile = next;
    if (tile != nullptr) {
        tile->getTraits().setIncludingSurroundings(getTraits().isIncludingSurroundings());
        getActions().applyTileModifiers();
    }
    for (Unit* carried : cargo->getSlots()) {
        if (carried != nullptr) {
            carried->setTile(next);
        }
    }
    updated = true;
}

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
        !arrival.getPlayer().isEnemy(*watcherPlayer) || !arrival.isVisibleTo(*watcherPlayer)) {
        return false;
    }
    // Computer players moving together do not hold each other up.
    if (watcherPlayer->isComputer() && watcherPlayer->getTurnGroup() == arrival.getPlayer().getTurnGroup()) {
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
    return !getWorld().isTemporary() && getTraits().isIncludingSurroundings() && !isDead() && findPlayer() != nullptr;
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
            getWorld().getUnitManager().getListeners().send(UnitTraitAddedMessage(*this, getWorld(), &trait));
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
    if (world.isLive() && !world.isTemporary() && isRegistered()) {
        world.getUnitManager().getListeners().send(UnitOwnerUpdatedMessage(*this, world, previous));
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
        previous->setResourcesChanged();
    }
    if (next != nullptr) {
        next->setResourcesChanged();
    }
    world.getPlayerManager().invalidateAllPlayersVisibility();
    onUpdated();
    if (world.isLive() && !world.isTemporary() && isRegistered()) {
        world.getUnitManager().getListeners().send(UnitPlayerUpdatedMessage(*this, world, previous));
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
    FERUN_ASSERT_MSG(getWorld().isTemporary(), "temporary scope");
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

bool Unit::isAcceptableName(const std::string& name)
{
    if (name.size() > ferun::core::limits::maxUserNameLength) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](const char character) {
        const auto byte = static_cast<unsigned char>(character);
        return byte < 0x20 || byte == 0x7F;
    });
}

int Unit::setName(const std::string& next)
{
    if (next == name) {
        return 0;
    }
    name = next;
    updated = true;
    if (isHeadquarters() && city != nullptr) {
        return city->setName(next);
    }
    return 0;
}

Unit* Unit::getFacingUnit() const { return facingTile != nullptr ? facingTile->getUnit() : nullptr; }

double Unit::getGroupSizeMax() const
{
    const UnitType* type = findType();
    return getAttributeValue<attribute::GroupSizeMax>(type != nullptr ? type->getGroup().getSize() : 1.0);
}

double Unit::getBaseProductionCost() const
{
    const ModifierParameters parameters(const_cast<Unit&>(*this));
    const double factor = getCostFactor(getWorld());
    return factor != 0.0 ? getProductionCost(parameters) / factor : 0.0;
}

double Unit::getHitpointsMaxForGroupSize(int members) const
{
    if (getTraits().get(trait::headquarters) == nullptr) {
        return getAttributeValue<attribute::HitpointsMax>(0.0) * members;
    }
    // The cost without the pace and the resource-cost choice of the game.
    const double base = std::max(1.0, getBaseProductionCost() / 6.0);
    return getAttributeValue<attribute::HitpointsMax>(base) * members;
}

double Unit::getHitpointsMax() const { return getHitpointsMaxForGroupSize(static_cast<int>(getGroupSizeMax())); }

int Unit::getGroupSize(double value) const
{
    const double size = getGroupSizeMax();
    const double maximum = getHitpointsMaxForGroupSize(static_cast<int>(size));
    value = std::clamp(value, 0.0, std::max(0.0, maximum));
    if (!(value > 0.0)) {
        return 0;
    }
    const double members = getTraits().get(swarms) != nullptr ? std::ceil(value) : std::ceil(value / (maximum / size));
    return static_cast<int>(std::min(size, members));
}

void Unit::clampHitpoints() { hitpoints = std::clamp(hitpoints, 0.0, std::max(0.0, getHitpointsMax())); }

double Unit::getMovement() const { return roundedMovement(movement); }
double Unit::getMovementMax() const { return roundedMovement(getAttributeValue<attribute::MovementMax>(0.0)); }
void Unit::setMovement(double next) { movement = std::clamp(next, 0.0, getMovementMax()); }
double Unit::getActionPointsMax() const { return getAttributeValue<attribute::ActionPointsMax>(0.0); }
void Unit::setActionPoints(double next) { actionPoints = std::clamp(next, 0.0, std::max(0.0, getActionPointsMax())); }
double Unit::getHealingRate() const { return getAttributeValue<attribute::HealingRate>(0.0); }
double Unit::getLevelMax() const { return getAttributeValue<attribute::LevelMax>(0.0); }

std::uint32_t Unit::getCargoSlots() const
{
    return slotCount(std::round(getAttributeValue<attribute::CargoSlots>(0.0)));
}
std::uint32_t Unit::getCargoSlotsRequired() const { return slotCount(getAttributeValue<attribute::CargoSlotsRequired>(0.0)); }
int Unit::getFreeCargoSlots() const { return cargo->getFreeSlots(); }
int Unit::getUsedCargoSlots() const { return cargo->getUsedSlots(); }
std::uint32_t Unit::getItemSlots() const { return slotCount(getAttributeValue<attribute::ItemSlots>(0.0)); }

namespace {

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
    actionPoints -= std::min(std::max(action.getConsumedActionPoints(), 0.0), actionPoints);
    movement -= std::min(std::max(action.getConsumedMovement(), 0.0), movement);
    updated = true;
}

void Unit::addItem(Item& item)
{
    // The slot is looked for before the item leaves the unclaimed ones, so a unit without room
    // never loses the player an item.
    Items& items = getItems();
    if (!items.hasFreeSlot() || !getPlayer().removeUnclaimedItem(item)) {
        return;
    }
    items.add(item);
    if (item.getHolder() != this) {
        getPlayer().addUnclaimedItem(item);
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

namespace {

// A weapon the unit has just armed itself with: a live world announces it, once its traits and
// unit are set; a parked one (no id) goes unannounced.
void announceUnitWeapon(Weapon& weapon)
{
    World& world = weapon.getWorld();
    if (world.isLive() && !world.isTemporary() && weapon.getID() != ferun::core::Entity::noID) {
        world.getWeaponManager().getListeners().send(WeaponAddedMessage(weapon, world));
    }
}

} // namespace

Weapon& Unit::adoptWeapon(std::unique_ptr<Weapon> weapon)
{
    FERUN_ASSERT(weapon);
    World& world = getWorld();
    Weapon* adopted = weapon.get();
    if (world.isTemporary()) {
        world.parkTemporary(std::move(weapon));
    } else {
        // A copy of a registered weapon would bring its original's id: the manager gives a new one.
        static_cast<ferun::core::Entity&>(*adopted) = ferun::core::Entity();
        adopted = world.getWeaponManager().add(std::move(weapon));
    }
    weapons.push_back(adopted);
    return *adopted;
}

Weapon& Unit::addWeapon(std::unique_ptr<Weapon> weapon)
{
    FERUN_ASSERT(weapon);
    Weapon& added = adoptWeapon(std::move(weapon));
    added.setUnit(this);
    added.setSlotIndex(static_cast<std::int32_t>(weapons.size() - 1));
    updateEnabledWeapons();
    announceUnitWeapon(added);
    return added;
}

void Unit::clearWeapons()
{
    std::vector<Weapon*> released;
    released.swap(weapons);
    attackWeapons.clear();
    enabledWeapons.clear();
    World& world = getWorld();
    WeaponManager& manager = world.getWeaponManager();
    for (Weapon* weapon : released) {
        // A parked weapon (a preview's, or a preview's copy of a registered one) is the
        // temporary scope's to free.
        if (weapon->getID() == ferun::core::Entity::noID || manager.find(weapon->getID()) != weapon) {
            continue;
        }
        if (!world.isAuthoritative()) {
            if (weapon->findUnit() == this) {
                weapon->forgetUnit();
            }
            continue;
        }
        const std::unique_ptr<Weapon> owned = manager.take(weapon->getID());
        if (world.isLive() && !world.isTemporary()) {
            manager.getListeners().send(WeaponRemovedMessage(*owned, world));
        }
    }
}

void Unit::updateEnabledWeapons()
{
    enabledWeapons.clear();
    for (Weapon* weapon : weapons) {
        if (weapon->isEnabled() && weapon->isAvailable()) {
            enabledWeapons.push_back(weapon);
        }
    }
    updated = true;
}

void Unit::removeAttackWeapon(const Weapon& weapon)
{
    attackWeapons.erase(std::remove(attackWeapons.begin(), attackWeapons.end(), &weapon), attackWeapons.end());
}

bool Unit::isFiringMeleeWeapons() const
{
    return std::any_of(attackWeapons.begin(), attackWeapons.end(), [](const Weapon* weapon) { return weapon->isMelee(); });
}

void Unit::onWeaponsUsed(const std::vector<Weapon*>& used)
{
    getActions().onWeaponsUsed(used);
    getItems().onWeaponsUsed(used);
    if (std::any_of(used.begin(), used.end(),
                    [](const Weapon* weapon) { return weapon->getTraits().find(trait::melee) != nullptr; })) {
        movedThisTurn = true;
    }
    action::Action* current = getCurrentOrder().action;
    if (current == nullptr) {
        return;
    }
    for (auto position = enabledWeapons.begin(); position != enabledWeapons.end();) {
        if ((*position)->getAction() != current) {
            ++position;
            continue;
        }
        current->processUse();
        // A passive weapon action that is used up keeps its weapon out until the list is rebuilt.
        if (current->isPassive() && !current->isUsable()) {
            position = enabledWeapons.erase(position);
        } else {
            ++position;
        }
    }
}

bool Unit::isInvulnerable() const
{
    return getTraits().find(trait::invulnerable) != nullptr || getTraits().find(trait::artefact) != nullptr;
}

bool Unit::hasEnabledWeapon() const { return !enabledWeapons.empty(); }

bool Unit::hasMeleeWeapon() const
{
    return std::any_of(enabledWeapons.begin(), enabledWeapons.end(), [](const Weapon* weapon) { return weapon->isMelee(); });
}

bool Unit::hasRangedWeapon() const
{
    return std::any_of(enabledWeapons.begin(), enabledWeapons.end(),
                       [](const Weapon* weapon) { return !weapon->isMelee(); });
}

bool Unit::hasWeaponWithTrait(const std::string& traitName) const
{
    return std::any_of(enabledWeapons.begin(), enabledWeapons.end(),
                       [&traitName](const Weapon* weapon) { return weapon->getTraits().get(traitName) != nullptr; });
}

Weapon* Unit::getWeapon(const std::string& typeName) const
{
    for (Weapon* weapon : weapons) {
        if (weapon->findType() != nullptr && weapon->getType().ferun::core::XMLResource::getName() == typeName) {
            return weapon;
        }
    }
    return nullptr;
}

std::uint32_t Unit::getRangeMax() const
{
    std::uint32_t range = 0;
    for (const Weapon* weapon : enabledWeapons) {
        range = std::max(range, weapon->getRangeMax());
    }
    return range;
}

std::uint32_t Unit::getRangeMin() const
{
    std::uint32_t range = std::numeric_limits<std::uint32_t>::max();
    for (const Weapon* weapon : enabledWeapons) {
        range = std::min(range, weapon->getRangeMin());
    }
    return range;
}

std::string Unit::getWeaponLabels() const
{
    std::string labels;
    for (const auto& weapon : weapons) {
        if (!weapon->isEnabled()) {
            continue;
        }
        if (!labels.empty()) {
            labels += ' ';
        }
        labels += weapon->getLabel(nullptr);
    }
    return labels;
}

std::string Unit::getWeaponsText() const
{
    std::string text;
    for (const Weapon* weapon : enabledWeapons) {
        if (!text.empty()) {
            text += ' ';
        }
        text += weapon->getLabel(nullptr);
    }
    return text;
}

Unit* Unit::getEnemyInWeaponRange() const
{
    const Player& player = getPlayer();
    for (Tile* near : getTile().getTilesInRange(getRangeMax(), 0)) {
        Unit* other = near->getUnit();
        if (other != nullptr && player.isVisible(*near) && other->findPlayer() != nullptr &&
            player.isEnemy(*other->findPlayer())) {
            return other;
        }
    }
    return nullptr;
}

bool Unit::isImmobile() const { return getActions().getMove() == nullptr; }

bool Unit::hasTrait(const std::string& name) const { return getTraits().get(name) != nullptr; }
bool Unit::isCapturable() const { return hasTrait(trait::capturable); }
bool Unit::isHeadquarters() const { return hasTrait(trait::headquarters); }
bool Unit::isHero() const { return hasTrait(trait::hero); }

bool Unit::hasInstinctiveBehaviour() const
{
    return hasTrait(instinctiveFeed) || hasTrait(instinctiveHunt) || hasTrait(instinctiveLurk);
}

bool Unit::isVisibleTo(const Player& player) const
{
    if (tile == nullptr) {
        return false;
    }
    return player.isVisible(*tile) || (isImmobile() && player.hasExplored(*tile));
}

bool Unit::isAttackableBy(const Player& player, bool controlledView) const
{
    if (isDead() || isCapturableBy(player, false) || isInvulnerable()) {
        return false;
    }
    if (!player.isEnemy(getPlayer())) {
        return false;
    }
    const Player& viewer = controlledView ? getWorld().getControlledPlayer() : player;
    return isVisibleTo(viewer);
}

bool Unit::isCapturableBy(const Player& player, bool controlledView) const
{
    if (isDead() || !isCapturable()) {
        return false;
    }
    const Player& own = getPlayer();
    if (!player.isEnemy(own) && (!player.isHuman() || &player == &own)) {
        return false;
    }
    const Player& viewer = controlledView ? getWorld().getControlledPlayer() : player;
    if (!isVisibleTo(viewer)) {
        return false;
    }
    if (!capturableBy.empty()) {
        return capturableBy.count(&player) != 0;
    }
    if (player.isAlly(own)) {
        return true;
    }
    // Guarded: an allied unit next to it that could fight for it keeps enemies off.
    for (const Tile* neighbor : tile->getNeighbors()) {
        const Unit* guard = neighbor != nullptr ? neighbor->getUnit() : nullptr;
        if (guard != nullptr && guard != this && guard->getTraits().find(trait::flyer) == nullptr &&
            guard->getActionPointsMax() > 0.0 && !guard->isCapturable() && guard->getPlayer().isAlly(own)) {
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
        !actor->getPlayer().isEnemy(getPlayer()) || getTraits().get(psychicBlock) == nullptr) {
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
    const Player& viewer = controlledView ? getWorld().getControlledPlayer() : getPlayer();
    const Unit* occupant = target.getUnit();
    const bool other = occupant != nullptr && occupant != this;
    bool boarding = false;
    if (allowBoarding && (!respectVisibility || viewer.isVisible(target)) && other &&
        occupant->getPlayer().isAlly(getPlayer()) && !getPlayer().isComputer()) {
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
    if (&next == this || !next.getPlayer().isAlly(getPlayer()) || getPlayer().isComputer()) {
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


// Weapons, actions and overwatch.

void Unit::initializeActions()
{
    createWeapons();
    Actor::initializeActions();
}

void Unit::createWeapons()
{
    clearWeapons();
    const UnitType* type = findType();
    if (type == nullptr) {
        return;
    }
    for (const auto& prototype : type->getWeapons()) {
        Weapon& weapon = adoptWeapon(std::make_unique<Weapon>(*prototype));
        weapon.setUnit(this);
        weapon.resetTraits();
        announceUnitWeapon(weapon);
    }
    updateEnabledWeapons();
}

void Unit::addOverwatchTarget(Unit& target)
{
    overwatchTargets.insert(&target);
    target.overwatchShooters.insert(this);
    target.updated = true;
    updated = true;
}

void Unit::clearOverwatchTargets()
{
    for (Unit* target : overwatchTargets) {
        target->overwatchShooters.erase(this);
        target->updated = true;
    }
    overwatchTargets.clear();
    updated = true;
}

ferun::core::Vector Unit::getFacingDirection() const
{
    static const ferun::core::Vector defaultDirection = [] {
        ferun::core::Vector direction(1.0f, -1.0f, 0.0f, 1.0f);
        return direction.normalize();
    }();
    const Tile* from = nullptr;
    const Tile* to = nullptr;
    if (facingTile == tile) {
        return defaultDirection;
    }
    if (facingTile != nullptr) {
        from = tile;
        to = facingTile;
    } else {
        if (path.size() < 2 || path[path.size() - 2] == tile) {
            return defaultDirection;
        }
        from = path[path.size() - 2];
        to = tile;
    }
    if (from == nullptr || to == nullptr) {
        return defaultDirection;
    }
    ferun::core::Vector direction = to->getPosition() - from->getPosition();
    if (direction.getLength() <= 0.0f) {
        return defaultDirection;
    }
    direction.normalize();
    direction.w = to->getPosition().w;
    return direction;
}

std::string Unit::getName() const { return name.empty() ? Actor::getName() : name; }

// Hitpoints, death and morale.

bool Unit::isAttacking() const
{
    const action::Action* action = getCurrentOrder().action;
    return action != nullptr && action->isWeaponAttack();
}

void Unit::setHitpoints(double next, Actor* source, bool applyMoraleLoss, bool allowDeath, bool markDamaged)
{
    if (next == hitpoints) {
        return;
    }
    World& world = getWorld();
    previousHitpoints = hitpoints;
    if (next < hitpoints) {
        if (markDamaged) {
            damagedThisTurn = true;
        }
        // Neutral creatures hurt by someone else alarm their whole nest.
        if (source != nullptr && !isAttacking() && !world.isTemporary() && findPlayer() != nullptr &&
            getPlayer().isNeutral() && homeTile != nullptr && getTraits().find(enslaved) == nullptr) {
            world.getUnitManager().forEach([this](Unit& other) {
                if (other.homeTile == homeTile) {
                    other.alertTurns = 3;
                }
            });
        }
    }
    if (!world.isTemporary() && getTraits().get(trait::headquarters) != nullptr && findPlayer() != nullptr) {
        getPlayer().setResourcesChanged();
    }
    hitpoints = next;
    if (applyMoraleLoss) {
        if (isDead(next)) {
            getActions().removeTileModifiers();
        }
        applyMoraleChanges(source, previousHitpoints, next);
    }
    if (allowDeath && isDead(next) && !isDead(previousHitpoints) &&
        !(isAttacking() && getTraits().get(suicider) != nullptr)) {
        grantDeathExperience(source);
    }
    const double memberHitpoints = getHitpointsMaxForGroupSize(1);
    if (hitpoints / memberHitpoints < 1.0 / 3.0) {
        if (getTraits().find(trait::damaged) == nullptr) {
            addStateTrait(trait::damaged);
        }
    } else if (getTraits().find(trait::damaged) != nullptr) {
        getTraits().remove(trait::damaged);
    }
    lastHitpointsSource = source != nullptr ? source : this;
    if (isRegistered()) {
        const double change = std::max(next - previousHitpoints, -previousHitpoints);
        UnitManager& manager = world.getUnitManager();
        manager.getListeners().send(UnitHitpointsChangedMessage(*this, world, change, *lastHitpointsSource));
        Unit* sourceUnit = dynamic_cast<Unit*>(lastHitpointsSource);
        manager.getListeners().send(UnitAttributeUpdatedMessage(*this, world, sourceUnit != nullptr ? *sourceUnit : *this));
    }
}

void Unit::applyMoraleChanges(Actor* source, double previous, double next)
{
    const double current = hitpoints;
    hitpoints = previous;
    const std::map<Unit*, double> changes = getMoraleChanges(source, next);
    hitpoints = current;
    // In id order, so the order of the messages is the same on every run.
    std::vector<std::pair<Unit*, double>> ordered(changes.begin(), changes.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first->getID() < b.first->getID(); });
    for (const auto& [unit, change] : ordered) {
        unit->setMorale(unit->morale + change, this);
    }
}

void Unit::applyHitpointLossMorale(Actor* source, double previous)
{
    if (isDead()) {
        getActions().removeTileModifiers();
    }
    applyMoraleChanges(source, previous, hitpoints);
}

double Unit::getDeathExperience() const
{
    const UnitType* type = findType();
    const double strength = type != nullptr && type->getStrengthModifier() != 0.0 ? type->getStrengthModifier() : 1.0;
    double experience = getAttributeValue<attribute::DeathExperience>(getValue() / strength * 4.0);
    for (const Unit* carried : cargo->getSlots()) {
        if (carried != nullptr) {
            experience += carried->getDeathExperience();
        }
    }
    return experience;
}

namespace {

// The unit and its passengers.
template <typename Function>
void withCargo(Unit& unit, Function function)
{
    function(unit);
    for (Unit* carried : unit.getCargo().getSlots()) {
        if (carried != nullptr) {
            function(*carried);
        }
    }
}

} // namespace

std::map<Unit*, double> Unit::getMoraleChanges(const Actor* source, double newHitpoints) const
{
    std::map<Unit*, double> changes;
    const double size = getGroupSizeMax();
    const int lost = getGroupSize(hitpoints) - getGroupSize(newHitpoints);
    const double fraction = lost == 0 || size == 0.0 ? 0.0 : lost / size;
    const double change = getAttributeValue<attribute::DeathMorale>(-fraction * getDeathExperience());
    if (!(change > 0.0) || tile == nullptr) {
        return changes;
    }
    const Player& own = getPlayer();
    const auto lower = [&](Unit& unit) {
        auto [entry, added] = changes.try_emplace(&unit, 0.0);
        entry->second = std::min(entry->second, -change);
    };
    const auto raise = [&](Unit& unit) {
        auto [entry, added] = changes.try_emplace(&unit, 0.0);
        entry->second = std::max(entry->second, change);
    };
    for (Tile* near : tile->getTilesInRangeWithSelf(3, -1)) {
        Unit* unit = near->getUnit();
        if (unit == nullptr) {
            continue;
        }
        if (unit->getPlayer().isAlly(own)) {
            withCargo(*unit, lower);
        } else if (source != nullptr && unit->getPlayer().isAlly(source->getPlayer())) {
            withCargo(*unit, raise);
        }
    }
    const Unit* sourceUnit = dynamic_cast<const Unit*>(source);
    if (sourceUnit != nullptr && sourceUnit->tile != nullptr) {
        for (Tile* near : sourceUnit->tile->getTilesInRangeWithSelf(3, -1)) {
            Unit* unit = near->getUnit();
            if (unit == nullptr) {
                continue;
            }
            if (unit->getPlayer().isAlly(source->getPlayer())) {
                withCargo(*unit, raise);
            } else if (unit->getPlayer().isAlly(own)) {
                withCargo(*unit, lower);
            }
        }
    }
    return changes;
}

void Unit::grantDeathExperience(Actor* killer)
{
    const double value = getDeathExperience();
    if (!(value > 0.0) || tile == nullptr) {
        return;
    }
    if (killer != nullptr && killer->getPlayer().isAlly(getPlayer())) {
        killer = nullptr;
    }
    std::map<Unit*, double> receivers;
    const auto receive = [&](Unit& unit) {
        auto [entry, added] = receivers.try_emplace(&unit, value);
        entry->second = std::max(entry->second, value);
    };
    for (Tile* near : tile->getTilesInRangeWithSelf(3, -1)) {
        Unit* unit = near->getUnit();
        if (unit == nullptr || unit == this || unit->isDead()) {
            continue;
        }
        const bool admitted = killer != nullptr ? unit->getPlayer().isAlly(killer->getPlayer())
                                                : unit->getPlayer().isEnemy(getPlayer());
        if (admitted) {
            withCargo(*unit, receive);
        }
    }
    Unit* killerUnit = dynamic_cast<Unit*>(killer);
    if (killerUnit != nullptr && !killerUnit->isDead()) {
        receive(*killerUnit);
    }
    std::vector<Unit*> ordered;
    for (const auto& entry : receivers) {
        ordered.push_back(entry.first);
    }
    std::sort(ordered.begin(), ordered.end(), [](const Unit* a, const Unit* b) { return a->getID() < b->getID(); });
    for (Unit* unit : ordered) {
        unit->setExperience(unit->experience + unit->getAttributeValue<attribute::ExperienceGainRate>(0.0) * receivers[unit],
                            this);
    }
}

void Unit::resolveDeath(Actor* killer)
{
    if (isDead() && !isDead(previousHitpoints) && !(isAttacking() && getTraits().get(suicider) != nullptr)) {
        grantDeathExperience(killer);
    }
}

namespace {

// The gain is the unit's doing: its player sees it credited to the unit.
void announceGain(Unit& unit, const std::string& resource, double amount)
{
    NotificationManager& notifications = unit.getWorld().getNotificationManager();
    auto& notification =
        notifications.add(std::make_unique<GenericNotification<ResourcesGainedUnitNotification>>(unit, resource, amount));
    notifications.getListeners().send(NotificationOccuredMessage<ResourcesGainedUnitNotification>(notification));
}

} // namespace

void Unit::gainInfluenceFromCombat()
{
    const action::Action* current = getCurrentOrder().action;
    Player* owner = findPlayer();
    if (current == nullptr || !current->isAttack() || owner == nullptr) {
        return;
    }
    const double gained = getAttributeValue<attribute::InfluencePerCombatFromUpkeepFactor>(0.0) *
                          getAttributeValue<attribute::InfluenceUpkeep>(0.0);
    if (gained == 0.0 || !std::isfinite(gained)) {
        return;
    }
    resource::PlayerResources& stock = owner->getResources();
    stock.setInfluence(stock.getInfluence() + gained, true);
    owner->setUpdated();
    World& world = getWorld();
    world.getPlayerManager().getListeners().send(PlayerGainedInfluenceFromCombatMessage(*owner, world, gained));
    announceGain(*this, "Influence", gained);
}

void Unit::onCombat(Unit* opponent)
{
    gainInfluenceFromCombat();
    if (opponent != nullptr && opponent != this) {
        getTraits().onCombat(*this, nullptr, opponent);
        if (tile != nullptr) {
            tile->getTraits().onCombat(*this, nullptr, opponent);
        }
        if (Player* owner = findPlayer(); owner != nullptr) {
            owner->getTraits().onCombat(*this, nullptr, opponent);
        }
    }
    const EncounterConditionParameters encounter(opponent, this, nullptr);
    getActions().processCombatEndedUse(encounter);
    getItems().onCombatEnded(encounter);
}

void Unit::onEnemyKilled(Unit& victim)
{
    getTraits().onEnemyKilled(*this, victim);
    if (getTraits().get(championOfEclipse) == nullptr) {
        return;
    }
    // One kill in a hundred consumes a champion; a hero is spared that fate and gains nothing
    // from that kill either.
    if (ferun::core::Random::getInt(1, 100) == 1) {
        if (getTraits().get(trait::hero) == nullptr) {
            transformByEclipse();
        }
        return;
    }
    grantBoonsOfEclipse();
}

void Unit::transformByEclipse()
{
    World& world = getWorld();
    Player& owner = getPlayer();
    Tile& place = getTile();
    const UnitType& type =
        world.getUnitTypeManager().get(ferun::core::Random::getInt(1, 2) == 1 ? eclipseSpawnType : morthavelsirType, true);
    // The slots are copied first: each returned item leaves them.
    const std::vector<Item*> carried = getItems().getSlots();
    for (Item* item : carried) {
        if (item != nullptr) {
            item->returnToPlayer(owner);
        }
    }
    setHitpoints(0.0, nullptr, false, false, true);
    // A type without a death of its own leaves the unit to the end of its attack, which sends a
    // dead attacker to its disappearance.
    if (getActions().find("Die") != nullptr) {
        setOrderByActionName("Die", nullptr);
    }
    place.setUnit(nullptr);
    UnitManager& units = world.getUnitManager();
    Unit& spawn = *units.add(std::make_unique<Unit>(type, owner, place, nullptr));
    units.getListeners().send(UnitAddedMessage(spawn, world));
    spawn.setExperience(experience, nullptr);
    spawn.actionPoints = 0.0;
    spawn.movement = 0.0;
    spawn.updated = true;
    spawn.setOrderByActionName("Appear", nullptr);
    owner.setResourcesChanged();
    owner.invalidateAllPlayersVisibility();
    NotificationManager& notifications = world.getNotificationManager();
    auto& notification =
        notifications.add(std::make_unique<GenericNotification<UnitTransformedNotification>>(*this, spawn));
    notifications.getListeners().send(NotificationOccuredMessage<UnitTransformedNotification>(notification));
}

void Unit::grantBoonsOfEclipse()
{
    World& world = getWorld();
    const Player& owner = getPlayer();
    const double chance = 0.25 * getAttributeValue<attribute::BoonOfEclipseChance>(0.0);
    NotificationManager& notifications = world.getNotificationManager();
    // Every boon draws, granted or not, so one kill may bring several.
    for (const std::string& boon : trait::boons) {
        const double draw = ferun::core::Random::getReal(0.0, 1.0);
        if (draw > chance || !owner.getUpgrades().contains(world.getUpgradeManager().get(boon, true)) ||
            getTraits().get(boon) != nullptr) {
            continue;
        }
        Trait& gained = addStateTrait(boon);
        auto& notification =
            notifications.add(std::make_unique<GenericNotification<UnitGainedTraitNotification>>(*this, gained));
        notifications.getListeners().send(NotificationOccuredMessage<UnitGainedTraitNotification>(notification));
    }
}

void Unit::endAttack()
{
    attackedThisTurn = true;
    if (facingTile != nullptr && facingTile->getUnit() != nullptr && facingTile->getUnit()->isDead()) {
        onEnemyKilled(*facingTile->getUnit());
    }
    if (!isDead()) {
        endOrder();
        return;
    }
    onKilled();
    const action::Action* current = getCurrentOrder().action;
    if (current == nullptr || current->getData().baseName != "Die") {
        if (getActions().find("Disappear") != nullptr) {
            setOrderByActionName("Disappear", nullptr);
        }
    }
}

void Unit::onKilled()
{
    if (isRegistered()) {
        getWorld().getUnitManager().getListeners().send(UnitKilledMessage(*this, getWorld(), lastHitpointsSource));
    }
}

double Unit::getMoraleMax() const { return getAttributeValue<attribute::MoraleMax>(0.0) * (1.0 + 0.1 * getLevel()); }

double Unit::getMoraleLossFactor() const
{
    double factor = getAttributeValue<attribute::MoraleLossFactor>(0.0);
    GenericAttribute<attribute::MoraleLossFactorPerAllyInArea> perAlly(0.0);
    modify(perAlly);
    if (perAlly.add != 0.0 && tile != nullptr) {
        int allies = 0;
        for (const Tile* near : tile->getTilesInRange(3, 0)) {
            const Unit* unit = near->getUnit();
            if (unit != nullptr && unit->getPlayer().isAlly(getPlayer())) {
                ++allies;
            }
        }
        factor += std::max(allies * perAlly.add, perAlly.min);
    }
    return std::max(1.0 - 0.83, factor);
}

void Unit::setMorale(double next, Unit* source)
{
    if (isDead()) {
        return;
    }
    next = std::clamp(next, 0.0, std::max(0.0, getMoraleMax()));
    if (next == morale) {
        return;
    }
    if (next < morale) {
        const double loss = getMoraleLossFactor() * (morale - next);
        const double perLoss = getAttributeValue<attribute::HitpointsPerMoraleLoss>(0.0);
        if (loss * perLoss != 0.0) {
            setHitpoints(hitpoints + loss * perLoss, source, false, true, false);
            regroupPending = true;
        }
        moraleLostThisTurn = true;
        next = std::max(0.0, morale - loss);
    }
    morale = next;
    refreshMoraleTraits();
    if (isRegistered()) {
        getWorld().getUnitManager().getListeners().send(
            UnitAttributeUpdatedMessage(*this, getWorld(), source != nullptr ? *source : *this));
    }
    updated = true;
}

void Unit::refreshMoraleTraits()
{
    const double maximum = getMoraleMax();
    const double ratio = maximum > 0.0 ? morale / maximum : 1.0;
    const auto holds = [this](const std::string& traitName) {
        const TraitType* type = getWorld().getTraitTypeManager().find(traitName);
        if (type == nullptr) {
            return false;
        }
        const ModifierParameters parameters(const_cast<Unit&>(*this));
        return type->getModifiers().isActive(parameters);
    };
    Traits& traits = getTraits();
    if (ratio < 1.0 / 3.0 && holds(trait::broken)) {
        if (traits.find(trait::broken) == nullptr) {
            traits.remove(trait::shaken);
            addStateTrait(trait::broken);
        }
    } else if (ratio < 2.0 / 3.0 && holds(trait::shaken)) {
        if (traits.find(trait::shaken) == nullptr) {
            traits.remove(trait::broken);
            addStateTrait(trait::shaken);
        }
    } else {
        traits.remove(trait::broken);
        traits.remove(trait::shaken);
    }
}

bool Unit::isBroken() const { return getTraits().get(trait::broken) != nullptr; }
bool Unit::isShaken() const { return getTraits().get(trait::shaken) != nullptr; }

void Unit::startReaction(const std::string& action)
{
    clampHitpoints();
    if (!isBusy(false) && getActions().find(action) != nullptr) {
        setOrderByActionName(action, nullptr);
    }
}

void Unit::update(double elapsedTime)
{
    if (endurePending) {
        endurePending = false;
        regroupPending = false;
        startReaction("Endure");
    } else if (regroupPending) {
        regroupPending = false;
        startReaction("Regroup");
    }
    Actor::update(elapsedTime);
}

// Experience and levels.

double Unit::getExperienceForLevel(double level) { return (level + 1.0) * level * 0.5 * 3.0; }

int Unit::getLevelForExperience(double value)
{
    return static_cast<int>(std::floor((std::sqrt(24.0 * value + 9.0) - 3.0) / 6.0));
}

void Unit::setExperience(double next, Unit* source)
{
    const double gained = next - experience;
    // Experience earned from someone may pay its player in influence and research too.
    Player* owner = findPlayer();
    if (source != nullptr && gained > 0.0 && owner != nullptr) {
        resource::PlayerResources& stock = owner->getResources();
        const double influence = getAttributeValue<attribute::InfluencePerExperience>(0.0) * gained;
        if (influence != 0.0 && std::isfinite(influence)) {
            stock.setInfluence(stock.getInfluence() + influence, true);
            owner->setUpdated();
            announceGain(*this, "Influence", influence);
        }
        const double research = getAttributeValue<attribute::ResearchPerExperience>(0.0) * gained;
        if (research != 0.0 && std::isfinite(research)) {
            stock.setResearch(stock.getResearch() + research, true);
            owner->setUpdated();
            World& world = getWorld();
            world.getUnitManager().getListeners().send(UnitGeneratedResearchFromExperienceMessage(*this, world, research));
            announceGain(*this, "Research", research);
        }
    }
    if (source != nullptr && gained > 0.0 && getTraits().get(reaper) != nullptr) {
        if (action::Action* charge = getActions().find(jetCharge)) {
            charge->setCooldownRemaining(0.0);
            charge->setUpdated();
        }
    }
    const double levelMax = getLevelMax();
    next = std::clamp(next, 0.0, std::max(0.0, getExperienceForLevel(levelMax)));
    if (next == experience) {
        return;
    }
    const int oldLevel = getLevel();
    experience = next;
    const int change = getLevel() - oldLevel;
    if (change != 0) {
        setHitpoints(hitpoints + 0.05 * change * getHitpointsMax(), nullptr, true, true, true);
        clampHitpoints();
        setMorale(morale + 0.1 * change * getMoraleMax(), nullptr);
        if (change > 0) {
            levelUps += static_cast<std::uint32_t>(change);
        }
        if (getTraits().get(trait::hero) == nullptr && name.empty() && getTraits().get(trait::headquarters) == nullptr &&
            !getPlayer().isNeutral() && ferun::core::Random::getInt(0, 19) == 0) {
            const std::string prefix = "Titles/" + getPlayer().getFaction().getName();
            const ferun::core::Language& language = getWorld().getLanguage();
            const std::string* countText = language.find(prefix + "Count");
            int count = 0;
            try {
                count = countText != nullptr ? ferun::core::toInt(*countText) : 0;
            } catch (const std::exception&) {
                count = 0;
            }
            if (count <= 0) {
                FERUN_LOG_WARNING("No titles for \"" + getPlayer().getFaction().getName() + "\": \"" + prefix +
                                  "Count\" is missing or not a positive number.");
            } else {
                const std::string title = language.get(prefix + std::to_string(ferun::core::Random::getInt(0, count - 1)));
                if (title != name) {
                    name = title;
                    updated = true;
                }
            }
        }
    }
    if (isRegistered()) {
        getWorld().getUnitManager().getListeners().send(
            UnitAttributeUpdatedMessage(*this, getWorld(), source != nullptr ? *source : *this));
    }
    updated = true;
}

double Unit::getValue() const
{
    const double cost = getBaseProductionCost();
    if (!(cost > 0.0)) {
        return 0.0;
    }
    const double value = getTraits().get(trait::headquarters) != nullptr ? cost / 384.0 : getType().getValue(cost);
    return value * (1.0 + 0.1 * getLevel());
}

double Unit::getCurrentValue() const
{
    const double maximum = getHitpointsMax();
    return maximum > 0.0 ? getValue() * hitpoints / maximum : 0.0;
}

double Unit::getValueScore() const { return std::clamp(0.25 * getCurrentValue(), 0.0, 1.0); }

double Unit::getCurrentValueWithCargo() const
{
    double value = getCurrentValue();
    for (const Unit* carried : cargo->getSlots()) {
        if (carried != nullptr) {
            value += carried->getCurrentValue();
        }
    }
    return value;
}

// The turn and the actor's questions.

void Unit::processTurn()
{
    Actor::processTurn();
    if (damagedThisTurn && getTraits().get(crazed) != nullptr) {
        addStateTrait(chooseEvenly({"EclipseHalvorenites/BloodRage", "EclipseHalvorenites/FireFrenzy",
                                    "EclipseHalvorenites/RisingFury"}),
                      1.0);
    }
    const double before = hitpoints;
    if (!damagedThisTurn) {
        const double actionPointsMax = getActionPointsMax();
        if ((getMovement() > 0.0 || getMovementMax() == 0.0) && (actionPoints > 0.0 || actionPointsMax == 0.0)) {
            setHitpoints(hitpoints + getHealingRate() * getHitpointsMax(), nullptr, true, true, true);
            clampHitpoints();
        }
        if (!damagedThisTurn) {
            setMorale(morale + getAttributeValue<attribute::MoraleRegeneration>(0.0) * getMoraleMax(), nullptr);
        }
    }
    const double actionPointsMax = getActionPointsMax();
    actionPoints = std::clamp(actionPointsMax, 0.0, std::max(0.0, actionPointsMax));
    setMovement(getMovementMax());
    if (alertTurns != 0) {
        --alertTurns;
    }
    attackedThisTurn = false;
    damagedThisTurn = false;
    moraleLostThisTurn = false;
    movedThisTurn = false;
    // A unit whose type gives it no actions (a gate) has no order at all.
    const action::Action* current = getCurrentOrder().findAction();
    if (current != nullptr && current->getData().baseName == "Heal" && hitpoints >= getHitpointsMax()) {
        endOrder();
    }
    if (hitpoints != before && getActions().find("Regroup") != nullptr) {
        setOrderByActionName("Regroup", nullptr);
    }
    updated = true;
}

void Unit::processTrait(Trait& trait)
{
    if (!trait.isActive()) {
        return;
    }
    const double before = hitpoints;
    if (trait.getType().getName() == mutatedBeyondReason) {
        addStateTrait(chooseEvenly({"EclipseHalvorenites/GraspingPseudopods", "EclipseHalvorenites/SubcutaneousArmour",
                                    "EclipseHalvorenites/ToxicHaemorrhage"}),
                      1.0);
    }
    if (hitpoints != before) {
        regroupPending = true;
    }
}

bool Unit::isBusy(bool includeOverwatch) const
{
    return Actor::isBusy() || endurePending || regroupPending ||
           (includeOverwatch && (!overwatchTargets.empty() || !overwatchShooters.empty()));
}

bool Unit::canAct() const { return Actor::canAct() && overwatchTargets.empty(); }

bool Unit::needsOrders() const
{
    if (isDead() || hasQueuedOrderFromEarlierTurn() || !Actor::needsOrders() || !isSelectable() || transport != nullptr) {
        return false;
    }
    if (movement > 0.0) {
        return true;
    }
    for (const action::Action* action : getActions().getActions()) {
        if (action->isVisible() && action->isEnabled() && !action->isIdle() && action->canBegin(nullptr)) {
            return true;
        }
    }
    return false;
}

bool Unit::isSelectable() const
{
    if (!Actor::isSelectable()) {
        return false;
    }
    const Player* controlled = getWorld().findControlledPlayer();
    if (controlled == nullptr || controlled == findPlayer()) {
        return true;
    }
    return tile != nullptr && controlled->isVisible(*tile);
}

void Unit::onUpgradeAdded(const Upgrade& upgrade)
{
    Actor::onUpgradeAdded(upgrade);
    updateEnabledWeapons();
    getWorld().getUnitManager().getListeners().send(UnitUpgradeAddedMessage(*this, getWorld()));
}

void Unit::updateOrder(double elapsedTime)
{
    Actor::updateOrder(elapsedTime);
    if (overwatchTargets.empty()) {
        return;
    }
    if (!isBusy(false)) {
        while (!getOrders().empty()) {
            const action::Action* action = getOrders().front().action;
            if (action != nullptr && action->getAttributeValue<attribute::RequiredActionPoints>(0.0) <= actionPoints &&
                action->getAttributeValue<attribute::RequiredMovement>(0.0) <= getMovement() &&
                getActionPointsMax() > 0.0 && !action->isExhausted()) {
                break;
            }
            cancelFirstQueuedOrder();
        }
    }
    if (getOrders().empty()) {
        clearOverwatchTargets();
    }
}


// The unit's record.

namespace {

const ferun::core::Version& overwatchSetsVersion()
{
    static const ferun::core::Version version("1.7.6");
    return version;
}

const ferun::core::Version& turnFlagsVersion()
{
    static const ferun::core::Version version("1.6.5");
    return version;
}

// A set of units by id, in id order, so one state gives one byte string.
void encodeUnitSet(ferun::core::Packet& packet, const std::set<Unit*>& units)
{
    std::vector<Unit*> sorted(units.begin(), units.end());
    std::sort(sorted.begin(), sorted.end(), [](const Unit* a, const Unit* b) { return a->getID() < b->getID(); });
    serializeEntityPointers(packet, sorted);
}

// Every id must name a unit; otherwise the packet fails.
bool decodeUnitSet(ferun::core::Packet& packet, const UnitManager& manager, std::set<Unit*>& units)
{
    const std::vector<Unit*> read = deserializeEntityPointers<Unit>(packet, manager);
    if (!packet.isValid()) {
        return false;
    }
    for (Unit* unit : read) {
        if (unit == nullptr) {
            packet.invalidate("Entity does not exist.");
            return false;
        }
        units.insert(unit);
    }
    return true;
}

template <typename T, typename Manager>
T* decodeReference(ferun::core::Packet& packet, const Manager& manager)
{
    T* entity = nullptr;
    packet.decodeEntity(entity, manager);
    return entity;
}

// A list of the unit's weapons by id. Ids the reader's weapon manager does not hold add no entry
// (a replica learns of a weapon when the host announces it); a cut list reads as nothing.
bool decodeUnitWeapons(ferun::core::Packet& packet, const WeaponManager& manager, std::vector<Weapon*>& read)
{
    const std::uint32_t count = packet.readCount(sizeof(std::uint32_t));
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        Weapon* weapon = nullptr;
        packet.decodeEntity(weapon, manager);
        if (weapon != nullptr) {
            read.push_back(weapon);
        }
    }
    return packet.isValid();
}

} // namespace

void Unit::serialize(ferun::core::Packet& packet) const
{
    Actor::serialize(packet);
    const World& world = getWorld();
    const int pass = world.getSerializerPass();
    const ferun::core::Version& version = world.getSerializerVersion();
    if (pass == 1) {
        const UnitType* type = findType();
        packet.encode(type != nullptr ? type->ferun::core::XMLResource::getName() : std::string());
        packet.encode(actionPoints);
        packet.encode(damagedThisTurn);
        packet.encode(experience);
        packet.encode(hitpoints);
        packet.encode(previousHitpoints);
        packet.encode(morale);
        packet.encode(moraleLostThisTurn);
        packet.encode(movement);
        packet.encode(name);
        if (version < overwatchSetsVersion()) {
            packet.encode(!overwatchShooters.empty());
        }
        packet.encode(alertTurns);
        packet.encode(levelUps);
        packet.encode(token);
        if (version >= turnFlagsVersion()) {
            packet.encode(attackedThisTurn);
            packet.encode(movedThisTurn);
        }
    } else if (pass == 2) {
        std::vector<const Player*> capturers(capturableBy.begin(), capturableBy.end());
        std::sort(capturers.begin(), capturers.end(),
                  [](const Player* a, const Player* b) { return a->getID() < b->getID(); });
        serializeEntityPointers(packet, capturers);
        packet.encodeEntityID(city);
        packet.encodeEntityID(homeTile);
        // Only a unit is credited after a load; any other source is written as none.
        packet.encodeEntityID(dynamic_cast<const Unit*>(lastHitpointsSource));
        serializeEntityPointers(packet, path);
        packet.encodeEntityID(facingTile);
        if (version >= overwatchSetsVersion()) {
            encodeUnitSet(packet, overwatchTargets);
            encodeUnitSet(packet, overwatchShooters);
        }
        packet.encodeEntityID(transport);
        serializeEntityPointers(packet, weapons);
        serializeEntityPointers(packet, attackWeapons);
        packet.encodeEntityID(questPlayer);
        cargo->serialize(packet);
        getItems().serialize(packet);
    } else if (pass == 4) {
        packet.encodeEntityID(tile);
    }
}

void Unit::deserialize(ferun::core::Packet& packet)
{
    Actor::deserialize(packet);
    if (!packet.isValid()) {
        return;
    }
    World& world = getWorld();
    const int pass = world.getSerializerPass();
    const ferun::core::Version& version = world.getSerializerVersion();
    if (pass == 1) {
        std::string typeName;
        double nextActionPoints = 0.0;
        bool nextDamaged = false;
        double nextExperience = 0.0;
        double nextHitpoints = 0.0;
        double nextPrevious = 0.0;
        double nextMorale = 0.0;
        bool nextMoraleLost = false;
        double nextMovement = 0.0;
        std::string nextName;
        std::int32_t nextAlert = 0;
        std::uint32_t nextLevelUps = 0;
        std::string nextToken;
        bool nextAttacked = false;
        bool nextMoved = false;
        packet.decode(typeName);
        packet.decode(nextActionPoints);
        packet.decode(nextDamaged);
        packet.decode(nextExperience);
        packet.decode(nextHitpoints);
        packet.decode(nextPrevious);
        packet.decode(nextMorale);
        packet.decode(nextMoraleLost);
        packet.decode(nextMovement);
        packet.decode(nextName);
        if (version < overwatchSetsVersion()) {
            bool dropped = false;
            packet.decode(dropped);
        }
        packet.decode(nextAlert);
        packet.decode(nextLevelUps);
        packet.decode(nextToken);
        if (version >= turnFlagsVersion()) {
            packet.decode(nextAttacked);
            packet.decode(nextMoved);
        }
        if (!packet.isValid()) {
            return;
        }
        setType(typeName.empty() ? nullptr : world.getUnitTypeManager().find(typeName));
        actionPoints = nextActionPoints;
        damagedThisTurn = nextDamaged;
        experience = nextExperience;
        hitpoints = nextHitpoints;
        previousHitpoints = nextPrevious;
        morale = nextMorale;
        moraleLostThisTurn = nextMoraleLost;
        movement = nextMovement;
        name = nextName;
        alertTurns = nextAlert;
        levelUps = nextLevelUps;
        token = nextToken;
        attackedThisTurn = nextAttacked;
        movedThisTurn = nextMoved;
    } else if (pass == 2) {
        const std::uint32_t capturers = packet.readCount(sizeof(std::uint32_t));
        std::set<const Player*> nextCapturableBy;
        for (std::uint32_t index = 0; index < capturers && packet.isValid(); ++index) {
            if (const Player* capturer = decodeReference<Player>(packet, world.getPlayerManager())) {
                nextCapturableBy.insert(capturer);
            }
        }
        City* nextCity = decodeReference<City>(packet, world.getCityManager());
        Tile* nextHome = decodeReference<Tile>(packet, world.getTileManager());
        Unit* nextSource = decodeReference<Unit>(packet, world.getUnitManager());
        std::vector<Tile*> nextPath = deserializeEntityPointers<Tile>(packet, world.getTileManager());
        Tile* nextFacing = decodeReference<Tile>(packet, world.getTileManager());
        std::set<Unit*> nextTargets;
        std::set<Unit*> nextShooters;
        if (version >= overwatchSetsVersion()) {
            decodeUnitSet(packet, world.getUnitManager(), nextTargets);
            decodeUnitSet(packet, world.getUnitManager(), nextShooters);
        }
        Unit* nextTransport = decodeReference<Unit>(packet, world.getUnitManager());
        const WeaponManager& weaponManager = world.getWeaponManager();
        std::vector<Weapon*> nextWeapons;
        if (decodeUnitWeapons(packet, weaponManager, nextWeapons)) {
            for (std::size_t index = 0; index < nextWeapons.size() && packet.isValid(); ++index) {
                const Weapon* weapon = nextWeapons[index];
                const Unit* holder = weapon->findUnit();
                if ((holder != nullptr && holder != this) ||
                    std::find(nextWeapons.begin(), nextWeapons.begin() + static_cast<std::ptrdiff_t>(index), weapon) !=
                        nextWeapons.begin() + static_cast<std::ptrdiff_t>(index)) {
                    packet.invalidate("Weapon " + std::to_string(weapon->getID()) +
                                      " of the unit's record belongs to another unit or is named twice.");
                }
            }
        }
        std::vector<Weapon*> nextAttackWeapons;
        if (decodeUnitWeapons(packet, weaponManager, nextAttackWeapons)) {
            for (const Weapon* weapon : nextAttackWeapons) {
                if (std::find(nextWeapons.begin(), nextWeapons.end(), weapon) == nextWeapons.end()) {
                    packet.invalidate("Weapon " + std::to_string(weapon->getID()) + " is not one of the unit's.");
                    break;
                }
            }
        }
        Player* nextQuestPlayer = decodeReference<Player>(packet, world.getPlayerManager());
        if (!packet.isValid()) {
            return;
        }
        cargo->deserialize(packet);
        getItems().deserialize(packet);
        if (!packet.isValid()) {
            return;
        }
        capturableBy = std::move(nextCapturableBy);
        city = nextCity;
        homeTile = nextHome;
        lastHitpointsSource = nextSource != nullptr ? nextSource : this;
        path = std::move(nextPath);
        facingTile = nextFacing;
        if (version >= overwatchSetsVersion()) {
            overwatchTargets = std::move(nextTargets);
            overwatchShooters = std::move(nextShooters);
        }
        transport = nextTransport;
        // The weapons the list names are this unit's from now on; those it no longer names are
        // left to the messages or the save that removed them.
        weapons = std::move(nextWeapons);
        for (Weapon* weapon : weapons) {
            weapon->setUnit(this);
        }
        attackWeapons = std::move(nextAttackWeapons);
        enabledWeapons.clear();
        questPlayer = nextQuestPlayer;
    } else if (pass == 4) {
        Tile* next = decodeReference<Tile>(packet, world.getTileManager());
        if (!packet.isValid()) {
            return;
        }
        if (!world.isLive()) {
            // While a world loads, the tiles have placed the units they hold and their passengers
            // already. A unit no tile holds (one that changes into another, dies or founds a city
            // there) takes its own tile without claiming it; a unit placed elsewhere is on two tiles.
            if (tile != nullptr && next != tile) {
                packet.invalidate("Corrupt stream: unit " + std::to_string(getID()) + " is on two tiles.");
                return;
            }
            tile = next;
        } else if (next != tile) {
            if (tile != nullptr && tile->getUnit() == this) {
                tile->setUnit(nullptr);
            }
            if (next != nullptr && next->getUnit() == nullptr) {
                next->setUnit(this);
            }
            tile = next;
        }
        updateEnabledWeapons();
    }
}

// Hints and barks.

namespace {

const std::string hintBullet = "<icon texture='GUI/Bullet'/>";

std::string lowerName(const ferun::core::StringManager& strings, const std::string& name)
{
    return boost::locale::to_lower(strings.get("Attributes/" + name), std::locale());
}

// One bullet line of an extra hint: the value, the attribute's icon and its lower-case name.
std::string bulletLine(const ferun::core::StringManager& strings, const std::string& value, const std::string& name)
{
    return hintBullet + value + " " + strings.get("Attributes/" + name + "Icon") + " " + lowerName(strings, name);
}

std::string wholeText(double value) { return ferun::core::toString(std::max(value, 0.0)); }

// "current/maximum" of rounded points, red when none are left.
std::string pointsText(double current, double maximum)
{
    const std::string color = current <= 0.0 ? "<style color='GUI/Red'/>" : std::string();
    return color + wholeText(std::round(current)) + "/" + wholeText(std::round(maximum)) + "<style color='Default'/>";
}

// The reductions the armour entry explains, in the order they are listed.
template <typename... Kinds>
void addReductions(HintBuilder& builder, const Unit& unit, const ModifierParameters& parameters,
                   const std::array<const char*, sizeof...(Kinds)>& names)
{
    const std::array<double, sizeof...(Kinds)> values{unit.getAttributeValue<Kinds>(0.0, parameters)...};
    for (std::size_t index = 0; index < names.size(); ++index) {
        builder.addPercent(names[index], values[index] >= 0.83 ? 0.83 : values[index]);
    }
}

} // namespace

std::string Unit::getPropertiesText() const
{
    const ferun::core::StringManager& strings = getWorld().getLanguage();
    const ValueFormat mainFormat(true, true, false, false, false);
    HintBuilder builder(strings, mainFormat, false);
    const bool invulnerable = isInvulnerable();
    if (invulnerable) {
        builder.addLine(strings.get("GUI/Invulnerable"));
    } else {
        const double armor = getAttributeValue<attribute::Armor>(0.0);
        HintBuilder reductions(strings, ValueFormat(true, true, false, true, false), true);
        reductions.addPercent("ArmorDamageReduction", std::min(std::max(armor, 0.0), 10.0) / 12.0);
        const ModifierParameters parameters(const_cast<Unit&>(*this));
        addReductions<attribute::HeroDamageReduction, attribute::FeelNoPainDamageReduction,
                      attribute::CityDamageReduction, attribute::InvulnerableDamageReduction,
                      attribute::WitchfireDamageReduction, attribute::MeleeDamageReduction,
                      attribute::RangedDamageReduction, attribute::RangedInvulnerableDamageReduction>(
            reductions, *this, parameters,
            {"HeroDamageReduction", "FeelNoPainDamageReduction", "CityDamageReduction", "InvulnerableDamageReduction",
             "WitchfireDamageReduction", "MeleeDamageReduction", "RangedDamageReduction",
             "RangedInvulnerableDamageReduction"});
        builder.addAttribute("Armor", ferun::core::toString(armor), reductions.getText());

        const double maximum = getHitpointsMax();
        const std::string hitpointsHint =
            bulletLine(strings,
                       ferun::core::formatDecimal(std::min(std::ceil(10.0 * hitpoints) / 10.0, maximum), 1, false) +
                           "/" + ferun::core::formatDecimal(maximum, 1, false),
                       "Hitpoints") +
            "<br/>" +
            bulletLine(strings,
                       std::to_string(static_cast<unsigned>(std::max(0, getCurrentGroupSize()))) + "/" +
                           ferun::core::toString(getGroupSizeMax()),
                       "GroupSize") +
            "<br/>" + bulletLine(strings, mainFormat.formatPercent(getHealingRate()), "HealingRate");
        builder.addAttribute("Hitpoints",
                             wholeText(std::ceil(hitpoints - 0.01)) + "/" + wholeText(std::ceil(maximum - 0.01)),
                             hitpointsHint);

        const double moraleMax = getMoraleMax();
        std::string moraleHint =
            bulletLine(strings,
                       ferun::core::formatDecimal(morale, 1, false) + "/" + ferun::core::formatDecimal(moraleMax, 1, false),
                       "Morale") +
            "<br/>" +
            bulletLine(strings, mainFormat.formatPercent(getAttributeValue<attribute::MoraleRegeneration>(0.0)),
                       "MoraleRegeneration") +
            "<br/>" + bulletLine(strings, mainFormat.formatPercent(getMoraleLossFactor()), "MoraleLossFactor");
        const std::string bark = getBark();
        if (!bark.empty()) {
            moraleHint += "<br/><br/><style name='Italic'/>" + bark + "<style name='Default'/><br/>";
        }
        std::string moraleText;
        if (isBroken()) {
            moraleText = "<style color='GUI/Broken'/>";
        } else if (isShaken()) {
            moraleText = "<style color='GUI/Shaken'/>";
        }
        moraleText += wholeText(std::round(morale)) + "/" + wholeText(std::round(moraleMax)) + "<style color='Default'/>";
        builder.addAttribute("Morale", moraleText, moraleHint);
    }
    builder.addAttribute("Actions", pointsText(actionPoints, getActionPointsMax()), {});
    builder.addAttribute("Movement", pointsText(getMovement(), getMovementMax()), {});
    if (!invulnerable) {
        const double levelMax = getLevelMax();
        const double next = std::min(std::trunc(levelMax), static_cast<double>(getLevel() + 1));
        const std::string& format = strings.get("GUI/LevelHint");
        std::string levelHint;
        // A text that is no valid format for the three values shows as it stands.
        try {
            boost::format formatted(format);
            formatted.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
            levelHint = (formatted % ferun::core::formatDecimal(experience, 1, true) % getExperienceForLevel(next) %
                         ferun::core::formatDecimal(getDeathExperience(), 1, true))
                            .str();
        } catch (const boost::io::format_error& error) {
            FERUN_LOG_WARNING("Format text \"GUI/LevelHint\" is invalid: " + std::string(error.what()));
            levelHint = format;
        }
        builder.addAttribute("Level", std::to_string(getLevel() + 1) + "/" + ferun::core::toString(levelMax + 1.0),
                             levelHint + "<br/>");
    }
    return builder.getText();
}

std::string Unit::getProperties() const { return transport != nullptr ? getPropertiesText() : std::string(); }

std::string Unit::getDetailedProperties() const
{
    const ferun::core::StringManager& strings = getWorld().getLanguage();
    HintBuilder builder(strings, ValueFormat(true, true, false, false, true), false);
    const auto heading = [&strings](const std::string& key) {
        return "<style name='Heading'/>" + strings.get(key) + "<style name='Default'/><br/>";
    };
    builder.addLine(heading("GUI/Attributes"));
    builder.addValue("Armor", getAttributeValue<attribute::Armor>(0.0));
    builder.addValue("Hitpoints", std::round(getHitpointsMax()));
    builder.addValue("Morale", getAttributeValue<attribute::MoraleMax>(0.0));
    builder.addValue("Movement", getAttributeValue<attribute::MovementMax>(0.0));
    builder.addValue("Sight", getAttributeValue<attribute::Sight>(0.0));
    builder.addValue("ItemSlots", getAttributeValue<attribute::ItemSlots>(0.0));
    builder.addValue("CargoSlots", getAttributeValue<attribute::CargoSlots>(0.0));
    const std::string weaponLabels = getWeaponLabels();
    if (!weaponLabels.empty()) {
        builder.addLine("<br/><br/>" + heading("GUI/Weapons"));
        builder.addLine(weaponLabels);
    }
    const ModifierParameters parameters(const_cast<Unit&>(*this));
    const std::string traitHints = getTraitIconHintText(parameters, false);
    if (!traitHints.empty()) {
        builder.addLine("<br/><br/>" + heading("GUI/Traits"));
        builder.addLine(traitHints);
    }
    const std::string actionIcons = getActions().getIconsHint();
    if (!actionIcons.empty()) {
        builder.addLine("<br/><br/>" + heading("GUI/Actions"));
        builder.addLine(actionIcons);
    }
    return builder.getText();
}

std::string Unit::getUpkeep() const
{
    HintBuilder builder(getWorld().getLanguage(), ValueFormat(), false);
    builder.addUpkeep("Biomass", -getAttributeValue<attribute::BiomassUpkeep>());
    builder.addUpkeep("Food", -getAttributeValue<attribute::FoodUpkeep>());
    builder.addUpkeep("Ore", -getAttributeValue<attribute::OreUpkeep>());
    builder.addUpkeep("Requisitions", -getAttributeValue<attribute::RequisitionsUpkeep>());
    builder.addUpkeep("Energy", -getAttributeValue<attribute::EnergyUpkeep>());
    builder.addUpkeep("Influence", -getAttributeValue<attribute::InfluenceUpkeep>());
    return builder.getText();
}

std::vector<std::string> Unit::getTraitIconHints(const ModifierParameters& parameters, bool all) const
{
    std::vector<std::string> hints = getTraits().getIconHints(TraitVisibilityCategory::Unit, parameters, all);
    const auto append = [&](const Traits& traits) {
        std::vector<std::string> more = traits.getIconHints(TraitVisibilityCategory::Unit, parameters, all);
        hints.insert(hints.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    if (getTraits().isIncludingSurroundings()) {
        if (const Player* owner = findPlayer()) {
            append(owner->getTraits());
        }
        if (tile != nullptr) {
            append(tile->getTraits());
            for (const Feature* feature : tile->getFeatures()) {
                append(feature->getTraits());
            }
        }
    }
    return hints;
}

std::string Unit::getTraitIconHintText(const ModifierParameters& parameters, bool all) const
{
    std::string text;
    for (const std::string& hint : getTraitIconHints(parameters, all)) {
        if (!text.empty()) {
            text += "  ";
        }
        text += hint;
    }
    return text;
}

std::string Unit::getBarkText(const std::string& situation, int oneIn) const
{
    if (ferun::core::Random::getInt(0, std::max(oneIn, 1) - 1) != 0) {
        return {};
    }
    const ferun::core::Language& strings = getWorld().getLanguage();
    const std::string typeName = findType() != nullptr ? findType()->ferun::core::XMLResource::getName() : std::string();
    const std::string* set = strings.find("Barks/" + typeName);
    const std::string key = "Barks/" + (set != nullptr ? *set : typeName) + ":" + situation;
    const std::string* countText = strings.find(key + "Count");
    if (countText == nullptr) {
        return {};
    }
    // A count that is no number, or 0, names no line: the situation stays silent.
    unsigned count = 0;
    try {
        count = ferun::core::toUnsignedInt(*countText);
    } catch (const std::exception&) {
        count = 0;
    }
    if (count == 0) {
        FERUN_LOG_WARNING("No barks for \"" + key + "\": \"" + key + "Count\" is not a positive number.");
        return {};
    }
    const int index = ferun::core::Random::getInt(0, static_cast<int>(std::min<unsigned>(count, 1u << 30)) - 1);
    return strings.get(key + "#" + std::to_string(index));
}

std::string Unit::getRelationBark(const Unit& other, int oneIn) const
{
    std::string bark;
    if (other.getTraits().get(trait::artefact) != nullptr) {
        bark = getBarkText("Artefact", oneIn);
    }
    if (!bark.empty()) {
        return bark;
    }
    const std::string typeName =
        other.findType() != nullptr ? other.findType()->ferun::core::XMLResource::getName() : std::string();
    const std::string factionName = other.getPlayer().getFaction().ferun::core::XMLResource::getName();
    const bool enemy = other.getPlayer().isEnemy(getPlayer());
    bark = getBarkText((enemy ? "EnemyUnit:" : "AlliedUnit:") + typeName, oneIn);
    if (bark.empty()) {
        bark = getBarkText((enemy ? "EnemyFaction:" : "AlliedFaction:") + factionName, oneIn);
    }
    return bark;
}

std::string Unit::getBark() const
{
    std::string bark;
    if (isBroken()) {
        bark = getBarkText("Broken", 1);
    }
    if (bark.empty() && isShaken()) {
        bark = getBarkText("Shaken", 1);
    }
    if (bark.empty() && tile != nullptr && tile->getFeatureByCategory(FeatureCategory::WireWeed) != nullptr) {
        bark = getBarkText("WireWeed", 1);
    }
    const double maximum = getHitpointsMax();
    if (bark.empty() && maximum > 0.0 && hitpoints / maximum <= 0.33) {
        bark = getBarkText("Hurt", 5);
    }
    if (bark.empty() && tile != nullptr) {
        for (const Tile* around : tile->getNeighborsInRangeCached(3)) {
            const Unit* other = around->getUnit();
            if (other != nullptr && other != this && other->findPlayer() != nullptr && getPlayer().isVisible(*around)) {
                bark = getRelationBark(*other, 5);
                if (!bark.empty()) {
                    break;
                }
            }
        }
    }
    if (bark.empty() && tile != nullptr &&
        (tile->getFeatureByCategory(FeatureCategory::Building) != nullptr ||
         tile->getFeatureByCategory(FeatureCategory::Forest) != nullptr ||
         tile->getFeatureByCategory(FeatureCategory::HegemonRuins) != nullptr)) {
        bark = getBarkText("Cover", 5);
    }
    if (bark.empty() && findPlayer() != nullptr) {
        for (const quest::Quest* running : getPlayer().getQuests().getActiveQuests()) {
            bark = getBarkText("QuestStory" + running->getData().name, 5);
            if (!bark.empty()) {
                break;
            }
        }
    }
    if (bark.empty()) {
        bark = getBarkText("Idle", 1);
    }
    return bark;
}

} // namespace brennix::world
