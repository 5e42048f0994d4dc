#include "Brennix/World/Effect/WeaponDamageEffect.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Unit/Combat.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/Entity/TemporaryScope.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

namespace {

// The weapon of one strike, freed when the strike is over. Combat lists a weapon that has a unit
// among the weapons that unit fired, and the unit keeps that list long after the strike (saves,
// checksums, the melee test): the weapon leaves the list before it is freed, also when the
// combat throws.
class StrikeWeapon {
public:
    explicit StrikeWeapon(std::unique_ptr<Weapon> made) : weapon(std::move(made)) {}
    StrikeWeapon(const StrikeWeapon&) = delete;
    StrikeWeapon& operator=(const StrikeWeapon&) = delete;
    ~StrikeWeapon()
    {
        if (Unit* unit = weapon->findUnit()) {
            unit->removeAttackWeapon(*weapon);
        }
    }

    Weapon& get() const { return *weapon; }

private:
    std::unique_ptr<Weapon> weapon;
};

} // namespace

void WeaponDamageEffect::deserializeNode(const Node& node)
{
    if (getNodeName(node) == "weapon") {
        weaponType = &weaponTypeManagerOf(getWorld()).get(getNodeText(node), true);
    } else {
        UnitEffect::deserializeNode(node);
    }
}

const WeaponType& WeaponDamageEffect::getWeaponType() const
{
    FERUN_ASSERT(weaponType);
    return *weaponType;
}

std::unique_ptr<Weapon> WeaponDamageEffect::createWeapon(const ModifierParameters& parameters) const
{
    auto weapon = std::make_unique<Weapon>(getWeaponType(), 1);
    weapon->setAction(const_cast<action::Action*>(parameters.sourceAction));
    // Through a trait the weapon is nobody's; from a unit it strikes as that unit.
    if (parameters.sourceUnit != nullptr && parameters.trait == nullptr) {
        weapon->setUnit(parameters.sourceUnit);
    }
    weapon->getTraits().replacePlayer(nullptr, parameters.sourcePlayer);
    return weapon;
}

void WeaponDamageEffect::affect(Unit& unit, const ModifierParameters& parameters) const
{
    if (parameters.sourceAction != nullptr && unit.isImmuneTo(*parameters.sourceAction)) {
        return;
    }
    const StrikeWeapon weapon(createWeapon(parameters));
    Combat combat(unit.getTile());
    combat.defender = &unit;
    combat.attacker = weapon.get().findUnit();
    if (parameters.trait != nullptr) {
        // A lasting hazard strikes from the unit's own tile, as part of no action of an attacker.
        combat.sourceTile = &unit.getTile();
        combat.fromTrait = true;
    }
    combat.weapons = {&weapon.get()};
    combat.execute();
    if (parameters.sourceAction != nullptr) {
        const_cast<action::Action*>(parameters.sourceAction)->setWeaponDamageDealt(true);
    }
}

std::string WeaponDamageEffect::getDescription(const ModifierParameters& parameters) const
{
    // The weapon may bring traits along: the scope keeps them out of the world's managers and
    // drops them when it closes, also when building the text throws.
    TemporaryScope scope(getWorld());
    const std::unique_ptr<Weapon> weapon = createWeapon(parameters);
    const ModifierParameters own(*weapon);
    HintBuilder builder(languageOf(getWorld()), ValueFormat(), true);
    builder.addValue("Damage", weapon->getDamage(own));
    builder.addValue("Attacks", weapon->getAttacks(own));
    builder.addValue("ArmorPenetration", weapon->getArmorPenetration(own));
    builder.addValue("RangeMax", static_cast<double>(weapon->getRangeMax(own)));
    return builder.getText();
}

} // namespace brennix::world
