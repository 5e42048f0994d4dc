#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/SaveGame.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Support/SameBytes.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Effect/UnitEffect.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Version.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace brennix::world;
using brennix::test::sameBytes;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// A save carries the version of the game that wrote it; the test program has none of its own.
class StrikeSaveVersion {
public:
    StrikeSaveVersion() : previous(ferun::core::Version::getRunning())
    {
        ferun::core::Version::setRunning(ferun::core::Version("1.14.2", "", "main", "4711", "Debug"));
    }
    StrikeSaveVersion(const StrikeSaveVersion&) = delete;
    StrikeSaveVersion& operator=(const StrikeSaveVersion&) = delete;
    ~StrikeSaveVersion() { ferun::core::Version::setRunning(previous); }

private:
    ferun::core::Version previous;
};

std::vector<char> strikeWorldBytes(World& world)
{
    ferun::core::Packet packet;
    world.getSerializer().serialize(packet, world);
    return packet.getData();
}

// Every weapon the unit lists as fired is one of its own: the only ones a save can name.
::testing::AssertionResult firesOnlyItsOwnWeapons(const Unit& unit)
{
    for (const Weapon* fired : unit.getAttackWeapons()) {
        const std::vector<Weapon*>& own = unit.getWeapons();
        if (std::find(own.begin(), own.end(), fired) == own.end()) {
            return ::testing::AssertionFailure() << "unit " << unit.getID() << " lists a weapon that is not its own";
        }
    }
    return ::testing::AssertionSuccess();
}

// A map of 8 x 6 tiles with the project's Alpha troopers for a player and its enemy.
class WeaponDamageEffectTest : public testing::Test {
protected:
    WeaponDamageEffectTest() : world(TestMap::makeWorld(data)), map(getWorld(), 8, 6)
    {
        player = &map.addPlayer("Alpha");
        enemy = &map.addPlayer("Beta");
        // As a new game readies its players: their faction's actions, stocks and research tree.
        player->initialize();
        enemy->initialize();
        map.finish();
        getWorld().getWorldParameters().setTurn(2);
        getWorld().setControlledPlayer(player);
    }

    World& getWorld() const { return world->get(); }

    // A unit of the type with its type's weapons and actions and a full turn's budgets.
    Unit& add(const std::string& type, int column, int row, Player& owner) const
    {
        Unit& unit = map.addUnit(column, row, owner, type);
        unit.setTypeAndPlayer(getWorld().getUnitTypeManager().get(type), owner);
        unit.setActionPoints(1.0);
        unit.setMovement(unit.getMovementMax());
        return unit;
    }

    StrikeSaveVersion version;
    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
};

TEST_F(WeaponDamageEffectTest, AnAbilitysStrikeLeavesItsUnitOnlyItsOwnWeaponsAndTheWorldLoadsWhole)
{
    Unit& trooper = add("Alpha/Trooper", 2, 3, *player);
    Unit& target = add("Alpha/Trooper", 4, 3, *enemy);
    action::Action* shockwave = trooper.getActions().find("Shockwave");
    ASSERT_NE(shockwave, nullptr);
    // The trooper fought with its own weapons before: the strike is a combat of its own.
    trooper.addAttackWeapon(*trooper.getWeapons()[0]);
    const double before = target.getHitpoints();
    trooper.enqueueOrder(Order(*shockwave, &target.getTile()));
    trooper.update(0.1);
    ASSERT_EQ(trooper.getCurrentOrder().action, shockwave);
    ASSERT_TRUE(shockwave->isWeaponDamageDealt());
    ASSERT_LT(target.getHitpoints(), before) << "the grenade struck as the trooper";

    EXPECT_TRUE(trooper.getAttackWeapons().empty()) << "the strike's weapon is gone, and the combat began anew";
    EXPECT_FALSE(trooper.isFiringMeleeWeapons());
    EXPECT_TRUE(firesOnlyItsOwnWeapons(target));

    // The world as written in the middle of the ability loads into a fresh world and writes
    // the same bytes.
    const std::vector<char> written = strikeWorldBytes(getWorld());
    ferun::core::Packet save;
    SaveGame::Header(getWorld()).serialize(save);
    getWorld().getSerializer().serialize(save, getWorld());
    std::unique_ptr<TestWorld> copy = TestMap::makeWorld(data);
    copy->get().loadFromPacket(save);
    ASSERT_TRUE(save.isValid());
    copy->get().setControllerID(getWorld().getControllerID());
    const Unit* loaded = copy->get().getUnitManager().find(trooper.getID());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->getAttackWeapons().empty());
    EXPECT_TRUE(sameBytes(written, strikeWorldBytes(copy->get())));

    // The ability runs to its end as before.
    trooper.update(61.0);
    EXPECT_NE(target.getTraits().get("Shaken"), nullptr);
    EXPECT_TRUE(firesOnlyItsOwnWeapons(trooper));
}

