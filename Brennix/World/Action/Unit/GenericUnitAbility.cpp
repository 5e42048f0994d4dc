#include "Brennix/World/Action/Unit/GenericUnitAbility.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Area.h"
#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::action {

GenericUnitAbility::GenericUnitAbility(World& world) : UnitAction(world) { data->durationInSeconds = 60.0; }

bool GenericUnitAbility::keepsAura() const
{
    const World& world = getWorld();
    return isWorldAuthoritative(world) && !isWorldTemporary(world) && data->passive && findUnit() != nullptr;
}

void GenericUnitAbility::applyUnitModifiers()
{
    if (!keepsAura() || !isEnabled() || !isUsable() || !isUnlocked()) {
        return;
    }
    Unit& unit = getUnit();
    const Areas* areas = getBeginTarget(0).getAreas();
    if (areas == nullptr) {
        return;
    }
    ModifierParameters parameters = getModifierParameters();
    // One trait per effect in this pass, shared by everything the effect reaches.
    ModifierParameters::ExistingTraits created;
    parameters.existingTraits = &created;
    for (const std::unique_ptr<Area>& area : areas->getAreas()) {
        const Area::Affects affects = area->getAffects();
        if (affects != Area::Affects::Unit && affects != Area::Affects::Weapon) {
            continue;
        }
        for (Tile* tile : area->getTiles(unit.getTile(), parameters)) {
            Unit* subject = tile == &unit.getTile() ? &unit : tile->getUnit();
            if (subject == nullptr) {
                continue;
            }
            if (affects == Area::Affects::Unit) {
                const UnitConditionParameters conditions(*subject);
                parameters.conditionParameters = &conditions;
                area->getModifiers().modify(*subject, parameters);
            } else {
                for (Weapon* weapon : subject->getWeapons()) {
                    const WeaponConditionParameters conditions(weapon);
                    parameters.conditionParameters = &conditions;
                    area->getModifiers().modify(static_cast<Traitable&>(*weapon), parameters);
                }
            }
        }
    }
}

void GenericUnitAbility::applyTileModifiers()
{
    if (!keepsAura() || !isEnabled() || !isUsable() || !isUnlocked()) {
        return;
    }
    Unit& unit = getUnit();
    if (unit.isInTransportWithoutMobileCommand() && !getUnitData().usableInTransport) {
        return;
    }
    const Areas* areas = getBeginTarget(0).getAreas();
    if (areas == nullptr) {
        return;
    }
    ModifierParameters parameters = getModifierParameters();
    ModifierParameters::ExistingTraits created;
    parameters.existingTraits = &created;
    for (const std::unique_ptr<Area>& area : areas->getAreas()) {
        if (area->getAffects() != Area::Affects::Tile) {
            continue;
        }
        for (Tile* tile : area->getTiles(unit.getTile(), parameters)) {
            const TileConditionParameters conditions(*tile);
            parameters.conditionParameters = &conditions;
            area->getModifiers().modify(*tile, parameters);
        }
    }
}

void GenericUnitAbility::removeUnitModifiers()
{
    if (!keepsAura()) {
        return;
    }
    const Areas* areas = getBeginTarget(0).getAreas();
    if (areas == nullptr) {
        return;
    }
    const ModifierParameters parameters = getModifierParameters();
    for (const std::unique_ptr<Area>& area : areas->getAreas()) {
        const Area::Affects affects = area->getAffects();
        if (affects != Area::Affects::Unit && affects != Area::Affects::Weapon) {
            continue;
        }
        for (Tile* tile : area->getTiles(getUnit().getTile(), parameters)) {
            Unit* subject = tile->getUnit();
            if (subject == nullptr) {
                continue;
            }
            if (affects == Area::Affects::Unit) {
                subject->getTraits().removeBySourceAction(*this);
            } else {
                for (Weapon* weapon : subject->getWeapons()) {
                    weapon->getTraits().removeBySourceAction(*this);
                }
            }
        }
    }
}

void GenericUnitAbility::removeTileModifiers()
{
    if (!keepsAura()) {
        return;
    }
    const Areas* areas = getBeginTarget(0).getAreas();
    if (areas == nullptr) {
        return;
    }
    const ModifierParameters parameters = getModifierParameters();
    for (const std::unique_ptr<Area>& area : areas->getAreas()) {
        if (area->getAffects() != Area::Affects::Tile) {
            continue;
        }
        for (Tile* tile : area->getTiles(getUnit().getTile(), parameters)) {
            tile->getTraits().removeBySourceAction(*this);
        }
    }
}

void GenericUnitAbility::applyTargetAreas(const std::vector<std::unique_ptr<Target>>& targets)
{
    Unit& unit = getUnit();
    for (const std::unique_ptr<Target>& target : targets) {
        const Areas* areas = target->getAreas();
        if (areas == nullptr) {
            continue;
        }
        for (const std::unique_ptr<Area>& area : areas->getAreas()) {
            ModifierParameters parameters = getModifierParameters();
            Tile* centre = target->getTile(unit);
            FERUN_ASSERT(centre);
            area->modify(*centre, parameters, this);
        }
    }
}

