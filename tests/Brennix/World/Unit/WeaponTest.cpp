#include "Brennix/World/Support/CombatData.h"

#include "Brennix/World/Type/Hint/Hintable.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/WeaponListener.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::arm;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

class WeaponTest : public testing::Test {
protected:
    WeaponTest() : world(brennix::test::makeCombatWorld(data)), map(getWorld(), 12, 9)
    {
        player = &map.addPlayer("Testers");
        enemy = &map.addPlayer("Growers");
        map.finish();
        getWorld().getWorldParameters().setTurn(3);
    }

    World& getWorld() const { return world->get(); }
    Unit& gunner(int column = 3, int row = 4) const
    {
        Unit& unit = map.addUnit(column, row, *player, "Gunner");
        unit.createWeapons();
        return unit;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
};

struct DamageCase {
    const char* weapon;
    std::vector<std::string> weaponTraits;
    const char* target;
    std::vector<std::string> targetTraits;
    int distance;
    // The target's record; negative when the attack yields no record at all.
    double expected;
    const char* why;
};

TEST_F(WeaponTest, OneAttackIsAccuracyInTwelfthsOfAHitCappedByOneMemberAfterReductions)
{
    const std::vector<DamageCase> cases = {
        {"Probe", {}, "Pair", {}, 1, 2.5, "with accuracy 6, a hit of 10 against members of 5 deals 2.5"},
        {"Piercer", {}, "Plated", {}, 1, 3.0, "armour 4 against penetration 1 removes 3/12"},
        {"Probe", {}, "Bulwark", {}, 1, 5.0 * 2.0 / 12.0 * 0.5, "armour removes at most 10/12"},
        {"Blast", {}, "Trio", {}, 1, 4.0, "one more member hit doubles the damage against three"},
        {"Blast", {}, "Lone", {}, 1, 2.0, "and changes nothing against one"},
        {"FusionBeam", {}, "Plated", {}, 2, 2.5, "a fusar pierces 2 more within half its range"},
        {"FusionBeam", {}, "Plated", {}, 3, 5.0 * 10.0 / 12.0 * 0.5, "and not beyond"},
        {"Probe", {}, "Pair", {"Flyer"}, 1, 5.0 * 4.0 / 12.0, "a flyer is hit with 2/3 of the accuracy"},
        {"Probe", {"Skyfire"}, "Pair", {"Flyer"}, 1, 2.5, "unless the weapon is skyfire"},
        {"Wild", {}, "Big", {}, 1, 2.0, "an accuracy below 2 becomes 2"},
        {"Rockets", {}, "Big", {}, 2, 3.0, "the project's rockets at their minimum range"},
        {"Dud", {}, "Pair", {}, 1, 0.0, "a possible attack without damage still yields its record"},
        {"Jammed", {}, "Pair", {}, 1, -1.0, "accuracy -999 cannot attack"},
        {"Probe", {}, "Pair", {"Invulnerable"}, 1, -1.0, "an invulnerable target"},
        {"Probe", {"PsychicPower"}, "Pair", {"PsychicBlock"}, 1, -1.0, "a psychic block stops a psychic power"},
    };
    for (const DamageCase& test : cases) {
        SCOPED_TRACE(test.why);
        Unit& attacker = map.addUnit(3, 4, *player, "Gunner");
        Weapon& weapon = arm(attacker, test.weapon, test.weaponTraits);
        Unit& target = map.addUnit(3 + test.distance, 4, *enemy, test.target);
        for (const std::string& trait : test.targetTraits) {
            map.addTrait(target, trait);
        }
        const std::vector<Damage> records = weapon.getEffectiveDamage(nullptr, &target, nullptr, false);
        if (test.expected < 0.0) {
            EXPECT_TRUE(records.empty());
        } else {
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].source, &attacker);
            EXPECT_EQ(records[0].sourceWeapon, &weapon);
            EXPECT_EQ(records[0].unit, &target);
            EXPECT_NEAR(records[0].amount, test.expected, 1e-9);
            EXPECT_NEAR(weapon.getExpectedDamage(nullptr, &target, nullptr, false), test.expected, 1e-9);
        }
        getWorld().getUnitManager().remove(target);
        getWorld().getUnitManager().remove(attacker);
        getWorld().getUnitManager().update(0.0);
    }
}

