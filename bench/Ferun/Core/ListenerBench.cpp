#include "Ferun/Core/Listenable.h"
#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Message.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class TickListener;
struct TickMessage : ferun::core::Message<TickListener> {
    int value = 1;
};
class TickListener : public ferun::core::Listener {
public:
    virtual void onMessage(const TickMessage& message) { total += message.value; }
    long total = 0;
};

// One send to 100 listeners; the per-listener figure is the time of a send divided by 100.
// Beside it, the same 100 virtual calls over a plain array: the cost of the pending-removal
// check and the depth bookkeeping is the difference.
void listenerSend(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    ferun::core::Listenable<TickListener> publisher;
    std::vector<TickListener> listeners(count);
    for (TickListener& listener : listeners) {
        publisher.getListeners().add(listener);
    }
    const TickMessage message;
    for (auto _ : state) {
        publisher.getListeners().send(message);
        benchmark::ClobberMemory();
    }
    state.counters["ns/listener"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(listenerSend)->Arg(100);

void plainVirtualCalls(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<TickListener> listeners(count);
    std::vector<TickListener*> pointers;
    for (TickListener& listener : listeners) {
        pointers.push_back(&listener);
    }
    benchmark::DoNotOptimize(pointers.data());
    const TickMessage message;
    for (auto _ : state) {
        for (TickListener* listener : pointers) {
            listener->onMessage(message);
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns/listener"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(plainVirtualCalls)->Arg(100);

} // namespace
