#include "Brennix/World/Unit/Combat.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace brennix::world {

namespace {

std::pair<Unit*, double>* findEntry(Combat::HitpointsList& list, const Unit& unit)
{
    for (auto& entry : list) {
        if (entry.first == &unit) {
            return &entry;
        }
    }
    return nullptr;
}

double findValue(const Combat::HitpointsList& list, const Unit& unit)
{
    for (const auto& entry : list) {
        if (entry.first == &unit) {
            return entry.second;
        }
    }
    return -1.0;
}

void addEntry(Combat::HitpointsList& list, Unit& unit)
{
    if (findEntry(list, unit) == nullptr) {
        list.emplace_back(&unit, unit.getHitpoints());
    }
}

// Adds a reward to the player's stock; a gain that is 0 or not finite is left out.
void grant(Player& player, const std::string& resource, double gain)
{
    if (gain == 0.0 || !std::isfinite(gain)) {
        return;
    }
    resource::PlayerResources& resources = resourcesOf(player);
    if (resource == "Influence") {
        resources.setInfluence(resources.getInfluence() + gain, true);
    } else if (resource == "Ore") {
        resources.setOre(resources.getOre() + gain, true);
    } else {
        resources.setResearch(resources.getResearch() + gain, true);
    }
}

} // namespace

Combat::Combat(Tile& targetTile) : defender(targetTile.getUnit()), targetTile(&targetTile) {}

double Combat::getHitpointsBefore(const Unit& unit) const { return findValue(hitpointsBefore, unit); }

double Combat::getPreviewHitpoints(const Unit& unit) const { return findValue(previewHitpoints, unit); }

bool Combat::mayChange(const Unit& unit) const
{
    return !preview || unitManagerOf(unit.getWorld()).find(unit.getID()) != &unit;
}

void Combat::execute()
{
    previewHitpoints.clear();
    hitpointsBefore.clear();
    if (attacker != nullptr) {
        if (mayChange(*attacker)) {
            attacker->clearAttackWeapons();
        }
        addEntry(hitpointsBefore, *attacker);
        if (sourceTile == nullptr) {
            sourceTile = attacker->findTile();
        }
        if (weapons.empty()) {
            weapons = attacker->getEnabledWeapons();
        }
    }
    if (defender != nullptr) {
        if (!defender->isAttacking() && mayChange(*defender)) {
            defender->clearAttackWeapons();
        }
        addEntry(hitpointsBefore, *defender);
    }
    for (Weapon* weapon : weapons) {
        if (Unit* owner = weapon->findUnit()) {
            if (sourceTile == nullptr || targetTile == nullptr ||
                !weapon->canAttack(*sourceTile, defender, *targetTile, true, false)) {
                continue;
            }
            // A preview lists nothing with a registered unit: its weapons may be parked copies,
            // freed with the preview's scope.
            if (mayChange(*owner)) {
                owner->addAttackWeapon(*weapon);
            }
        }
        std::vector<Damage> records = weapon->getEffectiveDamage(sourceTile, defender, targetTile, false);
        damages.insert(damages.end(), records.begin(), records.end());
    }
    resolve(damages, hitpointsBefore);

    if (preview) {
        for (const auto& [unit, before] : hitpointsBefore) {
            if (!mayChange(*unit)) {
                previewHitpoints.emplace_back(unit, unit->getHitpoints());
                continue;
            }
            unit->clampHitpoints();
            previewHitpoints.emplace_back(unit, unit->getHitpoints());
            unit->setHitpoints(before);
        }
        return;
    }

    if (attacker != nullptr) {
        attacker->clampHitpoints();
        attacker->setFacingTile(targetTile);
        attacker->onWeaponsUsed(attacker->getAttackWeapons());
    }
    if (defender != nullptr) {
        defender->setFacingTile(sourceTile);
        if (attacker != nullptr) {
            defender->setEndurePending(true);
            holdTargetTile();
            attacker->setUpdated();
        } else {
            defender->setRegroupPending(true);
        }
    }
    // A copy: orders cancelled below may not change the list, but the loop must not depend on it.
    const HitpointsList involved = hitpointsBefore;
    for (const auto& [unit, before] : involved) {
        unit->clampHitpoints();
        Tile* facing = unit->getFacingTile();
        Unit* opponent = facing != nullptr ? facing->getUnit() : nullptr;
        unit->applyHitpointLossMorale(opponent, before);
        unit->resolveDeath(opponent);
        if (unit->getHitpoints() < before) {
            unit->setDamagedThisTurn(true);
        }
        // Damage dealt through a trait is no fight of the attacker's.
        if (unit != attacker || !fromTrait) {
            unit->onCombat(opponent);
        }
        unit->setUpdated();
        if (unit == attacker) {
            continue;
        }
        if (sourceTile != nullptr) {
            Player& player = unit->getPlayer();
            setTileExplored(player, *sourceTile);
            setTileVisible(player, *sourceTile);
            markPlayerUpdated(player);
        }
        if (unit != defender) {
            unit->cancelAllOrders();
            if (attacker != nullptr) {
                unit->setEndurePending(true);
                holdTargetTile();
            } else {
                unit->setRegroupPending(true);
            }
        }
        if (attacker != nullptr) {
            // Tells the unit's player of the attack on it.
            NotificationManager& notifications = notificationManagerOf(unit->getWorld());
            if (unit->getHitpoints() <= 0.0) {
                announceUnitKilled(notifications, *attacker, getHitpointsBefore(*attacker), *unit, before);
            } else {
                announceUnitAttacked(notifications, *attacker, getHitpointsBefore(*attacker), *unit, before);
            }
        }
    }
}

