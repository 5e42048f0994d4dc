#include "Brennix/World/Condition/UnitConditions.h"

#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Cargo.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Condition/FactionCondition.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Condition/PlayerConditions.h"
#include "Brennix/World/Entity/PlayerRelations.h"
#include "Brennix/World/Condition/RangedDamageReductionCondition.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Condition/TraitCondition.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace brennix::world {

namespace {

action::Action* findAction(const Unit& unit, const std::string& name) { return unit.getActions().find(name); }

} // namespace

void UnitConditions::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "match") {
        setMatch(getNodeText(node));
    } else if (key == "action") {
        addNew<ActionCondition>(node);
    } else if (key == "actionPoints") {
        addNew<ActionPointsCondition>(node);
    } else if (key == "affiliate") {
        addNew<AffiliateCondition>(node);
    } else if (key == "allied" || key == "ally") {
        addNew<AllyCondition>(node);
    } else if (key == "attackedThisTurn") {
        addNew<AttackedThisTurnCondition>(node);
    } else if (key == "attacking") {
        addNew<AttackingCondition>(node);
    } else if (key == "availableAction") {
        addNew<AvailableActionCondition>(node);
    } else if (key == "cargoMovement") {
        addNew<CargoMovementCondition>(node);
    } else if (key == "cargoSlots") {
        addNew<CargoSlotsCondition>(node);
    } else if (key == "cargoSlotsFree") {
        addNew<CargoSlotsFreeCondition>(node);
    } else if (key == "cargoSlotsRequired") {
        addNew<CargoSlotsRequiredCondition>(node);
    } else if (key == "cargoSlotsTaken") {
        addNew<CargoSlotsTakenCondition>(node);
    } else if (key == "cooldownAction") {
        addNew<CooldownActionCondition>(node);
    } else if (key == "damaged") {
        addNew<DamagedCondition>(node);
    } else if (key == "damagedThisTurn") {
        addNew<DamagedThisTurnCondition>(node);
    } else if (key == "destroyed") {
        addNew<DestroyedCondition>(node);
    } else if (key == "enemy") {
        addNew<EnemyCondition>(node);
    } else if (key == "enemyMajorityInRange") {
        addNew<EnemyMajorityInRangeCondition>(node);
    } else if (key == "faction") {
        addNew<FactionCondition>(node);
    } else if (key == "firingMeleeWeapons") {
        addNew<FiringMeleeWeaponsCondition>(node);
    } else if (key == "hitpointsFraction") {
        addNew<HitpointsFractionCondition>(node);
    } else if (key == "level") {
        addNew<LevelCondition>(node);
    } else if (key == "missingBoonOfEclipse") {
        addNew<MissingBoonOfEclipseCondition>(node);
    } else if (key == "morale") {
        addNew<MoraleCondition>(node);
    } else if (key == "moraleMax") {
        addNew<MoraleMaxCondition>(node);
    } else if (key == "movedThisTurn") {
        addNew<MovedThisTurnCondition>(node);
    } else if (key == "movement") {
        addNew<MovementCondition>(node);
    } else if (key == "movementMax") {
        addNew<MovementMaxCondition>(node);
    } else if (key == "noAttacking") {
        addNew<NoAttackingCondition>(node);
    } else if (key == "noCooldownAction") {
        addNew<NoCooldownActionCondition>(node);
    } else if (key == "noEnemy") {
        addNew<NoEnemyCondition>(node);
    } else if (key == "noFaction") {
        addNew<NoFactionCondition>(node);
    } else if (key == "noTrait") {
        addNew<NoTraitCondition>(node);
    } else if (key == "noType") {
        addNew<NoTypeCondition>(node);
    } else if (key == "notAttackedThisTurn") {
        addNew<NotAttackedThisTurnCondition>(node);
    } else if (key == "notMovedThisTurn") {
        addNew<NotMovedThisTurnCondition>(node);
    } else if (key == "overwatching") {
        addNew<OverwatchingCondition>(node);
    } else if (key == "player") {
        addNew<PlayerConditions>(node);
    } else if (key == "rangedDamageReduction") {
        addNew<RangedDamageReductionCondition>(node);
    } else if (key == "supportSystemSlots") {
        addNew<SupportSystemSlotsCondition>(node);
    } else if (key == "token") {
        addNew<TokenCondition>(node);
    } else if (key == "trait") {
        addNew<TraitCondition>(node);
    } else if (key == "transport") {
        addNew<TransportCondition>(node);
    } else if (key == "type") {
        addNew<TypeCondition>(node);
    } else if (key == "unitsInRange") {
        addNew<UnitsInRangeCondition>(node);
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

bool UnitConditions::matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const
{
    return matchesUnit(UnitConditionParameters(*parameters.unit), askingPlayer);
}

bool UnitConditions::matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const
{
    const Unit* unit = parameters.tile->getUnit();
    return unit != nullptr && matchesUnit(UnitConditionParameters(*unit), askingPlayer);
}

bool UnitConditions::matchesWeapon(const WeaponConditionParameters& parameters, const Player* askingPlayer) const
{
    const Unit* unit = parameters.weapon->findUnit();
    return unit != nullptr && matchesUnit(UnitConditionParameters(*unit), askingPlayer);
}

const std::array<const char*, 6>& UnitConditions::getBoons()
{
    static const std::array<const char*, 6> boons = {
        "EclipseHalvorenites/ArcaneVistrel", "EclipseHalvorenites/Bloated",           "EclipseHalvorenites/CrystallineBody",
        "EclipseHalvorenites/Mechanoid",     "EclipseHalvorenites/TemporalDistortion", "EclipseHalvorenites/WarpFrenzy"};
    return boons;
}

// -- Actions --

void UnitConditions::ActionCondition::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "name") {
        name = getNodeText(node);
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

bool UnitConditions::ActionCondition::matchesAction(const ActionConditionParameters& parameters, const Player*) const
{
    return actionNameOf(*parameters.action) == name;
}

bool UnitConditions::ActionCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return findAction(*parameters.unit, name) != nullptr;
}

