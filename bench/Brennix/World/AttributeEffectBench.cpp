#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Attribute/AttributeEffect.h"
#include "Brennix/World/Effect/EffectFactory.h"
#include "Brennix/World/Effect/GenericAttributeEffect.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Effect/PlayerEffect.h"
#include "Brennix/World/Effect/TileEffect.h"
#include "Brennix/World/Effect/TraitEffect.h"
#include "Brennix/World/Effect/UnitEffect.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Core.h"
#include "Support/Allocations.h"
#include "Support/WorldData.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <utility>

// The attribute effect family on the hot path of every attribute evaluation: one effect folded
// into an accumulator (one indirect call, no allocation) beside the same arithmetic written
// inline; a list of 50 modifiers of 3 effects evaluated beside its 150 effects folded directly;
// and what the effects of the project's data hold once loaded.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;
using ferun::bench::GameLocale;

boost::property_tree::ptree parse(const std::string& xml)
{
    std::istringstream stream(xml);
    boost::property_tree::ptree tree;
    boost::property_tree::read_xml(stream, tree);
    return tree;
}

// A world over the project's data, loaded on one thread.
class LoadedWorld {
public:
    LoadedWorld() : application(std::vector<std::filesystem::path>{dataDirectory}), world(application)
    {
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
    }

    std::unique_ptr<AttributeEffect> effect(const std::string& xml)
    {
        EffectFactory::AttributeEffects list;
        EffectFactory::PlayerEffects players;
        EffectFactory::TileEffects tiles;
        EffectFactory::TraitEffects traits;
        EffectFactory::UnitEffects units;
        const auto tree = parse(xml);
        world.getEffectFactory().create(*tree.begin(), list, players, tiles, traits, units);
        return std::move(list.front());
    }

    GameLocale locale;
    HeadlessApplication application;
    World world;
};

// The rule for a negative t written out on plain fields: what one application cannot beat.
struct Plain {
    double add = 0, mult = 1, max = AttributeEffect::largest, min = -AttributeEffect::largest;
};

void inlineFold(Plain& plain, const AttributeEffect& effect)
{
    plain.mult += effect.mul;
    plain.add += effect.add;
    if (effect.max < plain.max) {
        plain.max = effect.max;
    }
    if (effect.min > plain.min) {
        plain.min = effect.min;
    }
}

