// The unit's hitpoints, death and morale, with all they set off.
#include "Brennix/World/Unit/Unit.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Random.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Unit/UnitInternal.h"

#include <algorithm>
#include <cmath>

namespace brennix::world {

using unitdetail::announceGain;
using unitdetail::enslaved;

namespace {

// The state traits and actions the unit rules ask for by name.
const std::string suicider = "Suicider";
const std::string championOfEclipse = "EclipseHalvorenites/ChampionOfEclipse";
const std::string eclipseSpawnType = "EclipseHalvorenites/EclipseSpawn";
const std::string morthavelsirType = "EclipseHalvorenites/Morthavelsir";

} // namespace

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
        if (source != nullptr && !isAttacking() && !isWorldTemporary(world) && findPlayer() != nullptr &&
            isNeutralPlayer(getPlayer()) && homeTile != nullptr && getTraits().find(enslaved) == nullptr) {
            unitManagerOf(world).forEach([this](Unit& other) {
                if (other.homeTile == homeTile) {
                    other.alertTurns = 3;
                }
            });
        }
    }
    if (!isWorldTemporary(world) && getTraits().get(trait::headquarters) != nullptr && findPlayer() != nullptr) {
        markResourcesChanged(getPlayer());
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
        UnitManager& manager = unitManagerOf(world);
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
        if (areAllies(unit->getPlayer(), own)) {
            withCargo(*unit, lower);
        } else if (source != nullptr && areAllies(unit->getPlayer(), source->getPlayer())) {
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
            if (areAllies(unit->getPlayer(), source->getPlayer())) {
                withCargo(*unit, raise);
            } else if (areAllies(unit->getPlayer(), own)) {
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
    if (killer != nullptr && areAllies(killer->getPlayer(), getPlayer())) {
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
        const bool admitted = killer != nullptr ? areAllies(unit->getPlayer(), killer->getPlayer())
                                                : areEnemies(unit->getPlayer(), getPlayer());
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

namespace unitdetail {

void announceGain(Unit& unit, const std::string& resource, double amount)
{
    announceResourcesGainedUnit(notificationManagerOf(unit.getWorld()), unit, resource, amount);
}

} // namespace unitdetail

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
    resource::PlayerResources& stock = resourcesOf(*owner);
    stock.setInfluence(stock.getInfluence() + gained, true);
    markPlayerUpdated(*owner);
    World& world = getWorld();
    announceInfluenceFromCombat(world, *owner, gained);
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
            traitableOf(*owner).getTraits().onCombat(*this, nullptr, opponent);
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
        unitTypeManagerOf(world).get(ferun::core::Random::getInt(1, 2) == 1 ? eclipseSpawnType : morthavelsirType, true);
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
    UnitManager& units = unitManagerOf(world);
    Unit& spawn = *units.add(std::make_unique<Unit>(type, owner, place, nullptr));
    units.getListeners().send(UnitAddedMessage(spawn, world));
    spawn.setExperience(experience, nullptr);
    spawn.actionPoints = 0.0;
    spawn.movement = 0.0;
    spawn.updated = true;
    spawn.setOrderByActionName("Appear", nullptr);
    markResourcesChanged(owner);
    invalidateVisibilityOfAllPlayers(owner);
    announceUnitTransformed(notificationManagerOf(world), *this, spawn);
}

void Unit::grantBoonsOfEclipse()
{
    World& world = getWorld();
    const Player& owner = getPlayer();
    const double chance = 0.25 * getAttributeValue<attribute::BoonOfEclipseChance>(0.0);
    NotificationManager& notifications = notificationManagerOf(world);
    // Every boon draws, granted or not, so one kill may bring several.
    for (const std::string& boon : trait::boons) {
        const double draw = ferun::core::Random::getReal(0.0, 1.0);
        if (draw > chance || !upgradesOf(owner).contains(upgradeManagerOf(world).get(boon, true)) ||
            getTraits().get(boon) != nullptr) {
            continue;
        }
        Trait& gained = addStateTrait(boon);
        announceUnitGainedTrait(notifications, *this, gained);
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
        unitManagerOf(getWorld()).getListeners().send(UnitKilledMessage(*this, getWorld(), lastHitpointsSource));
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
            if (unit != nullptr && areAllies(unit->getPlayer(), getPlayer())) {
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
        unitManagerOf(getWorld()).getListeners().send(
            UnitAttributeUpdatedMessage(*this, getWorld(), source != nullptr ? *source : *this));
    }
    updated = true;
}

void Unit::refreshMoraleTraits()
{
    const double maximum = getMoraleMax();
    const double ratio = maximum > 0.0 ? morale / maximum : 1.0;
    const auto holds = [this](const std::string& traitName) {
        const TraitType* type = traitTypeManagerOf(getWorld()).find(traitName);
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

} // namespace brennix::world
