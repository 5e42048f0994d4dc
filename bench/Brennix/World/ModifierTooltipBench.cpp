#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Type/Modifier.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Core.h"
#include "Support/WorldData.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// The property text of a modifier list as a hint shows it: 10 modifiers of attribute, trait and
// tile effects described (language texts, number formats, icons), beside joining the same 10
// finished lines. A hint is built while the pointer rests on a thing; the text must take well
// under a millisecond.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;
using ferun::bench::GameLocale;

class TooltipWorld {
public:
    TooltipWorld() : application(std::vector<std::filesystem::path>{dataDirectory}), world(application)
    {
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
    }

    GameLocale locale;
    HeadlessApplication application;
    World world;
};

void ModifierTooltip10(benchmark::State& state)
{
    TooltipWorld loaded;
    std::string xml = "<modifiers>";
    for (int index = 0; index < 10; ++index) {
        xml += "<modifier><effects><armor add=\"1\"/><hitpoints mul=\"0.25\"/><addTrait name=\"Veteran\" "
               "duration=\"2\"/><addBuilding name=\"Alpha/Generator\"/></effects></modifier>";
    }
    xml += "</modifiers>";
    std::istringstream stream(xml);
    boost::property_tree::ptree tree;
    boost::property_tree::read_xml(stream, tree);
    Modifiers modifiers;
    modifiers.load(loaded.world, *tree.begin());
    const ModifierParameters& parameters = ModifierParameters::getDefault();
    const PropertiesFilter filter;
    std::vector<std::string> lines;
    for (const auto& modifier : modifiers.getModifiers()) {
        lines.push_back(modifier->getProperties(parameters));
    }

    double describing = 0;
    double joining = 0;
    std::size_t length = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string text = modifiers.getProperties(parameters, filter);
        describing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        length = text.size();
        benchmark::DoNotOptimize(text.data());

        const auto join = std::chrono::steady_clock::now();
        std::string joined;
        for (const std::string& line : lines) {
            joined += line + "<br/>";
        }
        benchmark::DoNotOptimize(joined.data());
        joining += std::chrono::duration<double>(std::chrono::steady_clock::now() - join).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["chars"] = static_cast<double>(length);
    state.counters["ms_tooltip"] = 1e3 * describing / iterations;
    state.counters["ms_limit"] = 1.0;
    state.counters["ratio_to_limit"] = 1e3 * describing / iterations;
    state.counters["ratio_to_joining_lines"] = describing / joining;
}
BENCHMARK(ModifierTooltip10)->Unit(benchmark::kMicrosecond);

} // namespace
