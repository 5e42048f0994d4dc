#include "Brennix/World/Type/Unit/Weapon.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Type/Attribute/AttributeKindsMade.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Brennix/World/Model/WeaponModelFactory.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/StringManager.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace brennix::world {

namespace {

std::unique_ptr<WeaponModel> copyModel(const WeaponModel* model)
{
    if (model == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Model> copy = model->clone();
    return std::unique_ptr<WeaponModel>(static_cast<WeaponModel*>(copy.release()));
}

} // namespace

Weapon::Data::Data() = default;

Weapon::Data::~Data() = default;

Weapon::Weapon(World& world) : Entity(world), Hintable(world), Traitable(world), data(std::make_shared<Data>()) {}

Weapon::Weapon(const WeaponType& type, std::uint32_t count) : Weapon(type.getWorld())
{
    data->count = count;
    data->type = &type;
    data->model = copyModel(type.getModel());
    setTraitsFromType(type, nullptr);
}

Weapon::Weapon(const Weapon& other)
    : Entity(other), Attributable(other), Hintable(other), Traitable(other.getWorld()), ferun::core::Serializable(other), action(other.action), data(other.data),
      enabled(other.enabled), slotIndex(other.slotIndex), unit(other.unit)
{
}

Weapon::~Weapon() = default;

const WeaponType& Weapon::getType() const
{
    FERUN_ASSERT(data->type);
    return *data->type;
}

void Weapon::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const boost::property_tree::ptree& value = node.second;
    if (key == "count") {
        data->count = readCount<std::uint32_t>(key, value);
    } else if (key == "enabled") {
        enabled = readValue<bool>(value);
    } else if (key == "name") {
        data->type = &weaponTypeManagerOf(getWorld()).get(value.data(), true);
        if (data->type->getModel() != nullptr) {
            data->model = copyModel(data->type->getModel());
        }
    } else if (key == "requiredUpgrade") {
        data->requiredUpgrade = &upgradeManagerOf(getWorld()).get(value.data(), true);
    } else if (key == "slotName") {
        data->slotName = value.data();
    } else if (key == "model") {
        FERUN_ASSERT(data->type);
        for (const Node& child : value) {
            if (child.first == "<xmlattr>") {
                continue;
            }
            if (data->model == nullptr) {
                data->model = WeaponModelFactory::create(child);
            } else {
                data->model->deserialize(child);
                FERUN_ASSERT_MSG(data->model->getMesh().empty() || !data->model->getMaterial().empty(),
                                 "Weapon with mesh \"" + data->model->getMesh() + "\" needs a material.");
            }
            break;
        }
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

void Weapon::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (unit != nullptr && (data->type == nullptr || data->type->isAttributesModifiedByUnit())) {
        unit->modify(attribute, parameters);
    }
    // Only effects change the numbers from here on (see Unit::modify).
    if (!AttributeKindsMade::has(attribute.getKind())) {
        return;
    }
    if (data->type != nullptr) {
        data->type->modify(attribute, parameters);
    }
    getTraits().modify(attribute, parameters);
    if (action != nullptr) {
        action->modify(attribute, parameters);
    }
}

namespace {

// The weapon and unit traits the rules below ask for by name.
const std::string fuelledByRage = "FuelledByRage";
const std::string fusar = "Fusar";
const std::string graviton = "Graviton";
const std::string grenade = "Grenade";
const std::string monofilament = "Monofilament";
const std::string moraleSoak = "MoraleSoak";
const std::string psychicBlockTrait = "PsychicBlock";
const std::string psychicPowerTrait = "PsychicPower";
const std::string rapidFire = "RapidFire";
const std::string relentless = "Relentless";
const std::string salvo = "Salvo";
const std::string skyfire = "Skyfire";
const std::string vehicle = "Vehicle";
const std::string witchfire = "Witchfire";

// Accuracy modifiers that give exactly this make a weapon unable to hit at all.
constexpr double noAccuracy = -999.0;
// The cap of every damage reduction, and that of armour and morale soak in twelfths.
constexpr double reductionCap = 0.83;
constexpr double twelfthsCap = 10.0;

std::uint32_t toCount(double value)
{
    if (!(value > 0.0)) {
        return 0;
    }
    return value >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(value);
}

// An accumulator of the next kind that keeps every field of the one before.
template <typename A>
GenericAttribute<A> continued(const Attribute& previous)
{
    GenericAttribute<A> next(previous.value);
    next.add = previous.add;
    next.max = previous.max;
    next.min = previous.min;
    next.mult = previous.mult;
    next.mult2 = previous.mult2;
    return next;
}

Unit& mutableUnit(const Unit& unit) { return const_cast<Unit&>(unit); }

} // namespace

Unit& Weapon::getUnit() const
{
    FERUN_ASSERT(unit);
    return *unit;
}

void Weapon::setUnit(Unit* next)
{
    FERUN_ASSERT(next);
    if (isWorldAuthoritative(getWorld())) {
        const Player* previousPlayer = unit != nullptr ? unit->findPlayer() : nullptr;
        getTraits().replacePlayer(previousPlayer, next->findPlayer());
        unit = next;
        return;
    }
    unit = next;
    if (slotIndex != -1) {
        shareTemplateData();
    }
}

bool Weapon::shareTemplateData()
{
    const UnitType* type = unit != nullptr ? unit->findType() : nullptr;
    if (type == nullptr || slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= type->getWeapons().size()) {
        return false;
    }
    data = type->getWeapons()[static_cast<std::size_t>(slotIndex)]->data;
    return true;
}

void Weapon::resetTraits()
{
    if (data->type != nullptr) {
        setTraitsFromType(*data->type, unit != nullptr ? unit->findPlayer() : nullptr);
    }
}

void Weapon::setPreview(const WeaponType& type, Unit* next)
{
    data->type = &type;
    unit = next;
    setTraitsFromType(type, unit != nullptr ? unit->findPlayer() : nullptr);
}

bool Weapon::isUnlocked() const
{
    const Upgrade* upgrade = data->requiredUpgrade;
    if (action != nullptr && action->isPassive()) {
        upgrade = action->getRequiredUpgrade();
    }
    if (upgrade == nullptr) {
        return true;
    }
    const Player* player = unit != nullptr ? unit->findPlayer() : nullptr;
    return player != nullptr && upgradesOf(*player).contains(*upgrade);
}

bool Weapon::isAvailable() const
{
    if (!isUnlocked()) {
        return false;
    }
    if (data->type != nullptr && data->type->ferun::core::XMLResource::getName() == "None") {
        return false;
    }
    return action == nullptr || !action->isPassive() || action->isEnabled();
}

bool Weapon::meetsTraitRequirements(const Trait& trait) const
{
    const Player* player = unit != nullptr ? unit->findPlayer() : nullptr;
    return player != nullptr && trait.requiredUpgradesMet(upgradesOf(*player));
}

bool Weapon::isInnate(const Trait& trait) const
{
    if (data->type == nullptr) {
        return false;
    }
    const std::string& name = trait.getType().ferun::core::XMLResource::getName();
    for (const auto& entry : data->type->getTraitEntries()) {
        if (entry->type != nullptr && entry->type->ferun::core::XMLResource::getName() == name) {
            return true;
        }
    }
    return false;
}

// Targeting.

std::uint32_t Weapon::getRangeMax(const ModifierParameters& parameters) const
{
    // The type's own modifiers reach the range once, through the weapon's.
    const double base = data->type != nullptr ? static_cast<double>(data->type->getTarget().getRangeMax()) : 1.0;
    double range = getAttributeValue<attribute::RangeMax>(base, parameters);
    if (getTraits().find(salvo) != nullptr && unit != nullptr && unit->hasMovedThisTurn() &&
        !unit->hasTrait(relentless)) {
        range *= 0.5;
    }
    return toCount(range);
}

std::uint32_t Weapon::getRangeMax() const
{
    const ModifierParameters parameters(*this);
    return getRangeMax(parameters);
}

std::uint32_t Weapon::getRangeMin(const ModifierParameters& parameters) const
{
    const double base = data->type != nullptr ? static_cast<double>(data->type->getTarget().getRangeMin()) : 1.0;
    return toCount(getAttributeValue<attribute::RangeMin>(base, parameters));
}

std::uint32_t Weapon::getRangeMin() const
{
    const ModifierParameters parameters(*this);
    return getRangeMin(parameters);
}

bool Weapon::isMelee() const { return getTraits().get(trait::melee) != nullptr; }

bool Weapon::canOverwatch() const
{
    const ModifierParameters parameters(*this);
    if (getAttributeValue<attribute::PreventOverwatch>(0.0, parameters) > 0.0) {
        return false;
    }
    return !isMelee() || getAttributeValue<attribute::MeleeOverwatch>(0.0, parameters) != 0.0;
}

Weapon::Reach Weapon::getReach(const Unit* target) const
{
    Reach reach;
    if (isMelee()) {
        reach.melee = true;
        return reach;
    }
    FERUN_ASSERT(unit);
    const ModifierParameters parameters(*unit, this, target);
    reach.ignoresSight = getAttributeValue<attribute::IgnoreLineOfSight>(0.0, parameters) != 0.0;
    reach.rangeMax = getRangeMax(parameters);
    if (reach.ignoresSight) {
        reach.rangeMin = getRangeMin(parameters);
    }
    return reach;
}

bool Weapon::hasLineOfFire(const Reach& reach, const Tile& from, const Unit* target, const Tile& to) const
{
    if (&from == &to) {
        return true;
    }
    FERUN_ASSERT(unit);
    if (reach.melee) {
        return from.isInMeleeReach(to, *unit, target);
    }
    if (!reach.ignoresSight) {
        bool visible = false;
        bool explored = false;
        from.traceLineOfSight(to, reach.rangeMax, visible, explored, unit, target);
        return visible;
    }
    const std::uint32_t distance = from.getDistance(to);
    return reach.rangeMin <= distance && distance <= reach.rangeMax;
}

bool Weapon::hasLineOfFire(const Tile& from, const Unit* target, const Tile& to) const
{
    if (&from == &to) {
        return true;
    }
    FERUN_ASSERT(unit);
    return hasLineOfFire(getReach(target), from, target, to);
}

bool Weapon::mayTarget(const Unit* target) const
{
    if (!isWorldTemporary(getWorld()) && unit != nullptr && !unit->getOverwatchTargets().empty() && !canOverwatch()) {
        return false;
    }
    if (target != nullptr && data->type != nullptr) {
        const UnitConditionParameters conditions(*target);
        const Conditions* targetConditions = data->type->getTarget().getConditions();
        if (targetConditions != nullptr && !targetConditions->matches(conditions, nullptr)) {
            return false;
        }
        for (const auto& entry : data->type->getTraitEntries()) {
            if (entry->type != nullptr && !entry->type->getTargetConditions().matches(conditions, nullptr)) {
                return false;
            }
        }
    }
    return true;
}

bool Weapon::mayAttack(const Unit* target) const
{
    if (!mayTarget(target)) {
        return false;
    }
    if (unit != nullptr && target != nullptr) {
        const ModifierParameters attacker(*unit, this, target);
        const ModifierParameters defender(mutableUnit(*target), this, unit);
        return getAccuracy(attacker, defender, target) != 0.0;
    }
    const ModifierParameters own(*this);
    return getAccuracy(own, own, nullptr) != 0.0;
}

bool Weapon::canAttack(const Tile& from, const Unit* target, const Tile& to, bool requireVisible,
                       bool useControlledPlayer) const
{
    if (!mayAttack(target)) {
        return false;
    }
    const World& world = getWorld();
    if (requireVisible && !isWorldTemporary(world) && unit != nullptr) {
        const Player& player = useControlledPlayer ? controlledPlayerOf(world) : unit->getPlayer();
        if (!seesTile(player, to)) {
            return false;
        }
    }
    return hasLineOfFire(from, target, to);
}

// Damage.

double Weapon::getAccuracy(const ModifierParameters& attacker, const ModifierParameters& defender,
                           const Unit* target) const
{
    return getAccuracy(attacker, defender, target, isMelee());
}

double Weapon::getAccuracy(const ModifierParameters& attacker, const ModifierParameters& defender, const Unit* target,
                           bool melee) const
{
    GenericAttribute<attribute::Accuracy> accuracy(0.0);
    modify(accuracy, attacker);
    double hit = 0.0;
    if (melee) {
        GenericAttribute<attribute::MeleeAccuracy> melee = continued<attribute::MeleeAccuracy>(accuracy);
        modify(melee, attacker);
        hit = melee.getValue();
    } else {
        GenericAttribute<attribute::RangedAccuracy> ranged = continued<attribute::RangedAccuracy>(accuracy);
        modify(ranged, attacker);
        if (target == nullptr) {
            hit = ranged.getValue();
        } else {
            GenericAttribute<attribute::OpponentRangedAccuracy> opponent =
                continued<attribute::OpponentRangedAccuracy>(ranged);
            target->modify(opponent, defender);
            getTraits().modifyOpponent(opponent, defender);
            if (unit != nullptr && (data->type == nullptr || data->type->isAttributesModifiedByUnit())) {
                unit->getTraits().modifyOpponent(opponent, defender);
                if (const Player* player = unit->findPlayer()) {
                    traitableOf(*player).getTraits().modifyOpponent(opponent, defender);
                }
            }
            hit = opponent.getValue();
        }
    }
    if (hit == noAccuracy) {
        return 0.0;
    }
    if (target != nullptr) {
        if (target->hasTrait(trait::flyer) && unit != nullptr && !unit->hasTrait(trait::flyer) &&
            getTraits().get(skyfire) == nullptr) {
            hit *= 2.0 / 3.0;
        }
        if (getTraits().get(monofilament) != nullptr) {
            hit *= 5.0 / std::max(target->getMovementMax(), 1.0);
        }
    }
    return std::max(2.0, hit);
}

double Weapon::getArmorPenetration(const ModifierParameters& parameters) const
{
    return getArmorPenetration(parameters, isMelee());
}

double Weapon::getArmorPenetration(const ModifierParameters& parameters, bool melee) const
{
    GenericAttribute<attribute::ArmorPenetration> penetration(0.0);
    modify(penetration, parameters);
    if (melee) {
        GenericAttribute<attribute::MeleeArmorPenetration> melee = continued<attribute::MeleeArmorPenetration>(penetration);
        modify(melee, parameters);
        return melee.getValue();
    }
    GenericAttribute<attribute::RangedArmorPenetration> ranged = continued<attribute::RangedArmorPenetration>(penetration);
    modify(ranged, parameters);
    return ranged.getValue();
}

double Weapon::getTotalCount() const { return getTotalCount(unit != nullptr ? unit->getCurrentGroupSize() : 0); }

double Weapon::getTotalCount(int carriers) const
{
    double count = static_cast<double>(data->count);
    if (unit != nullptr && (action == nullptr || !action->isPassive())) {
        count *= carriers;
    }
    return count;
}

double Weapon::getAttacks(const ModifierParameters& parameters) const
{
    return getAttacks(parameters, isMelee());
}

double Weapon::getAttacks(const ModifierParameters& parameters, bool melee) const
{
    GenericAttribute<attribute::Attacks> attacks(0.0);
    modify(attacks, parameters);
    double result = 0.0;
    if (melee || getTraits().get(grenade) != nullptr) {
        GenericAttribute<attribute::MeleeAttacks> melee = continued<attribute::MeleeAttacks>(attacks);
        modify(melee, parameters);
        result = melee.getValue();
        if (unit != nullptr && unit->hasTrait(fuelledByRage)) {
            const double maximum = unit->getHitpointsMax();
            const double rage = maximum > 0.0 ? std::round(10.0 * (1.0 - unit->getHitpoints() / maximum)) : 0.0;
            if (std::isfinite(rage)) {
                result = std::min(10.0, result + rage);
            }
        }
    } else {
        GenericAttribute<attribute::RangedAttacks> ranged = continued<attribute::RangedAttacks>(attacks);
        modify(ranged, parameters);
        result = ranged.getValue();
    }
    return result;
}

double Weapon::getDamage(const ModifierParameters& parameters) const { return getDamage(parameters, isMelee()); }

double Weapon::getDamage(const ModifierParameters& parameters, bool melee) const
{
    const double strength = getAttributeValue<attribute::StrengthDamage>(0.0, parameters);
    GenericAttribute<attribute::Damage> damage(strength);
    modify(damage, parameters);
    if (melee) {
        GenericAttribute<attribute::MeleeDamage> melee = continued<attribute::MeleeDamage>(damage);
        modify(melee, parameters);
        return getAttributeValue<attribute::CircumstanceMeleeDamage>(melee.getValue(), parameters);
    }
    GenericAttribute<attribute::RangedDamage> ranged = continued<attribute::RangedDamage>(damage);
    modify(ranged, parameters);
    return ranged.getValue();
}

namespace {

// Within half the maximum range (at least 1): where "Fusar" pierces and "RapidFire" doubles.
bool isClose(const Tile* from, const Tile* to, std::uint32_t rangeMax)
{
    if (from == nullptr || to == nullptr) {
        return false;
    }
    const std::uint32_t distance = from == to ? 0 : from->getDistance(*to);
    return distance <= std::max<std::uint32_t>(1, rangeMax / 2);
}

} // namespace

double Weapon::getDamageAgainst(const ModifierParameters& attacker, const ModifierParameters& defender,
                                const Tile* from, const Unit* target, const Tile* to) const
{
    const bool close = target != nullptr &&
                       (getTraits().get(fusar) != nullptr || getTraits().find(rapidFire) != nullptr) &&
                       isClose(from, to, getRangeMax(attacker));
    return getDamageAgainst(attacker, defender, target, close);
}

double Weapon::getDamageAgainst(const ModifierParameters& attacker, const ModifierParameters& defender,
                                const Unit* target, bool close) const
{
    const bool melee = isMelee();
    if (target == nullptr) {
        const double damage = getDamage(attacker, melee);
        const double expected = getAccuracy(attacker, defender, nullptr, melee) / 12.0 * damage;
        double attacks = getAttacks(attacker, melee) * getTotalCount();
        if (getTraits().find(salvo) != nullptr && unit != nullptr && unit->hasMovedThisTurn() &&
            !unit->hasTrait(relentless)) {
            attacks *= 0.5;
        }
        return expected * attacks;
    }
    const Blow blow =
        getBlow(attacker, defender, *target, getSizes(unit, *target), getAccuracy(attacker, defender, target, melee), melee);
    return getDamageAgainst(blow, defender, *target, close);
}

Weapon::Sizes Weapon::getSizes(const Unit* carrier, const Unit& target)
{
    Sizes sizes;
    sizes.carrier = carrier;
    sizes.target = &target;
    sizes.targetMembers = target.getGroupSizeMax();
    sizes.targetHitpointsMax = target.getHitpointsMax();
    sizes.targetMemberHitpointsMax = target.getHitpointsMaxForGroupSize(1);
    sizes.carriers = carrier != nullptr ? carrier->getCurrentGroupSize() : 0;
    return sizes;
}

Weapon::Blow Weapon::getBlow(const ModifierParameters& attacker, const ModifierParameters& defender, const Unit& target,
                             const Sizes& sizes, double accuracy, bool melee) const
{
    Blow blow;
    blow.fusar = getTraits().get(fusar) != nullptr;
    blow.rapidFire = getTraits().find(rapidFire) != nullptr;
    blow.damage = getDamage(attacker, melee);
    double damage = blow.damage;
    if (getTraits().get(graviton) != nullptr) {
        damage *= target.getAttributeValue<attribute::Armor>(0.0) / 10.0 + 0.4;
    }
    double taken = melee ? target.getAttributeValue<attribute::MeleeDamageTaken>(damage, defender)
                         : target.getAttributeValue<attribute::RangedDamageTaken>(damage, defender);
    taken = target.getAttributeValue<attribute::DamageTaken>(taken, defender);
    const double members = sizes.targetMembers;
    // One member's hitpoints; a target without members takes no more than its maximum.
    const double maximum = sizes.targetHitpointsMax;
    blow.cap = members > 0.0 ? maximum / members : maximum;
    blow.hit = std::min(blow.cap, taken);
    blow.penetration = getArmorPenetration(attacker, melee);
    blow.reduction = getReduction(attacker, defender, target, sizes.targetMemberHitpointsMax, melee);
    blow.accuracy = accuracy;
    const double additional = getAttributeValue<attribute::AdditionalMembersHit>(0.0, attacker);
    if (additional > 0.0) {
        blow.moreMembers = true;
        blow.membersHit = std::min(static_cast<double>(target.getCurrentGroupSize()), additional + 1.0);
    }
    blow.attacksEach = getAttacks(attacker, melee);
    blow.totalCount = getTotalCount(sizes.carriers);
    blow.attacks = blow.attacksEach * blow.totalCount;
    if (getTraits().find(salvo) != nullptr && unit != nullptr && unit->hasMovedThisTurn() &&
        !unit->hasTrait(relentless)) {
        blow.attacks *= 0.5;
    }
    return blow;
}

double Weapon::getDamageAgainst(const Blow& blow, const ModifierParameters& defender, const Unit& target,
                                bool close) const
{
    double hit = blow.hit;
    double penetration = blow.penetration;
    if (blow.fusar && close) {
        penetration += 2.0;
    }
    blow.reduction.apply(hit, penetration);
    double expected = std::min(blow.cap, blow.accuracy / 12.0 * hit);
    if (blow.moreMembers) {
        expected *= blow.membersHit;
    }
    double attacks = blow.attacks;
    if (blow.rapidFire && close) {
        attacks *= 2.0;
    }
    attacks = target.getAttributeValue<attribute::AttacksTaken>(attacks, defender);
    return expected * attacks;
}

Weapon::Reduction Weapon::getReduction(const ModifierParameters& attacker, const ModifierParameters& defender,
                                       const Unit& target, double memberHitpointsMax, bool melee) const
{
    Reduction reduction;
    GenericAttribute<attribute::Armor> armor(0.0);
    target.modify(armor, defender);
    getTraits().modifyOpponent(armor, defender);
    if (unit != nullptr && (data->type == nullptr || data->type->isAttributesModifiedByUnit())) {
        unit->getTraits().modifyOpponent(armor, defender);
        if (const Player* player = unit->findPlayer()) {
            traitableOf(*player).getTraits().modifyOpponent(armor, defender);
        }
    }
    reduction.armor = armor.getValue();
    if (getTraits().get(moraleSoak) != nullptr) {
        reduction.soaks = true;
        reduction.soak = target.getMoraleMax() == 0.0 ? 12.0 : target.getMorale();
    }
    const double fraction = getAttributeValue<attribute::MinDamageFromHitpointsFraction>(0.0, attacker);
    reduction.floor =
        getAttributeValue<attribute::DamageFromHitpoints>(fraction * memberHitpointsMax, attacker);
    reduction.hero = target.getAttributeValue<attribute::HeroDamageReduction>(0.0, defender);
    reduction.feelNoPain = target.getAttributeValue<attribute::FeelNoPainDamageReduction>(0.0, defender);
    reduction.city = target.getAttributeValue<attribute::CityDamageReduction>(0.0, defender);
    reduction.invulnerable = target.getAttributeValue<attribute::InvulnerableDamageReduction>(0.0, defender);
    if (getTraits().get(witchfire) != nullptr) {
        reduction.kind = target.getAttributeValue<attribute::WitchfireDamageReduction>(0.0, defender);
    } else if (melee) {
        reduction.kind = target.getAttributeValue<attribute::MeleeDamageReduction>(0.0, defender);
    } else {
        const double ranged = target.getAttributeValue<attribute::RangedDamageReduction>(0.0, defender);
        reduction.kind = -getAttributeValue<attribute::RangedDamageReductionBypass>(-ranged, attacker);
        reduction.clampedKind = true;
        reduction.invulnerable = std::max(
            reduction.invulnerable, target.getAttributeValue<attribute::RangedInvulnerableDamageReduction>(0.0, defender));
    }
    return reduction;
}

void Weapon::Reduction::apply(double& damage, double armorPenetration) const
{
    damage *= 1.0 - std::min(twelfthsCap, std::max(0.0, armor - armorPenetration)) / 12.0;
    if (soaks) {
        damage *= 1.0 - std::min(twelfthsCap, soak) / 12.0;
    }
    damage = std::max(damage, floor);
    const auto reduce = [&damage](double reduction) { damage *= 1.0 - std::min(reduction, reductionCap); };
    reduce(hero);
    reduce(feelNoPain);
    reduce(city);
    if (clampedKind) {
        damage *= 1.0 - std::clamp(kind, 0.0, reductionCap);
    } else {
        reduce(kind);
    }
    damage *= 1.0 - std::min(reductionCap, invulnerable);
}

void Weapon::applyDamageReduction(double& damage, const ModifierParameters& attacker,
                                  const ModifierParameters& defender, const Unit& target, double armorPenetration) const
{
    getReduction(attacker, defender, target, target.getHitpointsMaxForGroupSize(1), isMelee()).apply(damage, armorPenetration);
}

std::vector<Damage> Weapon::getEffectiveDamage(const ModifierParameters& attacker, const ModifierParameters& defender,
                                               const Tile* from, const Unit* targetUnit, const Tile* to,
                                               bool useControlledPlayer) const
{
    std::vector<Damage> damages;
    if (targetUnit != nullptr &&
        (targetUnit->isInvulnerable() ||
         (targetUnit->hasTrait(psychicBlockTrait) && getTraits().get(psychicPowerTrait) != nullptr))) {
        return damages;
    }
    if (from == nullptr && unit != nullptr) {
        from = unit->findTile();
    }
    if (to == nullptr && targetUnit != nullptr) {
        to = targetUnit->findTile();
    }
    if (unit != nullptr && from != nullptr && to != nullptr &&
        !canAttack(*from, targetUnit, *to, true, useControlledPlayer)) {
        return damages;
    }
    FERUN_ASSERT(targetUnit);
    Unit* target = &mutableUnit(*targetUnit);
    const double expected = getDamageAgainst(attacker, defender, from, targetUnit, to);
    damages.push_back(Damage{unit, this, target, expected});
    if (unit == nullptr) {
        return damages;
    }
    const double returned = target->getAttributeValue<attribute::DamageReturnFactor>(0.0, defender);
    if (returned != 0.0) {
        const double amount = getDamageAgainst(attacker, attacker, from, unit, from) * returned;
        if (amount != 0.0) {
            damages.push_back(Damage{target, this, unit, amount});
        }
    }
    const double self =
        getDamage(attacker) * getAttacks(attacker) * getTotalCount() *
            getAttributeValue<attribute::DamageSelfFactor>(0.0, attacker) +
        unit->getHitpointsMax() * getAttributeValue<attribute::DamageSelfFromHitpointsFactor>(0.0, attacker) *
            static_cast<double>(data->count);
    if (self != 0.0) {
        damages.push_back(Damage{unit, this, unit, self});
    }
    const double steal = getAttributeValue<attribute::LifeStealFactor>(0.0, attacker) * expected +
                         getAttributeValue<attribute::LifeSteal>(0.0, attacker);
    const double stolen = steal <= target->getHitpoints() ? steal : target->getHitpoints();
    if (stolen == 0.0 || !std::isfinite(stolen) || from == nullptr) {
        return damages;
    }
    std::vector<Tile*> tiles;
    if (isWorldTemporary(getWorld())) {
        tiles.push_back(const_cast<Tile*>(from));
    } else {
        const double radius = getAttributeValue<attribute::LifeStealRadius>(0.0, attacker);
        const std::int32_t range =
            std::isfinite(radius) ? static_cast<std::int32_t>(std::clamp(radius, -1.0, 2147483647.0)) : 0;
        tiles = from->getTilesInRangeWithSelf(range, -1);
    }
    // Recipients in the order of their ids (the tile's id breaks a tie between unregistered copies).
    std::map<std::pair<std::int64_t, std::int64_t>, std::pair<Unit*, double>> recipients;
    double missingTotal = 0.0;
    for (Tile* tile : tiles) {
        Unit* ally = tile->getUnit();
        if (ally == nullptr || ally->findPlayer() == nullptr || unit->findPlayer() == nullptr ||
            !areAllies(ally->getPlayer(), unit->getPlayer()) || ally->getTraits().find(trait::fortification) != nullptr ||
            ally->getTraits().find(vehicle) != nullptr) {
            continue;
        }
        const double missing = ally->getHitpointsMax() - ally->getHitpoints();
        if (missing > 0.0) {
            recipients[{static_cast<std::int64_t>(ally->getID()), static_cast<std::int64_t>(tile->getID())}] = {ally, missing};
            missingTotal += missing;
        }
    }
    for (const auto& [key, recipient] : recipients) {
        damages.push_back(Damage{unit, this, recipient.first, -(stolen * recipient.second / missingTotal)});
    }
    return damages;
}

std::vector<Damage> Weapon::getEffectiveDamage(const Tile* from, const Unit* targetUnit, const Tile* to,
                                               bool useControlledPlayer) const
{
    if (unit != nullptr && targetUnit != nullptr) {
        const ModifierParameters attacker(*unit, this, targetUnit);
        const ModifierParameters defender(mutableUnit(*targetUnit), this, unit);
        return getEffectiveDamage(attacker, defender, from, targetUnit, to, useControlledPlayer);
    }
    const ModifierParameters own(*this);
    if (unit != nullptr) {
        const ModifierParameters attacker(*unit, this, nullptr);
        return getEffectiveDamage(attacker, own, from, targetUnit, to, useControlledPlayer);
    }
    if (targetUnit != nullptr) {
        const ModifierParameters defender(mutableUnit(*targetUnit), this, nullptr);
        return getEffectiveDamage(own, defender, from, targetUnit, to, useControlledPlayer);
    }
    return getEffectiveDamage(own, own, from, targetUnit, to, useControlledPlayer);
}

double Weapon::getExpectedDamage(const Tile* from, const Unit* target, const Tile* to, bool useControlledPlayer) const
{
    double sum = 0.0;
    for (const Damage& damage : getEffectiveDamage(from, target, to, useControlledPlayer)) {
        if (damage.amount > 0.0) {
            sum += damage.amount;
        }
    }
    return sum;
}

Weapon::Forecast Weapon::getForecast(const Unit& targetUnit, const Tile& to, bool useControlledPlayer) const
{
    return getForecast(targetUnit, to, useControlledPlayer, getSizes(unit, targetUnit));
}

Weapon::Forecast Weapon::getForecast(const Unit& targetUnit, const Tile& to, bool useControlledPlayer,
                                     const Sizes& sizes) const
{
    FERUN_ASSERT(sizes.carrier == unit && sizes.target == &targetUnit);
    Forecast forecast;
    forecast.useControlledPlayer = useControlledPlayer;
    if (unit == nullptr) {
        forecast.perTile = true;
        return forecast;
    }
    // What getEffectiveDamage asks before the tile attacked from.
    if (targetUnit.isInvulnerable() ||
        (targetUnit.hasTrait(psychicBlockTrait) && getTraits().get(psychicPowerTrait) != nullptr)) {
        return forecast;
    }
    // mayAttack's steps, with the accuracy kept for the damage below.
    if (!mayTarget(&targetUnit)) {
        return forecast;
    }
    Unit* target = &mutableUnit(targetUnit);
    const ModifierParameters attacker(*unit, this, target);
    const ModifierParameters defender(*target, this, unit);
    const bool melee = isMelee();
    const double accuracy = getAccuracy(attacker, defender, target, melee);
    if (accuracy == 0.0) {
        return forecast;
    }
    const World& world = getWorld();
    if (!isWorldTemporary(world)) {
        const Player& player = useControlledPlayer ? controlledPlayerOf(world) : unit->getPlayer();
        if (!seesTile(player, to)) {
            return forecast;
        }
    }
    forecast.possible = true;
    forecast.reach = getReach(&targetUnit);
    // A ranged weapon's reach holds the same range.
    forecast.rangeMax = melee ? getRangeMax(attacker) : forecast.reach.rangeMax;
    // A far and a close blow share everything but the penetration and the attacks.
    const Blow blow = getBlow(attacker, defender, *target, sizes, accuracy, melee);
    const bool closeMatters = blow.fusar || blow.rapidFire;
    forecast.expectedFar = getDamageAgainst(blow, defender, *target, false);
    forecast.expectedClose = closeMatters ? getDamageAgainst(blow, defender, *target, true) : forecast.expectedFar;
    const double returned = target->getAttributeValue<attribute::DamageReturnFactor>(0.0, defender);
    if (returned != 0.0) {
        // Against itself the attacker stands at no distance: always close.
        forecast.returned = getDamageAgainst(attacker, attacker, unit, closeMatters) * returned;
    }
    // Without either factor the damage to itself is 0 (or no number): never above 0, never added.
    const double selfFactor = getAttributeValue<attribute::DamageSelfFactor>(0.0, attacker);
    const double selfFromHitpoints = getAttributeValue<attribute::DamageSelfFromHitpointsFactor>(0.0, attacker);
    if (selfFactor != 0.0 || selfFromHitpoints != 0.0) {
        forecast.self = blow.damage * blow.attacksEach * blow.totalCount * selfFactor +
                        unit->getHitpointsMax() * selfFromHitpoints * static_cast<double>(data->count);
    }
    // Stolen life is shared out among the allies around the tile attacked from; only a negative
    // theft gives them amounts above 0, and then each tile asks for its own.
    const double stealFactor = getAttributeValue<attribute::LifeStealFactor>(0.0, attacker);
    const double stealBase = getAttributeValue<attribute::LifeSteal>(0.0, attacker);
    for (const double expected : {forecast.expectedFar, forecast.expectedClose}) {
        const double steal = stealFactor * expected + stealBase;
        const double stolen = steal <= target->getHitpoints() ? steal : target->getHitpoints();
        forecast.perTile = forecast.perTile || (stolen < 0.0 && std::isfinite(stolen));
    }
    return forecast;
}

double Weapon::getExpectedDamage(const Forecast& forecast, const Tile& from, const Unit& target, const Tile& to) const
{
    if (forecast.perTile) {
        return getExpectedDamage(&from, &target, &to, forecast.useControlledPlayer);
    }
    if (!forecast.possible || !hasLineOfFire(forecast.reach, from, &target, to)) {
        return 0.0;
    }
    const double expected = isClose(&from, &to, forecast.rangeMax) ? forecast.expectedClose : forecast.expectedFar;
    double sum = 0.0;
    for (const double amount : {expected, forecast.returned, forecast.self}) {
        if (amount > 0.0) {
            sum += amount;
        }
    }
    return sum;
}

void Weapon::onHit(Unit& hitUnit) const
{
    if (hitUnit.hasTrait(psychicBlockTrait) && getTraits().get(psychicPowerTrait) != nullptr) {
        return;
    }
    if (unit != nullptr) {
        getTraits().onCombat(*unit, this, &hitUnit);
    } else {
        getTraits().onCombat(*this, hitUnit);
    }
}

// Packets.

void Weapon::serialize(ferun::core::Packet& packet) const
{
    const World& world = getWorld();
    const int pass = serializerPassOf(world);
    getTraits().serialize(packet, pass);
    if (pass == 1) {
        packet.encode(enabled);
        if (serializerVersionOf(world) <= ferun::core::Version("1.5.0")) {
            if (serializerVersionOf(world) >= ferun::core::Version("1.3.4")) {
                packet.encode(std::uint64_t{0});
            }
            for (int legacy = 0; legacy < 3; ++legacy) {
                packet.encode(std::uint64_t{0});
            }
        }
        packet.encode(slotIndex);
    } else if (pass == 2) {
        packet.encodeEntityID(action);
        packet.encodeEntityID(unit);
    }
}

void Weapon::deserialize(ferun::core::Packet& packet)
{
    World& world = getWorld();
    const int pass = serializerPassOf(world);
    getTraits().deserialize(packet, pass);
    if (pass == 1) {
        bool nextEnabled = true;
        packet.decode(nextEnabled);
        if (serializerVersionOf(world) <= ferun::core::Version("1.5.0")) {
            const int legacy = serializerVersionOf(world) >= ferun::core::Version("1.3.4") ? 4 : 3;
            for (int index = 0; index < legacy; ++index) {
                std::uint64_t dropped = 0;
                packet.decode(dropped);
            }
        }
        std::int32_t nextSlot = -1;
        packet.decode(nextSlot);
        if (!packet.isValid()) {
            return;
        }
        if (nextSlot < -1) {
            packet.invalidate("Weapon slot index " + std::to_string(nextSlot) + " is out of range.");
            return;
        }
        enabled = nextEnabled;
        slotIndex = nextSlot;
    } else if (pass == 2) {
        std::int32_t actionID = -1;
        std::int32_t unitID = -1;
        packet.decode(actionID);
        packet.decode(unitID);
        if (!packet.isValid()) {
            return;
        }
        action = findActionByID(world, actionID);
        unit = unitManagerOf(world).find(unitID);
        if (unit != nullptr && slotIndex != -1 && !shareTemplateData() && isWorldAuthoritative(world)) {
            packet.invalidate("Weapon slot index " + std::to_string(slotIndex) + " names no weapon of the unit type.");
        }
    }
}

// Hints.

namespace {

std::string decimal(double value) { return ferun::core::formatDecimal(value, 1, true); }

} // namespace

std::string Weapon::getRequirements() const
{
    if (data->requiredUpgrade == nullptr) {
        return {};
    }
    const std::string& technology = languageOf(getWorld()).get("GUI/Technology", true);
    std::string text = "<icon texture='Icons/Attributes/Research' height='20'/> " + technology + ": ";
    if (!isAvailable()) {
        text += "<style color='GUI/Red'/>";
    }
    return text + static_cast<const Hintable&>(*data->requiredUpgrade).getName() + "<style color='Default'/>";
}

std::string Weapon::getDescription() const { return data->type != nullptr ? data->type->getDescription() : std::string(); }

std::string Weapon::getFlavor() const { return data->type != nullptr ? data->type->getFlavor() : std::string(); }

std::string Weapon::getName() const
{
    std::string text = data->type != nullptr ? static_cast<const Hintable&>(*data->type).getName() : std::string();
    std::uint64_t count = data->count;
    if (unit != nullptr) {
        count *= static_cast<std::uint64_t>(std::max(0, unit->getCurrentGroupSize()));
    }
    if (count > 1) {
        text += " (\u00d7" + std::to_string(count) + ")";
    }
    return text;
}

std::string Weapon::getProperties() const
{
    if (unit != nullptr) {
        const ModifierParameters parameters(*unit, this, nullptr);
        return getProperties(parameters);
    }
    const ModifierParameters parameters(*this);
    return getProperties(parameters);
}

std::string Weapon::getProperties(const ModifierParameters& parameters) const
{
    const ferun::core::StringManager& strings = languageOf(getWorld());
    HintBuilder builder(strings, ValueFormat(), true);
    builder.addLine("<style name='Heading'/>" + strings.get("GUI/Attributes") + "<style name='Default'/>");
    const double accuracy = getAccuracy(parameters, parameters, nullptr);
    const double attacks = getAttacks(parameters);
    const double count = getTotalCount();
    const double damage = getDamage(parameters);
    if (unit != nullptr || damage > 0.0) {
        builder.addAttribute("Damage", decimal(damage), {});
    }
    if (unit != nullptr || attacks > 0.0) {
        builder.addAttribute("Attacks", count <= 1.0 ? decimal(attacks) : decimal(attacks) + " (\u00d7" + decimal(count) + ")",
                             {});
    }
    builder.addAttribute("ArmorPenetration", decimal(getArmorPenetration(parameters)), {});
    if (unit != nullptr || accuracy > 2.0) {
        std::string color;
        if (accuracy == 0.0) {
            color = "<style color='GUI/Disabled'/>";
        } else if (accuracy <= 2.0) {
            color = "<style color='GUI/Debuff'/>";
        }
        const double percent = std::round(accuracy / 12.0 * 100.0);
        builder.addAttribute("Accuracy",
                             color + decimal(accuracy) + " (" + ferun::core::toString(percent) +
                                 "%)<style color='Default'/>",
                             {});
    }
    const std::uint32_t rangeMax = getRangeMax(parameters);
    if (rangeMax != std::numeric_limits<std::uint32_t>::max()) {
        if (data->type == nullptr || data->type->getRangeMin() < 2) {
            builder.addAttribute("Range", std::to_string(rangeMax), {});
        } else {
            builder.addAttribute("Range", std::to_string(getRangeMin(parameters)) + " - " + std::to_string(rangeMax), {});
        }
    }
    HintBuilder traits(strings, ValueFormat(), true);
    traits.addLine(getTraitLines(getTraits(), parameters));
    if (unit != nullptr) {
        traits.addLine(getTraitLines(unit->getTraits(), parameters));
        if (unit->findPlayer() != nullptr) {
            traits.addLine(getTraitLines(traitableOf(unit->getPlayer()).getTraits(), parameters));
        }
    }
    if (!traits.getText().empty()) {
        builder.addLine("<br/><style name='Heading'/>" + strings.get("GUI/Traits") + "<style name='Default'/><br/>");
        return builder.getText() + traits.getText();
    }
    return builder.getText();
}

std::string Weapon::getTraitLines(const Traits& container, const ModifierParameters& parameters) const
{
    std::vector<Trait*> candidates;
    if (isWorldTemporary(getWorld())) {
        container.forEach([&candidates](Trait& trait) { candidates.push_back(&trait); });
    } else {
        candidates = container.getActiveTraits(parameters.getSourcePlayer());
    }
    const bool own = &container == &getTraits();
    HintBuilder builder(languageOf(getWorld()), ValueFormat(), true);
    for (const Trait* trait : candidates) {
        const TraitType* type = trait->findType();
        if (type == nullptr || (!own && type->getVisibilityCategory() != TraitVisibilityCategory::Weapon) ||
            !type->isVisible() || !trait->isActive()) {
            continue;
        }
        const ModifierParameters traitParameters(*trait, parameters);
        if (!type->isAlwaysVisible() && !type->appliesTo(traitParameters)) {
            continue;
        }
        builder.addLine(trait->getListEntry(*this));
    }
    return builder.getText();
}

std::string Weapon::getLabel(const Unit* target) const
{
    std::string color;
    if (unit != nullptr && target != nullptr && target->findTile() != nullptr && unit->findTile() != nullptr) {
        if (!canAttack(unit->getTile(), target, target->getTile(), true, false)) {
            color = "GUI/Disabled";
        } else {
            const ModifierParameters attacker(*unit, this, target);
            const ModifierParameters defender(const_cast<Unit&>(*target), nullptr, unit);
            const double accuracy = getAccuracy(attacker, defender, target);
            if (accuracy == 0.0) {
                color = "GUI/Disabled";
            } else if (accuracy <= 2.0) {
                color = "GUI/Debuff";
            }
        }
    } else {
        const ModifierParameters parameters(*this);
        const double accuracy = getAccuracy(parameters, parameters, nullptr);
        if (accuracy == 0.0) {
            color = "GUI/Disabled";
        } else if (accuracy <= 2.0) {
            color = "GUI/Debuff";
        }
    }
    if (color.empty() && data->requiredUpgrade != nullptr) {
        color = "GUI/Upgrade";
    }
    std::uint64_t count = data->count;
    if (unit != nullptr) {
        count *= static_cast<std::uint64_t>(std::max(0, unit->getCurrentGroupSize()));
    }
    const std::string icon = data->type != nullptr ? data->type->getIconText(20, color) : std::string();
    return "<hint>" + getHint(HintParameters("GUI/Hint")) + "</hint>" + icon + "\u00d7" + std::to_string(count) +
           "<hint/>";
}

} // namespace brennix::world
