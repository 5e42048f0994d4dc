#include "Brennix/World/ConditionParameters.h"
#include "Brennix/World/Conditions.h"
#include "Brennix/World/FactionManager.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Trait.h"
#include "Brennix/World/TraitTypeManager.h"
#include "Brennix/World/Traits.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitManager.h"
#include "Brennix/World/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Support/Allocations.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

// A condition tree asked about a unit, as every modifier of an attribute evaluation asks it: the
// time of one whole test, and that testing allocates nothing.

namespace {

using namespace brennix::world;

const std::filesystem::path dataDirectory = BRENNIX_DATA_DIRECTORY;

// Five leaves under the unit group, the player group converting the unit to its player and the
// weapon group walking the unit's weapons: every leaf holds, so every leaf is asked.
const char* const tree = R"(<conditions>
	<unit>
		<noTrait name="Flyer"/>
		<trait name="Veteran"/>
		<faction name="Alpha"/>
		<hitpointsFraction greater="0.5"/>
		<movementMax greater="0"/>
		<player><notAIControlled/><noUpgrade name="Alpha/Irrigation"/></player>
	</unit>
</conditions>)";

void ConditionTreeOnUnit(benchmark::State& state)
{
    HeadlessApplication application(std::vector<std::filesystem::path>{dataDirectory});
    World world(application);
    world.addDataDirectory(dataDirectory / "World");
    world.computeDataChecksum(1);
    Player* player = world.getPlayerManager().add(
        std::make_unique<Player>(world, &world.getFactionManager().get("Alpha")));
    Unit& unit = *world.getUnitManager().add(
        std::make_unique<Unit>(world, &world.getUnitTypeManager().get("Alpha/Trooper"), player));
    unit.getTraits().add(std::make_unique<Trait>(world, world.getTraitTypeManager().get("Veteran"), player));
    world.setLive(true);

    std::istringstream stream(tree);
    boost::property_tree::ptree xml;
    boost::property_tree::read_xml(stream, xml);
    Conditions conditions(world);
    conditions.deserialize(*xml.begin());

    std::int64_t allocations = 0;
    bool result = false;
    for (auto _ : state) {
        ferun::bench::allocations::start();
        result = conditions.matches(UnitConditionParameters(unit), player);
        benchmark::DoNotOptimize(result);
        ferun::bench::allocations::stop();
        allocations += ferun::bench::allocations::getCount();
    }
    state.counters["holds"] = result ? 1.0 : 0.0;
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(ConditionTreeOnUnit);

} // namespace
