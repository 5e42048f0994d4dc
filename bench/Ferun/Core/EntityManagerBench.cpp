#include "Ferun/Core/EntityManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Thing : ferun::core::Entity {
    std::uint32_t payload = 0;
};

constexpr std::uint32_t entityCount = 1000000;

// A million entities added, every second one removed (the odd ids, highest first, so the
// heap sees them out of order), half a million added again into the holes, then all removed.
// Beside it the same number of allocations pushed into and popped from a plain vector: the
// ratio is what the manager's bookkeeping costs over owning the objects at all.
void EntityManagerAddRemoveMillion(benchmark::State& state)
{
    double managerSeconds = 0;
    double vectorSeconds = 0;
    for (auto _ : state) {
        {
            const auto start = Clock::now();
            ferun::core::EntityManager<Thing> manager;
            for (std::uint32_t index = 0; index < entityCount; ++index) {
                manager.add(std::make_unique<Thing>());
            }
            for (std::uint32_t id = entityCount - 1; id < entityCount; id -= 2) {
                manager.remove(id).reset();
            }
            for (std::uint32_t index = 0; index < entityCount / 2; ++index) {
                if (manager.add(std::make_unique<Thing>())->getID() != 2 * index + 1) {
                    std::abort();
                }
            }
            for (std::uint32_t id = 0; id < entityCount; ++id) {
                manager.remove(id).reset();
            }
            managerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
        {
            const auto start = Clock::now();
            std::vector<std::unique_ptr<Thing>> plain;
            for (std::uint32_t index = 0; index < entityCount; ++index) {
                plain.push_back(std::make_unique<Thing>());
            }
            for (std::uint32_t id = entityCount - 1; id < entityCount; id -= 2) {
                plain[id].reset();
            }
            for (std::uint32_t index = 0; index < entityCount / 2; ++index) {
                plain[2 * index + 1] = std::make_unique<Thing>();
            }
            for (std::uint32_t id = 0; id < entityCount; ++id) {
                plain[id].reset();
            }
            benchmark::DoNotOptimize(plain.data());
            vectorSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["manager_ms"] = 1000 * managerSeconds / iterations;
    state.counters["plain_vector_ms"] = 1000 * vectorSeconds / iterations;
    state.counters["ratio"] = managerSeconds / vectorSeconds;
    state.counters["ns_per_operation"] = 1e9 * managerSeconds / iterations / (3.0 * entityCount);
}
BENCHMARK(EntityManagerAddRemoveMillion)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
