#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Updatable.h"
#include "Ferun/Core/UpdateQueueManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class Counter : public ferun::core::Updatable {
public:
    void update(double elapsedTime) override { total += elapsedTime; }
    double total = 0.0;
};

// threads 0 stands for one per hardware thread, as the scene makes it.
std::unique_ptr<ferun::core::UpdateQueueManager> makeSceneManager(std::int64_t threadArgument)
{
    const unsigned int threads =
        threadArgument == 0 ? ferun::core::CPU::getHardwareConcurrency() : static_cast<unsigned int>(threadArgument);
    auto manager = std::make_unique<ferun::core::UpdateQueueManager>(threads);
    manager->add(std::make_unique<ferun::core::UpdateQueue>("Serial", 1));
    for (int index = 0; index < 5; ++index) {
        manager->add(std::make_unique<ferun::core::UpdateQueue>("Parallel" + std::to_string(index), threads));
    }
    return manager;
}

// The fixed cost of a frame: six empty queues, twelve barrier phases across all threads.
void updateQueuesEmptyFrame(benchmark::State& state)
{
    auto manager = makeSceneManager(state.range(0));
    for (auto _ : state) {
        manager->run(1.0 / 60.0);
    }
    state.counters["threads"] = manager->getThreadCount();
}
BENCHMARK(updateQueuesEmptyFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->UseRealTime();

// 10,000 trivial items in one queue, refilled every frame; the per-item figure is the frame
// divided by the items. Beside it the same calls made in a plain loop on one thread.
void updateQueuesItems(benchmark::State& state)
{
    const std::string queueName = state.range(0) == 0 ? "Serial" : "Parallel0";
    auto manager = makeSceneManager(0);
    std::vector<Counter> items(10000);
    ferun::core::UpdateQueue& queue = manager->get(queueName);
    for (auto _ : state) {
        for (Counter& item : items) {
            queue.add(&item);
        }
        manager->run(1.0 / 60.0);
    }
    state.SetLabel(queueName);
    state.counters["ns/item"] = benchmark::Counter(static_cast<double>(state.iterations() * items.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(updateQueuesItems)->Arg(0)->Arg(1)->UseRealTime();

void plainUpdateLoop(benchmark::State& state)
{
    std::vector<Counter> items(10000);
    std::vector<ferun::core::Updatable*> pointers;
    for (Counter& item : items) {
        pointers.push_back(&item);
    }
    benchmark::DoNotOptimize(pointers.data());
    for (auto _ : state) {
        for (ferun::core::Updatable* item : pointers) {
            item->update(item->getSpeed() / 60.0);
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns/item"] = benchmark::Counter(static_cast<double>(state.iterations() * items.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(plainUpdateLoop);

} // namespace