TEST_F(WeaponDamageEffectTest, AStrikeListsItsWeaponWithNoUnitOnceItIsOver)
{
    Unit& trooper = add("Alpha/Trooper", 2, 3, *player);
    Unit& target = add("Alpha/Trooper", 3, 3, *enemy);
    brennix::test::EffectLists lists;
    const auto tree = brennix::test::parseXML(R"(<weaponDamage weapon="FragGrenade"/>)");
    lists.create(getWorld(), *tree.begin());
    ASSERT_EQ(lists.units.size(), 1u);
    const UnitEffect& effect = *lists.units.front();

    // Through a trait the weapon is nobody's: no unit lists it, the target's own list is emptied.
    Trait hazard(getWorld(), getWorld().getTraitTypeManager().get("Shaken"), player);
    ModifierParameters fromTrait;
    fromTrait.sourcePlayer = player;
    fromTrait.sourceUnit = &trooper;
    fromTrait.trait = &hazard;
    target.addAttackWeapon(*target.getWeapons()[1]);
    const double before = target.getHitpoints();
    effect.affect(target, fromTrait);
    EXPECT_LT(target.getHitpoints(), before);
    EXPECT_TRUE(target.getAttackWeapons().empty());
    EXPECT_TRUE(trooper.getAttackWeapons().empty());

    // Struck as the trooper: its list holds the strike's weapon only while the strike lasts.
    ModifierParameters asTrooper;
    asTrooper.sourcePlayer = player;
    asTrooper.sourceUnit = &trooper;
    const double struck = target.getHitpoints();
    effect.affect(target, asTrooper);
    EXPECT_LT(target.getHitpoints(), struck);
    EXPECT_TRUE(trooper.getAttackWeapons().empty());
    EXPECT_FALSE(trooper.isFiringMeleeWeapons());
}

// A game of computer players on the smallest map, played until a unit ability first strikes with
// a weapon made for the strike (a trooper's Shockwave: two Compact players of seed 12 have one
// before turn 25). Every frame the units fire only their own weapons; the game saved in the frame
// of the strike, in the middle of the ability, loads into a fresh world that writes the same bytes.
TEST(WeaponDamageEffectGameTest, AGameSavedRightAfterAnAbilitysStrikeLoadsWhole)
{
    const StrikeSaveVersion version;
    const ferun::test::TempDirectory directory;
    Order::setLastID(0);
    const auto game = std::make_unique<TestWorld>();
    World& world = game->get();
    parameter::WorldParameters& parameters = world.getWorldParameters();
    constexpr std::uint32_t seed = 12;
    parameters.seed = seed;
    parameters.getSizes().setActiveByID(0);
    parameters.getModifierOptions("turnTimers").setActiveByID(0);
    for (const char* faction : {"Alpha", "Alpha"}) {
        Player& seat = *world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get(faction)));
        seat.setComputer(true);
        seat.setHuman(false);
        for (std::size_t number = 1; number <= ai::PlayerStrategy::weightCount; ++number) {
            seat.getStrategy().setWeight(number, 1.0);
        }
    }
    ferun::core::Random::seed(seed * 7919U);
    world.create();
    world.setAIWorkers(2);

    // The game's data and its computer players decide when the first strike comes; a change of
    // either may move it past the bound, and then another seed is needed here.
    constexpr std::uint32_t lastTurn = 25;
    const action::Action* strike = nullptr;
    for (std::uint32_t frame = 0; frame < 100000 && strike == nullptr && parameters.getTurn() <= lastTurn; ++frame) {
        world.update(1.0);
        // The workers think while the world stands still; the frames wait for them.
        while (world.getAI().isRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.update(1.0);
        }
        const Unit* stray = nullptr;
        world.getUnitManager().forEach([&strike, &stray](const Unit& unit) {
            if (stray == nullptr && !firesOnlyItsOwnWeapons(unit)) {
                stray = &unit;
            }
            const action::Action* current = unit.getCurrentOrder().findAction();
            if (strike == nullptr && current != nullptr && current->isWeaponDamageDealt()) {
                strike = current;
            }
        });
        ASSERT_EQ(stray, nullptr) << firesOnlyItsOwnWeapons(*stray).message() << " in turn " << parameters.getTurn();
    }
    ASSERT_NE(strike, nullptr) << "no ability struck with a weapon of its own by turn " << lastTurn;

    const std::filesystem::path path = directory / "Strike.BrennixSave";
    ASSERT_TRUE(world.saveToFile(path));
    world.waitForSave();
    const std::vector<char> written = strikeWorldBytes(world);
    TestWorld copy;
    copy.get().loadFromFile(path);
    ASSERT_TRUE(copy.get().isGameLoaded()) << "the save loads";
    copy.get().setControllerID(world.getControllerID());
    EXPECT_TRUE(sameBytes(written, strikeWorldBytes(copy.get())));
}

} // namespace
