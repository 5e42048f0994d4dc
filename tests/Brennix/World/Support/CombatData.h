#pragma once

#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/World.h"

#include <memory>
#include <string>
#include <vector>

namespace brennix::test {

// The units and weapons the weapon and combat tests fight with, beside the map types: a
// "Gunner" (one member of 10 hitpoints, carrying two "Probe"s in its "Main" slot), targets of two
// members of 5 hitpoints each ("Pair"; "Plated" with armour 4, "Bulwark" with armour 20), three
// ("Trio"), one of 5 ("Lone") and one of 20 ("Big"); weapons with round numbers: "Probe"
// (accuracy 6, damage 10, range 3), "Piercer" (accuracy 12, damage 4, penetration 1), "Blast"
// (accuracy 12, damage 2, one more member hit), "Jammed" (accuracy -999), "Wild" (accuracy 1),
// "Dud" (no damage), "Leech" (accuracy 12, damage 6, steals 6 within 1 tile), "Tithe" (as Leech,
// but giving 2 to the attacker's wounded neighbours), "Recoil" (accuracy 12, damage 6, a quarter
// of it to its own unit), "Sentry" (no overwatch) and "Thorns" (a trait returning half the damage).
inline void writeCombatTypes(const DataDirectory& data)
{
    const auto unit = [&data](const std::string& name, int members, double hitpoints, const std::string& more) {
        data.write("Units/" + name + ".xml", "<unit faction=\"Testers\"><group size=\"" + std::to_string(members) +
                                                 "\"/><modifiers><modifier><effects><hitpointsMax add=\"" +
                                                 std::to_string(hitpoints) +
                                                 "\"/><movementMax add=\"3\"/><moraleMax add=\"10\"/>" + more +
                                                 "</effects></modifier></modifiers></unit>");
    };
    data.write("Units/Gunner.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><hitpointsMax add="10"/><movementMax add="3"/><moraleMax add="10"/>
		<influencePerDamage add="0.5"/><influencePerKillValue add="1"/><orePerKillValue add="2"/>
		<productionCost add="12"/></effects></modifier></modifiers>
	<weapons><weapon name="Probe" count="2" slotName="Main"/></weapons>
</unit>)");
    unit("Pair", 2, 5, "<productionCost add=\"12\"/>");
    unit("Plated", 2, 5, "<armor add=\"4\"/>");
    unit("Bulwark", 2, 5, "<armor add=\"20\"/>");
    unit("Trio", 3, 5, "");
    unit("Lone", 1, 5, "<productionCost add=\"12\"/>");
    unit("Big", 1, 20, "");
    const auto weapon = [&data](const std::string& name, const std::string& effects, const std::string& target) {
        data.write("Weapons/" + name + ".xml", "<weapon><modifiers><modifier><effects>" + effects +
                                                   "</effects></modifier></modifiers><target " + target +
                                                   "/></weapon>");
    };
    weapon("Probe", R"(<accuracy base="6"/><damage base="10"/><attacks base="1"/>)", R"(rangeMax="3")");
    weapon("Piercer", R"(<accuracy base="12"/><damage base="4"/><attacks base="1"/><armorPenetration base="1"/>)",
           R"(rangeMax="3")");
    weapon("Blast", R"(<accuracy base="12"/><damage base="2"/><attacks base="1"/><additionalMembersHit base="1"/>)",
           R"(rangeMax="3")");
    weapon("Jammed", R"(<accuracy base="-999"/><damage base="10"/><attacks base="1"/>)", R"(rangeMax="3")");
    weapon("Wild", R"(<accuracy base="1"/><damage base="12"/><attacks base="1"/>)", R"(rangeMax="3")");
    weapon("Dud", R"(<accuracy base="6"/><attacks base="1"/>)", R"(rangeMax="3")");
    weapon("Leech", R"(<accuracy base="12"/><damage base="6"/><attacks base="1"/><lifeSteal base="6"/>
		<lifeStealRadius base="1"/>)",
           R"(rangeMax="3")");
    weapon("Sentry", R"(<accuracy base="6"/><damage base="10"/><attacks base="1"/><preventOverwatch base="1"/>)",
           R"(rangeMax="3")");
    weapon("Tithe", R"(<accuracy base="12"/><damage base="6"/><attacks base="1"/><lifeSteal base="-2"/>
		<lifeStealRadius base="1"/>)",
           R"(rangeMax="3")");
    weapon("Recoil", R"(<accuracy base="12"/><damage base="6"/><attacks base="1"/><damageSelfFactor base="0.25"/>)",
           R"(rangeMax="3")");
    data.write("Traits/Searing.xml", R"(<trait>
	<onCombatOpponentModifiers><modifier><effects><hitpoints add="-1"/></effects></modifier></onCombatOpponentModifiers>
</trait>)");
    data.write("Traits/Thorns.xml", R"(<trait>
	<modifiers><modifier><effects><damageReturnFactor add="0.5"/></effects></modifier></modifiers>
</trait>)");
}

// A loaded world over the project's data, the map types and the combat types.
inline std::unique_ptr<TestWorld> makeCombatWorld(const DataDirectory& data)
{
    writeCombatTypes(data);
    return TestMap::makeWorld(data);
}

// A new weapon of the named type on the unit, with the named traits.
inline world::Weapon& arm(world::Unit& unit, const std::string& type, const std::vector<std::string>& traits = {})
{
    world::World& world = unit.getWorld();
    world::Weapon& weapon = unit.addWeapon(std::make_unique<world::Weapon>(world.getWeaponTypeManager().get(type), 1));
    for (const std::string& trait : traits) {
        weapon.getTraits().add(
            std::make_unique<world::Trait>(world, world.getTraitTypeManager().get(trait), unit.findPlayer()));
    }
    return weapon;
}

} // namespace brennix::test