TEST_F(WeaponTest, ReturnedSelfAndStolenDamageFollowTheTargetsRecord)
{
    Unit& attacker = map.addUnit(3, 4, *player, "Gunner");
    Weapon& leech = arm(attacker, "Leech");
    Unit& target = map.addUnit(4, 4, *enemy, "Big", {"Thorns"});
    Unit& ally = map.addUnit(2, 4, *player, "Gunner");
    Unit& machine = map.addUnit(3, 5, *player, "Gunner", {"Vehicle"});
    Unit& stranger = map.addUnit(3, 3, *enemy, "Gunner");
    attacker.setHitpoints(8.0);
    ally.setHitpoints(6.0);
    machine.setHitpoints(1.0);
    stranger.setHitpoints(1.0);

    const std::vector<Damage> records = leech.getEffectiveDamage(nullptr, &target, nullptr, false);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].unit, &target);
    EXPECT_DOUBLE_EQ(records[0].amount, 6.0);
    // Half of what the weapon would do to its own unit comes back from the target.
    EXPECT_EQ(records[1].unit, &attacker);
    EXPECT_EQ(records[1].source, &target);
    EXPECT_DOUBLE_EQ(records[1].amount, 0.5 * std::min(10.0, 6.0));
    // The 6 stolen hitpoints go to the wounded allies by what they miss (2 and 4), in id order;
    // the vehicle and the enemy get nothing.
    ASSERT_LT(attacker.getID(), ally.getID());
    EXPECT_EQ(records[2].unit, &attacker);
    EXPECT_DOUBLE_EQ(records[2].amount, -2.0);
    EXPECT_EQ(records[3].unit, &ally);
    EXPECT_DOUBLE_EQ(records[3].amount, -4.0);
    EXPECT_DOUBLE_EQ(leech.getExpectedDamage(nullptr, &target, nullptr, false), 6.0 + 3.0);

    // A target with fewer hitpoints than the theft gives only what it has.
    target.setHitpoints(1.5);
    const std::vector<Damage> scarce = leech.getEffectiveDamage(nullptr, &target, nullptr, false);
    ASSERT_EQ(scarce.size(), 4u);
    EXPECT_DOUBLE_EQ(scarce[2].amount + scarce[3].amount, -1.5);
}

// A search that scores attacks from many tiles asks the weapon once about the target and then
// each tile: the forecast must give what the full question gives, bit for bit, from every tile of
// the map, past sight-blocking forest and a hill, near and far, for every kind of weapon whose
// damage depends on the tile; with the units' sizes asked by the weapon or handed in, and from
// an attacker with all its members and with one left.
TEST_F(WeaponTest, AForecastGivesTheExpectedDamageFromEveryTile)
{
    struct ForecastCase {
        const char* weapon;
        std::vector<std::string> weaponTraits;
        const char* target;
        std::vector<std::string> targetTraits;
        bool moved;
        bool hidden;
        const char* why;
    };
    const std::vector<ForecastCase> cases = {
        {"Probe", {}, "Pair", {}, false, false, "a plain ranged weapon"},
        {"FusionBeam", {}, "Plated", {}, false, false, "a fusar pierces more when close"},
        {"Probe", {"RapidFire"}, "Big", {}, false, false, "rapid fire attacks twice when close"},
        {"Rockets", {}, "Big", {}, true, false, "a salvo after moving, with a minimum range"},
        {"Claws", {}, "Pair", {}, false, false, "a melee weapon's reach"},
        {"Leech", {}, "Big", {"Thorns"}, false, false, "returned damage and a theft shared out"},
        {"Tithe", {}, "Big", {}, false, false, "a gift to the neighbours of each tile"},
        {"Recoil", {}, "Pair", {}, false, false, "damage to the attacker itself"},
        {"Probe", {}, "Pair", {"Invulnerable"}, false, false, "an invulnerable target"},
        {"Probe", {}, "Pair", {}, false, true, "a target out of sight"},
        {"Piercer", {}, "Plated", {}, false, false, "armour against penetration"},
        {"Blast", {}, "Trio", {}, false, false, "more members hit"},
    };
    map.addFeature(5, 3, "Forest");
    map.setLevel(4, 6, 4);
    Unit& wounded = map.addUnit(4, 5, *player, "Gunner");
    wounded.setHitpoints(4.0);
    for (const ForecastCase& test : cases) {
        // The one-member gunner whole, and a trio with one member left (the attacks count the
        // living members).
        for (const bool trio : {false, true}) {
            SCOPED_TRACE(std::string(test.why) + (trio ? ", a trio with one member left" : ""));
            Unit& attacker = map.addUnit(3, 4, *player, trio ? "Trio" : "Gunner");
            Weapon& weapon = arm(attacker, test.weapon, test.weaponTraits);
            attacker.setMovedThisTurn(test.moved);
            if (trio) {
                attacker.setHitpoints(attacker.getHitpointsMaxForGroupSize(1));
                ASSERT_EQ(attacker.getCurrentGroupSize(), 1);
            }
            Unit& target = map.addUnit(6, 4, *enemy, test.target);
            for (const std::string& trait : test.targetTraits) {
                map.addTrait(target, trait);
            }
            Tile& targetTile = target.getTile();
            player->setVisible(targetTile, !test.hidden);
            const Weapon::Forecast forecast = weapon.getForecast(target, targetTile, false);
            const Weapon::Forecast sized = weapon.getForecast(target, targetTile, false, Weapon::getSizes(&attacker, target));
            std::size_t hitting = 0;
            getWorld().getTileManager().forEach([&](Tile& from) {
                const double full = weapon.getExpectedDamage(&from, &target, &targetTile, false);
                EXPECT_EQ(weapon.getExpectedDamage(forecast, from, target, targetTile), full) << from.getCoordinatesText();
                EXPECT_EQ(weapon.getExpectedDamage(sized, from, target, targetTile), full) << from.getCoordinatesText();
                hitting += full > 0.0 ? 1 : 0;
            });
            // Sizes of other units are a fault of the caller.
            EXPECT_THROW(weapon.getForecast(target, targetTile, false, Weapon::getSizes(&wounded, target)),
                         ferun::core::Exception);
            const bool harmless =
                test.hidden || (!test.targetTraits.empty() && test.targetTraits.front() == "Invulnerable");
            EXPECT_EQ(hitting == 0, harmless) << hitting << " tiles hit";
            player->setVisible(targetTile, true);
            getWorld().getUnitManager().remove(target);
            getWorld().getUnitManager().remove(attacker);
            getWorld().getUnitManager().update(0.0);
        }
    }
}

