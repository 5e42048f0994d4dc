#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Combat.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Vector.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Support/Timing.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the computer players ask most of weapons, the expected damage of one weapon against one
// target from one tile, beside one attribute evaluation of the same unit (the reference of the
// same run); and one battle preview between two full units of three weapons each on copies,
// beside the expected damage of the attacker's three weapons and beside one real fight of the
// same pair.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;

// A squad type of ten members with three of the project's weapons, written as a small mod.
class CombatMod {
public:
    CombatMod()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brennix-combat-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        directory = pattern;
        const std::filesystem::path path = directory / "World" / "Units" / "Duelist.xml";
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << R"(<?xml version="1.0" encoding="utf-8"?>
<unit faction="Alpha"><group size="10"/>
	<modifiers><modifier><effects><armor add="2"/><hitpointsMax add="10"/><moraleMax add="10"/><movementMax add="3"/>
		</effects></modifier></modifiers>
	<weapons><weapon name="Rifle"/><weapon name="Lasgun"/><weapon name="FusionBeam"/></weapons>
</unit>)";
    }
    ~CombatMod() { std::filesystem::remove_all(directory); }

    std::filesystem::path directory;
};

class CombatFixture {
public:
    CombatFixture() : application(std::vector<std::filesystem::path>{mod.directory, dataDirectory}), world(application)
    {
        world.addDataDirectory(mod.directory / "World");
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        // The smallest map of the game: the tile manager takes its grid from the chosen size.
        world.getWorldParameters().getSizes().setActiveByID(0);
        TileManager& tiles = world.getTileManager();
        const int width = static_cast<int>(tiles.getWidth());
        const int height = static_cast<int>(tiles.getHeight());
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                Tile& tile = *tiles.add(std::make_unique<Tile>(world));
                tile.setPosition(ferun::core::Vector(static_cast<float>(column), static_cast<float>(row), 0.0f, 1.0f));
                tile.setLevel(2);
            }
        }
        tiles.updateTiles();
        world.initializePathfinders();
        const Faction& faction = world.getFactionManager().get("Alpha");
        attackerPlayer = world.getPlayerManager().add(std::make_unique<Player>(world, &faction));
        defenderPlayer = world.getPlayerManager().add(std::make_unique<Player>(world, &faction));
        tiles.forEach([this](Tile& tile) {
            attackerPlayer->setVisible(tile);
            attackerPlayer->setExplored(tile);
        });
        attacker = &add(*attackerPlayer, 3, 4);
        defender = &add(*defenderPlayer, 5, 4);
        world.setLive(true);
    }

    Tile& tile(int column, int row) const
    {
        return *world.getTileManager().getTile(
            ferun::core::Vector(static_cast<float>(column), static_cast<float>(row), 0.0f, 1.0f));
    }

    Unit& add(Player& player, int column, int row)
    {
        Tile& place = tile(column, row);
        return *world.getUnitManager().add(
            std::make_unique<Unit>(world.getUnitTypeManager().get("Duelist"), player, place, nullptr));
    }

    static constexpr int size = 10;
    CombatMod mod;
    HeadlessApplication application;
    World world;
    Player* attackerPlayer = nullptr;
    Player* defenderPlayer = nullptr;
    Unit* attacker = nullptr;
    Unit* defender = nullptr;
};

