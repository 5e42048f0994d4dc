#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Core.h"
#include "Support/Allocations.h"
#include "Support/Timing.h"
#include "Support/WorldData.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

// A condition tree asked about a unit, as every modifier of an attribute evaluation asks it: the
// time of one whole test, and that testing allocates nothing.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;
using ferun::bench::withLocale;

// Five leaves under the unit group and a player group of two that converts the unit to its
// player: every leaf holds, so every leaf is asked.
const char* const conditionTree = R"(<conditions>
	<unit>
		<noTrait name="Flyer"/>
		<trait name="Veteran"/>
		<faction name="Alpha"/>
		<hitpointsFraction greater="0.5"/>
		<movementMax greater="0"/>
		<player><notAIControlled/><noUpgrade name="Alpha/Irrigation"/></player>
	</unit>
</conditions>)";

// One Alpha trooper with the Veteran trait on a live world, and the tree read as a definition
// reads it.
class ConditionUnitFixture {
public:
    ConditionUnitFixture() : application(withLocale()), world(application), conditions(world)
    {
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        player = world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get("Alpha")));
        unit = world.getUnitManager().add(
            std::make_unique<Unit>(world, &world.getUnitTypeManager().get("Alpha/Trooper"), player));
        unit->getTraits().add(std::make_unique<Trait>(world, world.getTraitTypeManager().get("Veteran"), player));
        world.setLive(true);
        std::istringstream stream(conditionTree);
        boost::property_tree::ptree xml;
        boost::property_tree::read_xml(stream, xml);
        conditions.deserialize(*xml.begin());
    }

    HeadlessApplication application;
    World world;
    Conditions conditions;
    Player* player = nullptr;
    Unit* unit = nullptr;
};

// The same questions written out in code, each asked of the unit alone (the tree also asks the
// traits of the unit's player and tile and the applicability of each trait).
class WrittenOut {
public:
    explicit WrittenOut(const ConditionUnitFixture& fixture)
        : unit(*fixture.unit), alpha(fixture.world.getFactionManager().get("Alpha")),
          irrigation(fixture.world.getUpgradeManager().get("Alpha/Irrigation"))
    {
    }

    bool operator()() const
    {
        const Player& player = unit.getPlayer();
        return unit.getTraits().get("Flyer") == nullptr && unit.getTraits().get("Veteran") != nullptr &&
               &player.getFaction() == &alpha && unit.getHitpoints() / unit.getHitpointsMax() > 0.5 &&
               unit.getMovementMax() > 0.0 && !player.isComputer() && !player.getUpgrades().contains(irrigation);
    }

private:
    const Unit& unit;
    const Faction& alpha;
    const Upgrade& irrigation;
};

void ConditionTreeOnUnit(benchmark::State& state)
{
    ConditionUnitFixture fixture;
    std::int64_t allocations = 0;
    bool result = false;
    for (auto _ : state) {
        ferun::bench::allocations::start();
        result = fixture.conditions.matches(UnitConditionParameters(*fixture.unit), fixture.player);
        benchmark::DoNotOptimize(result);
        ferun::bench::allocations::stop();
        allocations += ferun::bench::allocations::getCount();
    }
    state.counters["holds"] = result ? 1.0 : 0.0;
    state.counters["allocations"] = static_cast<double>(allocations);
    // The tree beside the written-out questions, in alternating batches of this run.
    const WrittenOut writtenOut(fixture);
    state.counters["ratioToWrittenOut"] = ferun::bench::interleavedRatio(
        [&fixture] {
            benchmark::DoNotOptimize(
                fixture.conditions.matches(UnitConditionParameters(*fixture.unit), fixture.player));
        },
        [&writtenOut] { benchmark::DoNotOptimize(writtenOut()); });
}
BENCHMARK(ConditionTreeOnUnit);

// The reference alone.
void ConditionTreeOnUnitWrittenOut(benchmark::State& state)
{
    ConditionUnitFixture fixture;
    const WrittenOut writtenOut(fixture);
    bool result = false;
    for (auto _ : state) {
        result = writtenOut();
        benchmark::DoNotOptimize(result);
    }
    state.counters["holds"] = result ? 1.0 : 0.0;
}
BENCHMARK(ConditionTreeOnUnitWrittenOut);

} // namespace