TEST_F(WeaponTest, TargetingStepsRangesOverwatchVisibilityAndLineOfFire)
{
    Unit& attacker = gunner();
    Weapon& rockets = arm(attacker, "Rockets");
    Weapon& sentry = arm(attacker, "Sentry");
    Unit& target = map.addUnit(5, 4, *enemy, "Big");
    Tile& from = attacker.getTile();

    // A salvo reaches half as far after its unit moved, unless the unit is relentless.
    EXPECT_EQ(rockets.getRangeMax(), 4u);
    EXPECT_EQ(rockets.getRangeMin(), 2u);
    attacker.setMovedThisTurn(true);
    EXPECT_EQ(rockets.getRangeMax(), 2u);
    map.addTrait(attacker, "Relentless");
    EXPECT_EQ(rockets.getRangeMax(), 4u);
    EXPECT_TRUE(rockets.canAttack(from, &target, target.getTile(), true));
    EXPECT_FALSE(rockets.canAttack(from, nullptr, map.tile(9, 4), true)) << "beyond the traced range";
    EXPECT_TRUE(rockets.hasLineOfFire(from, nullptr, from)) << "the own tile needs no range";

    // While the unit fires overwatch only weapons that may take part attack; a preview asks not.
    attacker.addOverwatchTarget(target);
    EXPECT_FALSE(sentry.canOverwatch());
    EXPECT_TRUE(rockets.canOverwatch());
    EXPECT_FALSE(sentry.canAttack(from, &target, target.getTile(), true));
    {
        World::TemporaryScope scope(getWorld());
        EXPECT_TRUE(sentry.canAttack(from, &target, target.getTile(), true));
    }
    attacker.clearOverwatchTargets();
    EXPECT_TRUE(sentry.canAttack(from, &target, target.getTile(), true));

    // The target tile must be visible to the unit's player, or to this machine's when asked.
    player->setVisible(target.getTile(), false);
    EXPECT_FALSE(sentry.canAttack(from, &target, target.getTile(), true));
    EXPECT_TRUE(sentry.canAttack(from, &target, target.getTile(), false));
    getWorld().setControlledPlayer(enemy);
    EXPECT_TRUE(sentry.canAttack(from, &target, target.getTile(), true, true));
    EXPECT_TRUE(sentry.getEffectiveDamage(nullptr, &target, nullptr, false).empty());

    // Without a target the weapon's damage is only asserted about.
    player->setVisible(target.getTile(), true);
    EXPECT_THROW(sentry.getEffectiveDamage(nullptr, nullptr, &target.getTile(), false), ferun::core::Exception);
}