void GenericUnitAbility::begin()
{
    UnitAction::begin();
    applyTargetAreas(getBeginTargets());
    setUpdated();
    Unit& unit = getUnit();
    unit.payActionCost(*this);
    unit.setUpdated();
}

bool GenericUnitAbility::canBegin(const Tile* target) const
{
    return UnitAction::canBegin(target != nullptr ? target : &getUnit().getTile());
}

void GenericUnitAbility::end()
{
    applyTargetAreas(getEndTargets());
    Unit& unit = getUnit();
    if (isWeaponDamageDealt()) {
        setWeaponDamageDealt(false);
        unit.endAttack();
    }
    const Action* current = unit.getCurrentOrder().action;
    FERUN_ASSERT(current);
    if (current == unit.getActions().getDisappear()) {
        return;
    }
    UnitAction::end();
}

bool GenericUnitAbility::isAvailable() const
{
    return getUnit().getTraits().get("Artefact") != nullptr && UnitAction::isAvailable();
}

bool GenericUnitAbility::isValid(const Tile* target) const
{
    if (!UnitAction::isValid(target)) {
        return false;
    }
    if (data->passive) {
        return true;
    }
    const Unit& unit = getUnit();
    const Tile& tile = target != nullptr ? *target : unit.getTile();
    const Unit* occupant = tile.getUnit();
    const Target& first = getBeginTarget(0);
    const Player& player = getPlayer();
    if (seesTile(player, tile)) {
        if (occupant != nullptr && occupant->isInvulnerable()) {
            return false;
        }
    } else if (first.isSighted()) {
        return false;
    }
    const std::uint32_t distance = &tile == &unit.getTile() ? 0 : unit.getTile().getDistance(tile);
    if (distance < first.getRangeMin() || distance > first.getRangeMax()) {
        return false;
    }
    if (first.isMelee() && !unit.getTile().isInMeleeReach(tile, unit, occupant)) {
        return false;
    }
    if (first.isLineOfSight()) {
        bool visible = false;
        bool explored = false;
        unit.getTile().traceLineOfSight(tile, static_cast<double>(first.getRangeMax()), visible, explored, &unit,
                                        occupant);
        if (!visible) {
            return false;
        }
    }
    const Conditions* conditions = first.getConditions();
    if (conditions == nullptr) {
        return true;
    }
    if (occupant != nullptr) {
        return conditions->matchesUnit(UnitConditionParameters(*occupant), &player);
    }
    return conditions->matchesTile(TileConditionParameters(tile), &player);
}

void GenericUnitAbility::onAffected(Actor& actor)
{
    Unit* target = dynamic_cast<Unit*>(&actor);
    Unit* unit = findUnit();
    if (target == nullptr || unit == nullptr) {
        return;
    }
    announceUnitUsedActionOn(notificationManagerOf(getWorld()), *unit, *this, *target);
}

void GenericUnitAbility::setEnabled(bool next)
{
    UnitAction::setEnabled(next);
    reapplyModifiers();
}

// -- Abilities with a rule of their own --

bool ConsumeTile::isValid(const Tile* targetTile) const
{
    FERUN_ASSERT(targetTile);
    if (targetTile->isOnMapEdge()) {
        return false;
    }
    const Tile& own = getUnit().getTile();
    const std::uint32_t distance = targetTile == &own ? 0 : own.getDistance(*targetTile);
    const Target& first = getBeginTarget(0);
    if (distance < first.getRangeMin() || distance > first.getRangeMax()) {
        return false;
    }
    const Conditions* conditions = first.getConditions();
    if (conditions == nullptr) {
        return true;
    }
    const Player& player = getPlayer();
    if (const Unit* occupant = targetTile->getUnit()) {
        return conditions->matchesUnit(UnitConditionParameters(*occupant), &player);
    }
    return conditions->matchesTile(TileConditionParameters(*targetTile), &player);
}

double InstinctiveBehaviourOverride::getInfluenceCost(const ModifierParameters& parameters) const
{
    const Unit* unit = findUnit();
    const double base = unit != nullptr && unit->findType() != nullptr ? 12.0 * unit->getType().getValue() : 0.0;
    return getAttributeValue<attribute::InfluenceCost>(base, parameters);
}

void GenericUnitAbility::attackWithOnly(Unit& unit, const std::string& weaponType)
{
    unit.clearAttackWeapons();
    if (Weapon* weapon = unit.getWeapon(weaponType)) {
        unit.addAttackWeapon(*weapon);
    }
}

void LinkedFire::begin()
{
    GenericUnitAbility::begin();
    attackWithOnly(getUnit(), "LumenboreLance");
}

void LinkedFire::end()
{
    GenericUnitAbility::end();
    getUnit().clearAttackWeapons();
}

void SummaryExecution::begin()
{
    GenericUnitAbility::begin();
    attackWithOnly(getUnit(), "Varnlock");
}

void SummaryExecution::end()
{
    GenericUnitAbility::end();
    getUnit().clearAttackWeapons();
}

} // namespace brennix::world::action
