// The unit's model: making and destroying it, its type and tile, its attribute sources and derived
// values, its weapons and the small questions about it.
#include "Brennix/World/Unit/Unit.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Attribute/AttributeKindsMade.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Type/CityReadings.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/Attribute/ValueFormat.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Brennix/World/Type/Attribute/BoundedCount.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brennix::world {

namespace {

// The state traits and actions the unit rules ask for by name.
const std::string swarms = "Swarms";
const std::string instinctiveFeed = "Morvrins/InstinctiveBehaviourFeed";
const std::string instinctiveHunt = "Morvrins/InstinctiveBehaviourHunt";
const std::string instinctiveLurk = "Morvrins/InstinctiveBehaviourLurk";

double roundedMovement(double value) { return std::max(0.0, std::round(value)); }

// The attribute kinds a unit's level raises by 5 % each.
bool isLevelScaled(const Attribute& attribute) { return attribute.isLevelScaled(); }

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
    if (isWorldLive(getWorld())) {
        getActions().reapplyModifiers();
    }
    // An armed fortification takes the outposts next to it as it goes up; a preview's stand-in
    // takes nothing.
    if (isWorldAuthoritative(getWorld()) && !isWorldTemporary(getWorld()) && !weapons.empty() &&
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
    if (tile != nullptr && isWorldAuthoritative(getWorld())) {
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
    auto trait = std::make_unique<Trait>(getWorld(), traitTypeManagerOf(getWorld()).get(traitName), findPlayer(),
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
    if (isWorldLive(world) && !isWorldTemporary(world)) {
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
            if (findCityHeadquartersUnit(*home) == this) {
                if (isWorldAuthoritative(world)) {
                    destroyCity(world, *home);
                } else {
                    setCityHeadquartersUnit(*home, nullptr);
                }
            }
        }
        UnitManager& manager = unitManagerOf(world);
        manager.forEach([this](Unit& other) {
            if (other.lastHitpointsSource == this) {
                other.lastHitpointsSource = &other;
            }
        });
        if (isWorldAuthoritative(world)) {
            clearOverwatchTargets();
            for (Unit* shooter : overwatchShooters) {
                shooter->overwatchTargets.erase(this);
                shooter->updated = true;
            }
            // A player left without a city and a unit is out of the game.
            Player* owner = findPlayer();
            if (owner != nullptr && !isNeutralPlayer(*owner) && citiesOf(*owner).empty()) {
                const std::vector<Unit*> remaining = unitsOf(*owner);
                if (std::all_of(remaining.begin(), remaining.end(), [this](const Unit* unit) { return unit == this; })) {
                    // The same defeat as the loss of a last city: hand-over, announcements and a
                    // win by elimination. One that fails must not escape a destructor: the player
                    // is out all the same.
                    try {
                        defeatPlayer(*owner);
                    } catch (const std::exception& exception) {
                        FERUN_LOG_WARNING("Player \"" + playerNameOf(*owner) + "\" lost its last unit: " + exception.what());
                        setPlayerLost(*owner, true);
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

bool Unit::isRegistered() const { return unitManagerOf(getWorld()).find(getID()) == this; }

void Unit::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    // The level's multiplier is the unit's own; the rest comes from effects, and a kind that no
    // effect has (most of those a forecast of a fight asks) would walk the type, the traits, the
    // ground, the city and the player for nothing.
    if (isLevelScaled(attribute)) {
        attribute.mult2 = 1.0 + 0.05 * getLevel();
    }
    if (!AttributeKindsMade::has(attribute.getKind())) {
        return;
    }
    if (const UnitType* type = findType()) {
        type->modifyAttribute(attribute, parameters);
    }
    getTraits().modify(attribute, parameters);
    // What the unit costs and yields is its own: the ground it stands on changes neither, and an
    // artefact takes nothing from its surroundings at all.
    if (tile != nullptr && tile != leavingTile && getTraits().isIncludingSurroundings() && !attribute.isCost() &&
        !attribute.isYield()) {
        tile->modify(attribute, parameters);
        if (const City* owner = tile->getCity()) {
            modifyThroughCity(*owner, attribute, parameters);
        }
    }
    if (const Player* owner = findPlayer()) {
        attributableOf(*owner).modify(attribute, parameters);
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
    return constructedBuildingsProductionCostOf(*city);
}

std::string Unit::getCost() const
{
    const std::int64_t turns = getType().getBuildTurns();
    if (turns == 0) {
        return {};
    }
    const ModifierParameters parameters(const_cast<Unit&>(*this));
    HintBuilder builder(languageOf(getWorld()), ValueFormat(true, true, false, true, true), false);
    builder.addValue("Turns", static_cast<double>(turns));
    builder.addValue("ProductionCost", getProductionCost(parameters));
    const resource::PlayerResources& stock = resourcesOf(getPlayer());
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
    if (!isWorldAuthoritative(getWorld())) {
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
        return setCityName(*city, next);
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

// A weapon the unit has just armed itself with: a live world announces it, once its traits and
// unit are set; a parked one (no id) goes unannounced.
void announceUnitWeapon(Weapon& weapon)
{
    World& world = weapon.getWorld();
    if (isWorldLive(world) && !isWorldTemporary(world) && weapon.getID() != ferun::core::Entity::noID) {
        weaponManagerOf(world).getListeners().send(WeaponAddedMessage(weapon, world));
    }
}

} // namespace

Weapon& Unit::adoptWeapon(std::unique_ptr<Weapon> weapon)
{
    FERUN_ASSERT(weapon);
    World& world = getWorld();
    Weapon* adopted = weapon.get();
    if (isWorldTemporary(world)) {
        parkTemporary(world, std::move(weapon));
    } else {
        // A copy of a registered weapon would bring its original's id: the manager gives a new one.
        static_cast<ferun::core::Entity&>(*adopted) = ferun::core::Entity();
        adopted = weaponManagerOf(world).add(std::move(weapon));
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
    WeaponManager& manager = weaponManagerOf(world);
    for (Weapon* weapon : released) {
        // A parked weapon (a preview's, or a preview's copy of a registered one) is the
        // temporary scope's to free.
        if (weapon->getID() == ferun::core::Entity::noID || manager.find(weapon->getID()) != weapon) {
            continue;
        }
        if (!isWorldAuthoritative(world)) {
            if (weapon->findUnit() == this) {
                weapon->forgetUnit();
            }
            continue;
        }
        const std::unique_ptr<Weapon> owned = manager.take(weapon->getID());
        if (isWorldLive(world) && !isWorldTemporary(world)) {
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
        if (other != nullptr && seesTile(player, *near) && other->findPlayer() != nullptr &&
            areEnemies(player, *other->findPlayer())) {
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

} // namespace brennix::world