void AttributeEffectApplication(benchmark::State& state)
{
    LoadedWorld loaded;
    const auto own = loaded.effect(R"(<armor add="1" mul="0.01" max="1e9" min="-5"/>)");
    const auto other = loaded.effect(R"(<movement add="1"/>)");
    const ModifierParameters& parameters = ModifierParameters::getDefault();
    constexpr int batch = 1000;

    std::int64_t allocations = 0;
    double reference = 0;
    double passing = 0;
    double applying = 0;
    for (auto _ : state) {
        // The inline reference and the effect of another kind, timed in the same iteration.
        auto start = std::chrono::steady_clock::now();
        Plain plain;
        for (int index = 0; index < batch; ++index) {
            benchmark::DoNotOptimize(own.get());
            inlineFold(plain, *own);
        }
        benchmark::DoNotOptimize(plain);
        reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        start = std::chrono::steady_clock::now();
        GenericAttribute<attribute::Armor> passed(10);
        for (int index = 0; index < batch; ++index) {
            benchmark::DoNotOptimize(other.get());
            passed.modify(*other, parameters);
        }
        benchmark::DoNotOptimize(passed);
        passing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        start = std::chrono::steady_clock::now();
        ferun::bench::allocations::start();
        GenericAttribute<attribute::Armor> armor(10);
        for (int index = 0; index < batch; ++index) {
            benchmark::DoNotOptimize(own.get());
            armor.modify(*own, parameters);
        }
        benchmark::DoNotOptimize(armor);
        ferun::bench::allocations::stop();
        applying += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += ferun::bench::allocations::getCount();
    }
    const double applications = static_cast<double>(state.iterations()) * batch;
    state.counters["ns_apply"] = 1e9 * applying / applications;
    state.counters["ns_inline_reference"] = 1e9 * reference / applications;
    state.counters["ratio_to_inline"] = applying / reference;
    state.counters["ns_other_kind"] = 1e9 * passing / applications;
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(AttributeEffectApplication);

void AttributeEvaluation50Modifiers(benchmark::State& state)
{
    LoadedWorld loaded;
    // 50 modifiers without conditions, each with an effect of the evaluated kind, one of a
    // neighbouring kind and one more of the kind, as a unit type's list looks.
    std::string xml = "<modifiers>";
    for (int index = 0; index < 50; ++index) {
        xml += "<modifier><effects><armor add=\"1\"/><hitpoints add=\"2\"/><armor mul=\"0.01\" max=\"1e9\"/>"
               "</effects></modifier>";
    }
    xml += "</modifiers>";
    const auto tree = parse(xml);
    Modifiers modifiers;
    modifiers.load(loaded.world, *tree.begin());
    // The same 150 effects in one vector, folded without the modifiers' tests.
    EffectFactory::AttributeEffects flat;
    for (int index = 0; index < 50; ++index) {
        for (const char* element : {R"(<armor add="1"/>)", R"(<hitpoints add="2"/>)", R"(<armor mul="0.01" max="1e9"/>)"}) {
            flat.push_back(loaded.effect(element));
        }
    }
    const ModifierParameters& parameters = ModifierParameters::getDefault();

    double reference = 0;
    double evaluating = 0;
    double value = 0;
    std::int64_t allocations = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GenericAttribute<attribute::Armor> direct(10);
        for (const auto& effect : flat) {
            direct.modify(*effect, parameters);
        }
        benchmark::DoNotOptimize(direct.getValue());
        reference += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        const auto evaluation = std::chrono::steady_clock::now();
        ferun::bench::allocations::start();
        GenericAttribute<attribute::Armor> armor(10);
        modifiers.modify(armor, parameters);
        value = armor.getValue();
        // The const form: the in-out one hands GCC's optimised builds a stale double back.
        benchmark::DoNotOptimize(std::as_const(value));
        ferun::bench::allocations::stop();
        evaluating += std::chrono::duration<double>(std::chrono::steady_clock::now() - evaluation).count();
        allocations += ferun::bench::allocations::getCount();
    }
    state.counters["value"] = value;
    state.counters["us_evaluation"] = 1e6 * evaluating / static_cast<double>(state.iterations());
    state.counters["us_150_effects_direct"] = 1e6 * reference / static_cast<double>(state.iterations());
    state.counters["ratio_to_direct"] = evaluating / reference;
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(AttributeEvaluation50Modifiers)->Unit(benchmark::kMicrosecond);

// Attribute effects of the loaded data: the elements of every effect list in the data files that
// the factory knows as attribute keys, each one object of the family.
std::size_t countAttributeEffects(const boost::property_tree::ptree& tree, const EffectFactory& factory, bool inList)
{
    std::size_t count = 0;
    for (const auto& [name, child] : tree) {
        if (inList && factory.contains(name)) {
            ++count;
        }
        count += countAttributeEffects(child, factory, name == "effects" || name == "randomEffects");
    }
    return count;
}

void AttributeEffectMemory(benchmark::State& state)
{
    LoadedWorld loaded;
    std::size_t effects = 0;
    for (auto _ : state) {
        effects = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDirectory / "World")) {
            if (entry.is_regular_file() && entry.path().extension() == ".xml") {
                boost::property_tree::ptree tree;
                boost::property_tree::read_xml(entry.path().string(), tree);
                effects += countAttributeEffects(tree, loaded.world.getEffectFactory(), false);
            }
        }
    }
    const auto size = sizeof(GenericAttributeEffect<attribute::Armor>);
    state.counters["effect_bytes"] = static_cast<double>(size);
    state.counters["faces_bytes"] = static_cast<double>(attributeKindCount * sizeof(void*));
    state.counters["data_effects"] = static_cast<double>(effects);
    state.counters["data_effect_kib"] = static_cast<double>(effects * size) / 1024.0;
}
BENCHMARK(AttributeEffectMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