bool UnitConditions::AvailableActionCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                            const Player*) const
{
    const action::Action* action = findAction(*parameters.unit, name);
    return action != nullptr && isActionUsable(*action);
}

bool UnitConditions::CooldownActionCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    const action::Action* action = findAction(*parameters.unit, name);
    return action != nullptr && isActionExhausted(*action);
}

bool UnitConditions::NoCooldownActionCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                            const Player*) const
{
    const action::Action* action = findAction(*parameters.unit, name);
    return action != nullptr && !isActionExhausted(*action);
}

// -- Types --

void UnitConditions::TypeCondition::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "name") {
        unitType = &unitTypeManagerOf(getWorld()).get(getNodeText(node), true);
    } else {
        FERUN_THROW("Invalid condition \"" + key + "\".");
    }
}

const UnitType& UnitConditions::TypeCondition::getUnitType() const
{
    FERUN_ASSERT(unitType);
    return *unitType;
}

bool UnitConditions::TypeCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    const UnitType& expected = getUnitType();
    return &parameters.unit->getType() == &expected;
}

bool UnitConditions::NoTypeCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    const UnitType& expected = getUnitType();
    return &parameters.unit->getType() != &expected;
}

// -- Orders and tokens --

bool UnitConditions::AttackingCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return parameters.unit->isAttacking();
}

bool UnitConditions::NoAttackingCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return !parameters.unit->isAttacking();
}

void UnitConditions::TokenCondition::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "name") {
        name = getNodeText(node);
    } else {
        FERUN_THROW("Invalid condition \"" + key + "\".");
    }
}

bool UnitConditions::TokenCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                 const Player* askingPlayer) const
{
    if (askingPlayer == nullptr) {
        return false;
    }
    // The prefix fits a short string, so the comparison in two pieces builds nothing on the heap.
    const std::string prefix = tokenOf(*askingPlayer);
    const std::string& token = parameters.unit->getToken();
    return token.size() == prefix.size() + name.size() && token.starts_with(prefix) && token.ends_with(name);
}

// -- Relations --

bool UnitConditions::AffiliateCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                     const Player* askingPlayer) const
{
    const Player& player = parameters.unit->getPlayer();
    return askingPlayer != nullptr && &player == askingPlayer;
}

bool UnitConditions::AllyCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                const Player* askingPlayer) const
{
    return askingPlayer != nullptr && relationsOf(parameters.unit->getPlayer()).isAlly(askingPlayer);
}

bool UnitConditions::EnemyCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                 const Player* askingPlayer) const
{
    return askingPlayer != nullptr && relationsOf(parameters.unit->getPlayer()).isEnemy(askingPlayer);
}

bool UnitConditions::NoEnemyCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                   const Player* askingPlayer) const
{
    return askingPlayer != nullptr && !relationsOf(parameters.unit->getPlayer()).isEnemy(askingPlayer);
}

void UnitConditions::EnemyMajorityInRangeCondition::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "range") {
        range = readCount<std::uint32_t>(key, node.second);
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

bool UnitConditions::EnemyMajorityInRangeCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                                const Player*) const
{
    const Tile& centre = parameters.getTile();
    const Player& player = parameters.unit->getPlayer();
    std::uint32_t allies = 0;
    std::uint32_t enemies = 0;
    const auto range = static_cast<std::int32_t>(std::min<std::uint32_t>(this->range, INT32_MAX));
    for (const Tile* tile : centre.getTilesInRangeWithSelf(range, -1)) {
        if (const Unit* other = tile->getUnit()) {
            if (relationsOf(other->getPlayer()).isAlly(&player)) {
                ++allies;
            } else {
                ++enemies;
            }
        }
    }
    return allies < enemies;
}

