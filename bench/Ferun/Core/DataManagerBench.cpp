#include "Ferun/Core/DataManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Lookups by name under the manager's one lock, from 1 to 8 threads at once: the cost every
// loader and every screen pays for each texture, string or type it asks for by name.
ferun::core::DataManager<std::string>& getManager()
{
    static ferun::core::DataManager<std::string>* manager = [] {
        auto* created = new ferun::core::DataManager<std::string>();
        for (int index = 0; index < 4096; ++index) {
            created->insert("Textures/Units/Unit" + std::to_string(index),
                            std::make_unique<std::string>("value " + std::to_string(index)));
        }
        return created;
    }();
    return *manager;
}

void dataManagerGet(benchmark::State& state)
{
    ferun::core::DataManager<std::string>& manager = getManager();
    std::vector<std::string> names;
    for (int index = 0; index < 4096; index += 7) {
        names.push_back("Textures/Units/Unit" + std::to_string((index + state.thread_index() * 13) % 4096));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.get(names[next]));
        next = next + 1 == names.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(dataManagerGet)->ThreadRange(1, 8)->UseRealTime();

} // namespace