// Argument 0: the reference, one armour evaluation of the attacker; 1: one expected damage.
void WeaponExpectedDamage(benchmark::State& state)
{
    CombatFixture fixture;
    const Weapon& weapon = *fixture.attacker->getWeapons()[0];
    const Tile* from = &fixture.attacker->getTile();
    const Tile* to = &fixture.defender->getTile();
    const bool damage = state.range(0) != 0;
    for (auto _ : state) {
        if (damage) {
            benchmark::DoNotOptimize(weapon.getExpectedDamage(from, fixture.defender, to, false));
        } else {
            benchmark::DoNotOptimize(fixture.attacker->getAttributeValue<attribute::Armor>(0.0));
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["damage"] = weapon.getExpectedDamage(from, fixture.defender, to, false);
}
BENCHMARK(WeaponExpectedDamage)->Arg(0)->Arg(1);

// One whole preview on copies of both units (made, fought, destroyed): the defender's predicted
// hitpoints.
double forecast(CombatFixture& fixture)
{
    Unit& attacker = *fixture.attacker;
    Unit& defender = *fixture.defender;
    World::TemporaryScope scope(fixture.world);
    auto attackerCopy = std::make_unique<Unit>(fixture.world, nullptr, nullptr);
    attackerCopy->copyForPreview(attacker, attacker.getTile());
    auto defenderCopy = std::make_unique<Unit>(fixture.world, nullptr, nullptr);
    defenderCopy->copyForPreview(defender, defender.getTile());
    Combat combat(defender.getTile());
    combat.attacker = attackerCopy.get();
    combat.defender = defenderCopy.get();
    combat.preview = true;
    combat.execute();
    return combat.getPreviewHitpoints(*defenderCopy);
}

// Makes both units whole again and drops the notifications of earlier fights, so that every
// fight starts from the same world.
void reset(CombatFixture& fixture)
{
    fixture.attacker->setHitpoints(fixture.attacker->getHitpointsMax());
    fixture.defender->setHitpoints(fixture.defender->getHitpointsMax());
    fixture.world.getNotificationManager().clearEntities();
}

// One real fight of the pair on the registered units: the defender's hitpoints after it.
double fight(CombatFixture& fixture)
{
    Combat combat(fixture.defender->getTile());
    combat.attacker = fixture.attacker;
    combat.defender = fixture.defender;
    combat.execute();
    return fixture.defender->getHitpoints();
}

// Nanoseconds of one preview over those of one fight, in batches of each in turn so that a change
// of load reaches both alike; each fight is timed on its own, its reset off the clock.
double forecastToFightRatio(CombatFixture& fixture, int rounds = 20, int batch = 100)
{
    using Clock = ferun::bench::Clock;
    Clock::duration forecastTime{};
    Clock::duration fightTime{};
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        for (int call = 0; call < batch; ++call) {
            benchmark::DoNotOptimize(forecast(fixture));
        }
        forecastTime += Clock::now() - start;
        for (int call = 0; call < batch; ++call) {
            reset(fixture);
            const auto begin = Clock::now();
            benchmark::DoNotOptimize(fight(fixture));
            fightTime += Clock::now() - begin;
        }
    }
    reset(fixture);
    return std::chrono::duration<double>(forecastTime).count() / std::chrono::duration<double>(fightTime).count();
}

// Argument 0: the reference, the expected damage of the attacker's three weapons; 1: one whole
// preview on copies of both units, with its time over that of one real fight of the same pair
// measured in the same run; 2: the second reference, one real fight of the pair, both units made
// whole again between fights with the clock stopped. The preview copies the two units and no
// world: its price beside the fight's is what the copies cost.
//
// The hitpoints are read out through the const form of DoNotOptimize: with GCC the in-out form
// ("+m,r") hands an optimised build a stale or foreign double back (0, a denormal, or the 100
// of the reset where the fight left 28.06), where -O0 and the world itself are right.
void BattlePreview(benchmark::State& state)
{
    CombatFixture fixture;
    Unit& attacker = *fixture.attacker;
    Unit& defender = *fixture.defender;
    const std::int64_t mode = state.range(0);
    double hitpoints = 0.0;
    for (auto _ : state) {
        if (mode == 0) {
            double sum = 0.0;
            for (const auto& weapon : attacker.getWeapons()) {
                sum += weapon->getExpectedDamage(&attacker.getTile(), &defender, &defender.getTile(), false);
            }
            benchmark::DoNotOptimize(std::as_const(sum));
        } else if (mode == 1) {
            hitpoints = forecast(fixture);
            benchmark::DoNotOptimize(std::as_const(hitpoints));
        } else {
            state.PauseTiming();
            reset(fixture);
            state.ResumeTiming();
            hitpoints = fight(fixture);
            benchmark::DoNotOptimize(std::as_const(hitpoints));
        }
    }
    if (mode != 0) {
        state.counters["hitpoints"] = hitpoints;
    }
    if (mode == 1) {
        state.counters["ratioToFight"] = forecastToFightRatio(fixture);
    }
}
BENCHMARK(BattlePreview)->Arg(0)->Arg(1)->Arg(2);

} // namespace
