#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Support/Allocations.h"
#include "Support/Timing.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The unit's hot paths: one attribute evaluated through the type and a growing set of traits;
// the has-trait lookup, which must allocate nothing; and one pass of the world's update list over
// 500 units that all changed, beside the same pass when none did. A unit in the field reads its
// damage and movement cost through its type, five traits of three modifiers each, the ridge it
// stands on, the city that holds the ridge and its player, beside the same reads on a bare unit.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;

// A unit type and 30 trait types that each add armour, written as a small mod.
class UnitMod {
public:
    static constexpr int traitTypes = 30;
    static constexpr int fieldTraitTypes = 5;

    UnitMod()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brennix-unit-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        directory = pattern;
        write("Units/Sentry.xml", R"(<unit faction="Neutral"><modifiers><modifier><effects><armor add="2"/><hitpointsMax add="9"/></effects></modifier></modifiers></unit>)");
        for (int index = 0; index < traitTypes; ++index) {
            write("Traits/Bench" + std::to_string(index) + ".xml",
                  R"(<trait category="Buff"><modifiers><modifier><effects><armor add="1"/></effects></modifier></modifiers></trait>)");
        }
        for (int index = 0; index < fieldTraitTypes; ++index) {
            write("Traits/Field" + std::to_string(index) + ".xml",
                  R"(<trait category="Buff"><modifiers><modifier><effects><damage add="1"/></effects></modifier>)"
                  R"(<modifier><effects><movementCost mul="-0.05"/></effects></modifier>)"
                  R"(<modifier><effects><armor add="1"/><damage mul="0.1"/></effects></modifier></modifiers></trait>)");
        }
        write("Features/BenchRidge.xml",
              R"(<feature category="Ground"><modifiers><modifier><effects><damage add="2"/><movementCost add="1"/>)"
              R"(</effects></modifier></modifiers></feature>)");
    }
    ~UnitMod() { std::filesystem::remove_all(directory); }

    std::filesystem::path directory;

private:
    void write(const std::string& relative, const std::string& content) const
    {
        const std::filesystem::path path = directory / "World" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" << content << "\n";
    }
};

class UnitFixture {
public:
    UnitFixture() : application(std::vector<std::filesystem::path>{mod.directory, dataDirectory}), world(application)
    {
        world.addDataDirectory(mod.directory / "World");
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        player = world.getPlayerManager().add(std::make_unique<Player>(world));
        world.setLive(true);
    }

    Unit& addUnit(int traits)
    {
        Unit& unit = *world.getUnitManager().add(
            std::make_unique<Unit>(world, &world.getUnitTypeManager().get("Sentry"), player));
        for (int index = 0; index < traits; ++index) {
            const TraitType& type = world.getTraitTypeManager().get("Bench" + std::to_string(index % UnitMod::traitTypes));
            unit.getTraits().add(std::make_unique<Trait>(world, type, player));
        }
        return unit;
    }

    UnitMod mod;
    HeadlessApplication application;
    World world;
    Player* player = nullptr;
};

void UnitAttributeEvaluation(benchmark::State& state)
{
    UnitFixture fixture;
    const Unit& unit = fixture.addUnit(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(unit.getAttributeValue<attribute::Armor>(0.0));
    }
    state.counters["armor"] = unit.getAttributeValue<attribute::Armor>(0.0);
}
BENCHMARK(UnitAttributeEvaluation)->Arg(0)->Arg(10)->Arg(30);

void TraitsGet(benchmark::State& state)
{
    UnitFixture fixture;
    const Unit& unit = fixture.addUnit(30);
    const std::string present = "Bench17";
    const std::string absent = "Flyer";
    std::int64_t allocations = 0;
    for (auto _ : state) {
        ferun::bench::allocations::start();
        benchmark::DoNotOptimize(unit.getTraits().get(present));
        benchmark::DoNotOptimize(unit.getTraits().get(absent));
        ferun::bench::allocations::stop();
        allocations += ferun::bench::allocations::getCount();
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(TraitsGet);

// One whole pass of the update list; the argument says whether every unit changed.
void WorldUpdatePass(benchmark::State& state)
{
    UnitFixture fixture;
    std::vector<Unit*> units;
    for (int index = 0; index < 500; ++index) {
        units.push_back(&fixture.addUnit(2));
    }
    fixture.world.setUpdateBudget(std::chrono::hours(1));
    const bool changed = state.range(0) != 0;
    for (auto _ : state) {
        if (changed) {
            for (Unit* unit : units) {
                unit->setUpdated();
            }
        }
        fixture.world.update(0.016);
    }
    state.counters["units"] = static_cast<double>(units.size());
}
BENCHMARK(WorldUpdatePass)->Arg(0)->Arg(1);

// Damage and movement cost of a unit of the Compact in the field, every source in play, beside the
// same two reads on a bare unit of the same type (its type alone, for a player of no faction);
// neither may allocate.
void UnitAttributesInTheField(benchmark::State& state)
{
    UnitFixture fixture;
    World& world = fixture.world;
    Tile& ridge = *world.getTileManager().add(std::make_unique<Tile>(world));
    world.getFeatureManager().add(std::make_unique<Feature>(ridge, world.getFeatureTypeManager().get("BenchRidge"), nullptr));
    Player& compact = *world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get("Alpha")));
    world.getCityManager().add(std::make_unique<City>(compact, ridge))->found();
    const auto& trooper = world.getUnitTypeManager().get("Alpha/Trooper");
    Unit& field = *world.getUnitManager().add(std::make_unique<Unit>(world, &trooper, &compact));
    field.setTile(&ridge);
    for (int index = 0; index < UnitMod::fieldTraitTypes; ++index) {
        const TraitType& type = world.getTraitTypeManager().get("Field" + std::to_string(index));
        field.getTraits().add(std::make_unique<Trait>(world, type, &compact));
    }
    const Unit& bare = *world.getUnitManager().add(std::make_unique<Unit>(world, &trooper, fixture.player));

    const auto readBoth = [](const Unit& unit) {
        benchmark::DoNotOptimize(unit.getAttributeValue<attribute::Damage>(0.0));
        benchmark::DoNotOptimize(unit.getAttributeValue<attribute::MovementCost>(1.0));
    };
    std::int64_t allocations = 0;
    for (auto _ : state) {
        ferun::bench::allocations::start();
        readBoth(field);
        ferun::bench::allocations::stop();
        allocations += ferun::bench::allocations::getCount();
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["damage"] = field.getAttributeValue<attribute::Damage>(0.0);
    state.counters["damage_bare"] = bare.getAttributeValue<attribute::Damage>(0.0);
    state.counters["movement_cost"] = field.getAttributeValue<attribute::MovementCost>(1.0);
    state.counters["ratio_to_bare_unit"] =
        ferun::bench::interleavedRatio([&] { readBoth(field); }, [&] { readBoth(bare); });
}
BENCHMARK(UnitAttributesInTheField);

} // namespace
