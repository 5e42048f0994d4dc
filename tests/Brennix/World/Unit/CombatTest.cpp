#include "Brennix/World/Unit/Combat.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Support/CombatData.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace brennix::world;
using brennix::test::arm;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

class CombatTest : public testing::Test {
protected:
    CombatTest() : world(brennix::test::makeCombatWorld(data)), map(getWorld(), 10, 8)
    {
        // A faction that keeps influence and ore, so the rewards show.
        player = &map.addPlayer("Alpha");
        enemy = &map.addPlayer("Growers");
        map.finish();
        getWorld().getWorldParameters().setTurn(3);
    }

    World& getWorld() const { return world->get(); }
    // A unit of the type with its type's weapons.
    Unit& add(const std::string& type, int column, int row, Player& owner) const
    {
        Unit& unit = map.addUnit(column, row, owner, type);
        unit.createWeapons();
        return unit;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
};

std::uint32_t nextDraw() { return ferun::core::Random::getInt(ferun::core::Random::getEngine(), 0u, 1000000u); }

TEST_F(CombatTest, AnAttackAppliesTheDamageRewardsTheKillOnceAndLeavesItsMarks)
{
    // Two probes of 2.5 each would take 5; the target has 4 left, so the first damage record of 5
    // kills it and only 4 count for influence.
    Unit& attacker = add("Gunner", 3, 3, *player);
    Unit& defender = add("Lone", 4, 3, *enemy);
    defender.setHitpoints(4.0);
    const double killValue = defender.getDeathExperience();
    resource::PlayerResources& resources = player->getResources();
    const double influence = resources.getInfluence();
    const double ore = resources.getOre();

    ferun::core::Random::seed(7);
    Combat combat(defender.getTile());
    ASSERT_EQ(combat.defender, &defender);
    combat.attacker = &attacker;
    combat.execute();
    const std::uint32_t observed = nextDraw();
    ferun::core::Random::seed(7);
    EXPECT_EQ(observed, nextDraw()) << "combat draws no random number";

    ASSERT_EQ(combat.damages.size(), 1u);
    EXPECT_DOUBLE_EQ(combat.damages[0].amount, 5.0);
    EXPECT_EQ(combat.sourceTile, &attacker.getTile());
    EXPECT_DOUBLE_EQ(combat.getHitpointsBefore(defender), 4.0);
    EXPECT_DOUBLE_EQ(combat.getHitpointsBefore(attacker), 10.0);
    EXPECT_TRUE(defender.isDead());
    EXPECT_DOUBLE_EQ(defender.getHitpoints(), 0.0) << "clamped";
    EXPECT_DOUBLE_EQ(resources.getInfluence() - influence, 0.5 * 4.0 + killValue);
    EXPECT_DOUBLE_EQ(resources.getOre() - ore, 2.0 * killValue);

    EXPECT_EQ(attacker.getFacingTile(), &defender.getTile());
    EXPECT_EQ(defender.getFacingTile(), &attacker.getTile());
    EXPECT_EQ(attacker.getAttackWeapons(), attacker.getEnabledWeapons());
    EXPECT_TRUE(defender.isEndurePending());
    EXPECT_TRUE(defender.isDamagedThisTurn());
    EXPECT_FALSE(attacker.isDamagedThisTurn());

    // A second record on a dead unit changes nothing and grants nothing.
    const double after = resources.getInfluence();
    combat.resolveHitpointsChange(Damage{&attacker, attacker.getWeapons()[0], &defender, 3.0}, combat.hitpointsBefore);
    EXPECT_DOUBLE_EQ(defender.getHitpoints(), 0.0);
    EXPECT_DOUBLE_EQ(resources.getInfluence(), after);
    EXPECT_THROW(combat.resolveHitpointsChange(Damage{}, combat.hitpointsBefore), ferun::core::Exception);
}

TEST_F(CombatTest, AWeaponsTraitsActOnWhatItHitsAfterTheDamage)
{
    Unit& attacker = add("Lone", 3, 3, *player);
    Unit& defender = add("Big", 4, 3, *enemy);
    arm(attacker, "Piercer", {"Searing"});
    attacker.updateEnabledWeapons();
    Combat combat(defender.getTile());
    combat.attacker = &attacker;
    combat.execute();
    // The defender loses one hitpoint more than the records say, from the searing weapon's trait.
    double recorded = 0.0;
    bool seared = false;
    for (const Damage& damage : combat.damages) {
        if (damage.unit == &defender) {
            recorded += damage.amount;
            seared = seared || damage.sourceWeapon->getTraits().get("Searing") != nullptr;
        }
    }
    ASSERT_TRUE(seared);
    ASSERT_FALSE(defender.isDead());
    EXPECT_DOUBLE_EQ(defender.getHitpoints(), combat.getHitpointsBefore(defender) - recorded - 1.0);

    // A weapon of no unit sears for the player who gave its trait; a trait nobody gave has nobody
    // to act for.
    struct Case {
        Player* giver;
        double searing;
    };
    int column = 6;
    for (const Case& testCase : {Case{player, 1.0}, Case{nullptr, 0.0}}) {
        Unit& target = add("Big", column, 3, *enemy);
        column += 2;
        Weapon loose(getWorld().getWeaponTypeManager().get("Piercer"), 1);
        loose.getTraits().add(
            std::make_unique<Trait>(getWorld(), getWorld().getTraitTypeManager().get("Searing"), testCase.giver));
        Combat strike(target.getTile());
        strike.weapons = {&loose};
        strike.execute();
        ASSERT_EQ(strike.damages.size(), 1u);
        EXPECT_DOUBLE_EQ(target.getHitpoints(), 20.0 - strike.damages[0].amount - testCase.searing);
    }
}

TEST_F(CombatTest, WithoutAWeaponThatCanAttackTheAftermathStillRuns)
{
    Unit& attacker = add("Gunner", 3, 3, *player);
    Weapon& jammed = arm(attacker, "Jammed");
    Unit& defender = add("Pair", 4, 3, *enemy);
    Combat combat(defender.getTile());
    combat.attacker = &attacker;
    combat.weapons = {&jammed};
    combat.execute();
    EXPECT_TRUE(combat.damages.empty());
    EXPECT_TRUE(attacker.getAttackWeapons().empty());
    EXPECT_DOUBLE_EQ(defender.getHitpoints(), 10.0);
    EXPECT_TRUE(defender.isEndurePending());
    EXPECT_EQ(defender.getFacingTile(), &attacker.getTile());
    EXPECT_FALSE(defender.isDamagedThisTurn());

    // Damage without an attacking unit makes the defender regroup instead.
    Unit& other = add("Pair", 6, 3, *enemy);
    Weapon loose(getWorld().getWeaponTypeManager().get("Probe"), 1);
    Combat strike(other.getTile());
    strike.weapons = {&loose};
    strike.execute();
    ASSERT_EQ(strike.damages.size(), 1u);
    EXPECT_EQ(strike.damages[0].source, nullptr);
    EXPECT_DOUBLE_EQ(other.getHitpoints(), 10.0 - 2.5);
    EXPECT_TRUE(other.isRegroupPending());
    EXPECT_FALSE(other.isEndurePending());
}

TEST_F(CombatTest, APreviewOnCopiesPredictsTheFightAndLeavesTheWorldAsItWas)
{
    Unit& attacker = add("Gunner", 3, 3, *player);
    Unit& defender = add("Pair", 4, 3, *enemy);
    attacker.setHitpoints(7.0);
    const resource::PlayerResources& resources = player->getResources();
    const double influence = resources.getInfluence();

    // On the registered units a preview changes nothing and reports their hitpoints.
    {
        World::TemporaryScope scope(getWorld());
        Combat registered(defender.getTile());
        registered.attacker = &attacker;
        registered.preview = true;
        registered.execute();
        EXPECT_DOUBLE_EQ(registered.getPreviewHitpoints(defender), 10.0);
        EXPECT_DOUBLE_EQ(defender.getHitpoints(), 10.0);
    }
    // Nor does it touch the weapons the registered units fired last, even with parked copies of
    // the attacker's weapons (which still name the attacker and leave with the scope).
    attacker.clearAttackWeapons();
    attacker.addAttackWeapon(*attacker.getWeapons()[0]);
    {
        World::TemporaryScope scope(getWorld());
        Weapon parked(*attacker.getWeapons()[0]);
        ASSERT_EQ(parked.findUnit(), &attacker);
        Combat registered(defender.getTile());
        registered.attacker = &attacker;
        registered.weapons = {&parked};
        registered.preview = true;
        registered.execute();
        EXPECT_DOUBLE_EQ(registered.getPreviewHitpoints(attacker), 7.0);
    }
    EXPECT_EQ(attacker.getAttackWeapons(), std::vector<Weapon*>{attacker.getWeapons()[0]});

    double predictedDefender = 0.0;
    double predictedAttacker = 0.0;
    {
        World::TemporaryScope scope(getWorld());
        const auto copy = [&](const Unit& unit) {
            auto made = std::make_unique<Unit>(unit.getType(), unit.getPlayer(), unit.getTile(), nullptr);
            made->setHitpoints(unit.getHitpoints());
            return made;
        };
        std::unique_ptr<Unit> attackerCopy = copy(attacker);
        std::unique_ptr<Unit> defenderCopy = copy(defender);
        Combat preview(defender.getTile());
        preview.attacker = attackerCopy.get();
        preview.defender = defenderCopy.get();
        preview.preview = true;
        preview.execute();
        predictedDefender = preview.getPreviewHitpoints(*defenderCopy);
        predictedAttacker = preview.getPreviewHitpoints(*attackerCopy);
        EXPECT_DOUBLE_EQ(defenderCopy->getHitpoints(), 10.0) << "the copy got its hitpoints back";
        EXPECT_DOUBLE_EQ(attackerCopy->getHitpoints(), 7.0);
        EXPECT_DOUBLE_EQ(predictedDefender, 5.0);
        EXPECT_DOUBLE_EQ(predictedAttacker, 7.0);
    }
    EXPECT_DOUBLE_EQ(defender.getHitpoints(), 10.0);
    EXPECT_DOUBLE_EQ(attacker.getHitpoints(), 7.0);
    EXPECT_DOUBLE_EQ(resources.getInfluence(), influence);
    EXPECT_FALSE(defender.isEndurePending());

    // The real fight ends where the preview said.
    Combat real(defender.getTile());
    real.attacker = &attacker;
    real.execute();
    EXPECT_DOUBLE_EQ(defender.getHitpoints(), predictedDefender);
}

TEST_F(CombatTest, APreviewOnCopiesOfTheUnitsPredictsTheFightAndLeavesThemAlone)
{
    Unit& attacker = add("Gunner", 3, 3, *player);
    Unit& defender = add("Pair", 4, 3, *enemy);
    attacker.setHitpoints(7.0);
    defender.setMovement(1.0);
    double predicted = 0.0;
    {
        World::TemporaryScope scope(getWorld());
        Unit attackerCopy(getWorld(), nullptr, nullptr);
        attackerCopy.copyForPreview(attacker, attacker.getTile());
        Unit defenderCopy(getWorld(), nullptr, nullptr);
        defenderCopy.copyForPreview(defender, defender.getTile());
        EXPECT_EQ(attackerCopy.getID(), attacker.getID());
        EXPECT_DOUBLE_EQ(attackerCopy.getHitpoints(), 7.0);
        EXPECT_DOUBLE_EQ(defenderCopy.getMovement(), 1.0);
        ASSERT_EQ(attackerCopy.getEnabledWeapons().size(), attacker.getEnabledWeapons().size());
        EXPECT_EQ(attackerCopy.getWeapons()[0]->findUnit(), &attackerCopy);
        EXPECT_EQ(&attackerCopy.getWeapons()[0]->getData(), &attacker.getWeapons()[0]->getData());
        Combat preview(defender.getTile());
        preview.attacker = &attackerCopy;
        preview.defender = &defenderCopy;
        preview.preview = true;
        preview.execute();
        predicted = preview.getPreviewHitpoints(defenderCopy);
    }
    EXPECT_DOUBLE_EQ(predicted, 5.0);
    EXPECT_DOUBLE_EQ(defender.getHitpoints(), 10.0);
    EXPECT_EQ(attacker.getWeapons()[0]->findUnit(), &attacker);
    Combat real(defender.getTile());
    real.attacker = &attacker;
    real.execute();
    EXPECT_DOUBLE_EQ(defender.getHitpoints(), predicted);
}

TEST_F(CombatTest, AMeleeStrikeCountsAsMovingAndShowsInTheUnitsConditions)
{
    Unit& attacker = add("Gunner", 3, 3, *player);
    Weapon& claws = arm(attacker, "Claws");
    Unit& defender = add("Big", 4, 3, *enemy);
    const auto tree = brennix::test::parseXML("<c><unit><firingMeleeWeapons/></unit></c>");
    Conditions firingMelee(getWorld());
    firingMelee.deserialize(*tree.begin());
    EXPECT_FALSE(firingMelee.matches(UnitConditionParameters(attacker), nullptr));

    Combat combat(defender.getTile());
    combat.attacker = &attacker;
    combat.weapons = {&claws};
    combat.execute();
    // The project's claws: accuracy 8, two attacks of 3.
    EXPECT_DOUBLE_EQ(defender.getHitpoints(), 20.0 - 2.0 * 8.0 / 12.0 * 3.0);
    EXPECT_TRUE(attacker.isFiringMeleeWeapons());
    EXPECT_TRUE(attacker.hasMovedThisTurn());
    EXPECT_TRUE(firingMelee.matches(UnitConditionParameters(attacker), nullptr));
    EXPECT_FALSE(firingMelee.matches(UnitConditionParameters(defender), nullptr));
}

} // namespace