TEST_F(WeaponTest, UnitWeaponsShareTheirEntryAndTravelInPackets)
{
    Unit& first = gunner(3, 4);
    Unit& second = gunner(5, 4);
    ASSERT_EQ(first.getWeapons().size(), 1u);
    const Weapon& template0 = *first.getType().getWeapons()[0];
    EXPECT_EQ(&first.getWeapons()[0]->getData(), &second.getWeapons()[0]->getData());
    EXPECT_EQ(&first.getWeapons()[0]->getData(), &template0.getData());
    EXPECT_EQ(first.getWeapons()[0]->getSlotName(), "Main");
    EXPECT_EQ(first.getWeapons()[0]->getTotalCount(), 2.0);
    EXPECT_EQ(first.getEnabledWeapons().size(), 1u);

    Weapon& weapon = *second.getWeapons()[0];
    weapon.setEnabled(false);
    World& world = getWorld();
    const auto write = [&](const std::string& version, int pass) {
        world.setSerializerState(pass, ferun::core::Version(version));
        ferun::core::Packet packet;
        weapon.serialize(packet);
        return packet;
    };
    // Saves up to 1.5.0 carry legacy values: 32 bytes from 1.3.4, 24 before.
    const std::uint64_t current = write("1.5.1", 1).getSize();
    EXPECT_EQ(write("1.4.0", 1).getSize(), current + 32);
    EXPECT_EQ(write("1.3.0", 1).getSize(), current + 24);

    for (const std::string version : {"1.3.0", "1.4.0", "1.5.1"}) {
        SCOPED_TRACE(version);
        Weapon copy(world);
        for (int pass = 1; pass <= 2; ++pass) {
            ferun::core::Packet packet = write(version, pass);
            copy.deserialize(packet);
            ASSERT_TRUE(packet.isValid());
            EXPECT_EQ(packet.getRemainingSize(), 0u);
        }
        EXPECT_FALSE(copy.isEnabled());
        EXPECT_EQ(copy.getSlotIndex(), 0);
        EXPECT_EQ(copy.findUnit(), &second);
        EXPECT_EQ(&copy.getData(), &template0.getData());
    }

    // A slot index the unit type does not have fails the packet; a weapon without a unit keeps its
    // own record.
    weapon.setSlotIndex(5);
    Weapon stray(world);
    ferun::core::Packet first1 = write("1.5.1", 1);
    stray.deserialize(first1);
    ferun::core::Packet first2 = write("1.5.1", 2);
    stray.deserialize(first2);
    EXPECT_FALSE(first2.isValid());
    weapon.setSlotIndex(-7);
    ferun::core::Packet negative = write("1.5.1", 1);
    Weapon(world).deserialize(negative);
    EXPECT_FALSE(negative.isValid());

    weapon.setSlotIndex(0);
    second.getWeapons()[0]->setUnit(&first);
    Weapon orphan(world);
    world.setSerializerState(2, ferun::core::Version("1.5.1"));
    ferun::core::Packet noUnit;
    noUnit.encode(std::uint32_t{0}); // no traits
    noUnit.encode(std::int32_t{-1});
    noUnit.encode(std::int32_t{-1});
    orphan.deserialize(noUnit);
    EXPECT_TRUE(noUnit.isValid());
    EXPECT_EQ(orphan.findUnit(), nullptr);
    EXPECT_NE(&orphan.getData(), &template0.getData());
}

// What the weapon manager announces, by id.
class WeaponLog : public WeaponListener {
public:
    using WeaponListener::onMessage;
    void onMessage(const WeaponAddedMessage& message) override { lines.push_back("added " + id(message)); }
    void onMessage(const WeaponRemovedMessage& message) override { lines.push_back("removed " + id(message)); }
    std::vector<std::string> lines;

private:
    template <typename M>
    static std::string id(const M& message)
    {
        return std::to_string(message.getEntity().getID());
    }
};