// -- State --

bool UnitConditions::DamagedCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return parameters.unit->getHitpoints() < parameters.unit->getHitpointsMax();
}

bool UnitConditions::DestroyedCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return parameters.unit->isDead();
}

bool UnitConditions::AttackedThisTurnCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                            const Player*) const
{
    return parameters.unit->hasAttackedThisTurn();
}

bool UnitConditions::NotAttackedThisTurnCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                               const Player*) const
{
    return !parameters.unit->hasAttackedThisTurn();
}

bool UnitConditions::DamagedThisTurnCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                           const Player*) const
{
    return parameters.unit->isDamagedThisTurn();
}

bool UnitConditions::MovedThisTurnCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return parameters.unit->hasMovedThisTurn();
}

bool UnitConditions::NotMovedThisTurnCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                            const Player*) const
{
    return !parameters.unit->hasMovedThisTurn();
}

bool UnitConditions::OverwatchingCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return !parameters.unit->getOverwatchTargets().empty();
}

bool UnitConditions::FiringMeleeWeaponsCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                              const Player*) const
{
    return parameters.unit->isFiringMeleeWeapons();
}

bool UnitConditions::MissingBoonOfEclipseCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                                const Player*) const
{
    const Unit& unit = *parameters.unit;
    const Player& player = unit.getPlayer();
    for (const char* boon : getBoons()) {
        if (std::string_view(boon) == skippedBoon) {
            continue;
        }
        const Upgrade& upgrade = upgradeManagerOf(getWorld()).get(boon, true);
        if (upgradesOf(player).contains(upgrade) && unit.getTraits().find(boon) == nullptr) {
            return true;
        }
    }
    return false;
}

bool UnitConditions::TransportCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return parameters.unit->getTransport() != nullptr;
}

// -- Numbers --

bool UnitConditions::ActionPointsCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return matchesValue(parameters.unit->getActionPoints());
}

bool UnitConditions::CargoMovementCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    std::uint32_t sum = 0;
    for (const Unit* carried : parameters.unit->getCargo().getSlots()) {
        if (carried != nullptr) {
            sum = static_cast<std::uint32_t>(sum + carried->getMovement());
        }
    }
    return matchesValue(sum);
}

bool UnitConditions::CargoSlotsCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return matchesValue(parameters.unit->getCargoSlots());
}

bool UnitConditions::CargoSlotsFreeCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return matchesValue(parameters.unit->getFreeCargoSlots());
}

bool UnitConditions::CargoSlotsRequiredCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                              const Player*) const
{
    return matchesValue(parameters.unit->getCargoSlotsRequired());
}

bool UnitConditions::CargoSlotsTakenCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return matchesValue(parameters.unit->getUsedCargoSlots());
}

bool UnitConditions::HitpointsFractionCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                             const Player*) const
{
    return matchesValue(parameters.unit->getHitpoints() / parameters.unit->getHitpointsMax());
}

bool UnitConditions::LevelCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return matchesValue(parameters.unit->getLevel());
}

bool UnitConditions::MoraleCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return matchesValue(parameters.unit->getMorale());
}

bool UnitConditions::MoraleMaxCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return matchesValue(parameters.unit->getMoraleMax());
}

bool UnitConditions::MovementCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return matchesValue(parameters.unit->getMovement());
}

bool UnitConditions::MovementMaxCondition::matchesUnit(const UnitConditionParameters& parameters, const Player*) const
{
    return matchesValue(parameters.unit->getMovementMax());
}

bool UnitConditions::SupportSystemSlotsCondition::matchesUnit(const UnitConditionParameters& parameters,
                                                              const Player*) const
{
    return matchesValue(parameters.unit->getAttributeValue<attribute::SupportSystemSlots>(0.0));
}

// -- Units in range --

void UnitsInRangeCondition::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "count") {
        count = readCount<std::uint32_t>(key, node.second);
    } else if (key == "range") {
        range = readCount<std::uint32_t>(key, node.second);
    } else {
        UnitConditions::deserializeNode(node);
    }
}

bool UnitsInRangeCondition::matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const
{
    const Tile& centre = parameters.getTile();
    std::uint32_t found = 0;
    for (const Tile* tile : centre.getTilesInRange(range, 0)) {
        const Unit* other = tile->getUnit();
        if (other == nullptr || other->getID() == parameters.unit->getID()) {
            continue;
        }
        if (UnitConditions::matchesUnit(UnitConditionParameters(*other), askingPlayer)) {
            if (++found == count) {
                return true;
            }
        }
    }
    return found == count;
}

} // namespace brennix::world