void Combat::holdTargetTile() const
{
    // The attacked tile stays with the attack while it plays; damage dealt through a trait is no
    // order of the attacker's.
    if (fromTrait || targetTile == nullptr) {
        return;
    }
    if (action::Action* action = attacker->getCurrentOrder().action) {
        action->addAffectedTile(*targetTile);
    }
}

void Combat::resolve(const std::vector<Damage>& records, HitpointsList& before)
{
    for (const Damage& damage : records) {
        resolveHitpointsChange(damage, before);
        if (!preview) {
            FERUN_ASSERT(damage.sourceWeapon);
            FERUN_ASSERT(damage.unit);
            damage.sourceWeapon->onHit(*damage.unit);
        }
    }
}

void Combat::resolveHitpointsChange(const Damage& damage, HitpointsList& before)
{
    FERUN_ASSERT(damage.unit);
    Unit& unit = *damage.unit;
    if (!mayChange(unit)) {
        return;
    }
    if (unit.isDead()) {
        return;
    }
    addEntry(before, unit);
    unit.setHitpoints(unit.getHitpoints() - damage.amount, damage.source);
    if (preview || damage.source == nullptr || damage.source->findPlayer() == nullptr) {
        return;
    }
    Unit& source = *damage.source;
    Player& player = source.getPlayer();
    const ModifierParameters parameters(source, damage.sourceWeapon, &unit);
    if (damage.amount > 0.0) {
        const double perDamage = source.getAttributeValue<attribute::InfluencePerDamage>(0.0, parameters);
        grant(player, "Influence", perDamage * std::min(unit.getPreviousHitpoints(), damage.amount));
    }
    if (unit.isDead()) {
        const double killValue = unit.getDeathExperience();
        grant(player, "Influence", source.getAttributeValue<attribute::InfluencePerKillValue>(0.0, parameters) * killValue);
        grant(player, "Ore", source.getAttributeValue<attribute::OrePerKillValue>(0.0, parameters) * killValue);
        grant(player, "Research", source.getAttributeValue<attribute::ResearchPerKillValue>(0.0, parameters) * killValue);
    }
}

} // namespace brennix::world