TEST_F(WeaponTest, AUnitsWeaponsBelongToTheWeaponManagerForAsLongAsTheUnitHasThem)
{
    World& world = getWorld();
    WeaponManager& manager = world.getWeaponManager();
    const UnitType& type = world.getUnitTypeManager().get("Gunner");
    // Another unit keeps the player in the game when the gunners go.
    map.addUnit(10, 4, *player, "Pair");
    WeaponLog log;
    manager.getListeners().add(log);
    const auto idOf = [](const Unit& unit) { return unit.getWeapons().at(0)->getID(); };

    // Made on a live world: the weapon gets its id and is announced once its unit holds it.
    auto unit = std::make_unique<Unit>(type, *player, map.tile(3, 4), nullptr);
    ASSERT_EQ(unit->getWeapons().size(), 1u);
    const std::uint32_t first = idOf(*unit);
    EXPECT_EQ(manager.find(first), unit->getWeapons()[0]);
    EXPECT_EQ(unit->getWeapons()[0]->findUnit(), unit.get());
    EXPECT_EQ(log.lines, std::vector<std::string>{"added " + std::to_string(first)});

    // Rearmed for a type: the old weapon leaves, announced, before the new one comes.
    log.lines.clear();
    unit->setTypeAndPlayer(type, *player);
    const std::uint32_t second = idOf(*unit);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"removed " + std::to_string(first), "added " + std::to_string(second)}));
    EXPECT_EQ(manager.find(second), unit->getWeapons()[0]);

    // A preview's weapons are parked with the scope: no id, no message, nothing in the manager.
    log.lines.clear();
    const std::size_t slots = manager.getAllocatedSize();
    {
        World::TemporaryScope scope(world);
        Unit preview(world, nullptr, nullptr);
        preview.initialize(type, *player, &map.tile(5, 4), nullptr);
        ASSERT_EQ(preview.getWeapons().size(), 1u);
        EXPECT_EQ(preview.getWeapons()[0]->getID(), ferun::core::Entity::noID);
        EXPECT_EQ(preview.getWeapons()[0]->findUnit(), &preview);
    }
    EXPECT_EQ(manager.getAllocatedSize(), slots);
    EXPECT_EQ(manager.find(second), unit->getWeapons()[0]);

    // While the world is being made the weapons get their ids, and nothing is announced.
    world.setLive(false);
    auto early = std::make_unique<Unit>(type, *player, map.tile(6, 4), nullptr);
    world.setLive(true);
    EXPECT_TRUE(log.lines.empty());
    const std::uint32_t third = idOf(*early);
    EXPECT_EQ(manager.find(third), early->getWeapons()[0]);

    // Destroyed: the weapons leave the manager, announced.
    early.reset();
    unit.reset();
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"removed " + std::to_string(third), "removed " + std::to_string(second)}));
    EXPECT_EQ(manager.find(third), nullptr);
    EXPECT_EQ(manager.find(second), nullptr);
    manager.getListeners().remove(log);
}

TEST_F(WeaponTest, HintsNameTheCountCarriedAndListOnlyTheNumbersThatSay)
{
    ferun::core::Language& language = getWorld().getLanguage();
    Unit& unit = gunner();
    Weapon& probes = *unit.getWeapons()[0];
    const std::string probeName = static_cast<const Hintable&>(probes.getType()).getName();
    EXPECT_EQ(probes.getName(), probeName + " (\u00d72)");
    Unit& trio = map.addUnit(6, 4, *player, "Trio");
    EXPECT_EQ(arm(trio, "Probe").getName(), probeName + " (\u00d73)");
    Unit& lone = map.addUnit(7, 4, *player, "Lone");
    EXPECT_EQ(arm(lone, "Probe").getName(), probeName);

    const std::string properties = probes.getProperties();
    EXPECT_EQ(properties.rfind("<style name='Heading'/>" + language.get("GUI/Attributes"), 0), 0u);
    EXPECT_NE(properties.find(" 6 (50%)<style color='Default'/>"), std::string::npos) << properties;
    EXPECT_NE(properties.find(language.get("Attributes/Range") + " 3<hint/>"), std::string::npos) << properties;

    // Without a unit a number that says nothing is left out; the penetration always shows.
    const Weapon dud(getWorld().getWeaponTypeManager().get("Dud"), 1);
    const std::string bare = dud.getProperties();
    const auto title = [&language](const std::string& name) {
        return "<style name='Title'/>" + language.get("Attributes/" + name) + "<br/>";
    };
    EXPECT_EQ(bare.find(title("Damage")), std::string::npos) << bare;
    EXPECT_NE(bare.find(title("ArmorPenetration")), std::string::npos) << bare;

    // The label: greyed out against a target out of reach, plain against one in reach.
    Unit& far = map.addUnit(10, 4, *enemy, "Pair");
    Unit& near = map.addUnit(4, 4, *enemy, "Pair");
    EXPECT_NE(probes.getLabel(&far).find("color='GUI/Disabled'"), std::string::npos);
    const std::string label = probes.getLabel(&near);
    EXPECT_NE(label.find("</hint>" + probes.getType().getIconText(20, "") + "\u00d72<hint/>"), std::string::npos)
        << label;
    EXPECT_EQ(unit.getWeaponLabels(), probes.getLabel(nullptr));

    // A visible, active trait of the weapon is listed whatever its category.
    Weapon& melee = arm(lone, "Probe", {"Melee"});
    EXPECT_NE(melee.getProperties().find(language.get("GUI/Traits")), std::string::npos);
}

} // namespace
