#include "Ferun/Core/Packet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using ferun::core::Packet;

// 10^6 values in the mix an entity record has: ids, counters, positions, flags and a name.
constexpr int valueCount = 1000000;
constexpr int valuesPerRound = 8;

void encodeMixed(Packet& packet)
{
    const std::string name = "Units/Scout";
    for (int index = 0; index < valueCount / valuesPerRound; ++index) {
        packet.encode(std::uint32_t(index));
        packet.encode(double(index) * 0.5);
        packet.encode(std::uint8_t(index));
        packet.encode(float(index));
        packet.encode(std::uint64_t(index) << 20);
        packet.encode(index % 2 == 0);
        packet.encode(std::int16_t(-index));
        packet.encode(name);
    }
}

std::uint64_t decodeMixed(Packet& packet)
{
    std::uint64_t sum = 0;
    std::string name;
    for (int index = 0; index < valueCount / valuesPerRound; ++index) {
        std::uint32_t id = 0;
        double position = 0;
        std::uint8_t counter = 0;
        float scale = 0;
        std::uint64_t big = 0;
        bool flag = false;
        std::int16_t delta = 0;
        packet.decode(id);
        packet.decode(position);
        packet.decode(counter);
        packet.decode(scale);
        packet.decode(big);
        packet.decode(flag);
        packet.decode(delta);
        packet.decode(name);
        sum += id + counter + big + flag + std::uint64_t(delta) + name.size() + std::uint64_t(position + scale);
    }
    return sum;
}

// Seconds per copy of size bytes with plain memcpy: the floor any encoding is measured against.
double memcpySeconds(std::size_t size)
{
    std::vector<char> source(size, 1);
    std::vector<char> target(size);
    const int rounds = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void report(benchmark::State& state, std::size_t bytes, double secondsPerIteration)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
    const double copy = memcpySeconds(bytes);
    state.counters["bytes"] = double(bytes);
    state.counters["memcpyMBps"] = double(bytes) / copy / 1e6;
    // How many times slower than copying the same bytes.
    state.counters["xMemcpy"] = secondsPerIteration / copy;
}

// Each round is timed by hand so that the decoder's time excludes making its fresh packet, and
// so that the ratio to memcpy can be printed beside the figure.
//
// Encoding into a packet whose buffer is already grown (a connection reusing its send packet)...
void packetEncode(benchmark::State& state)
{
    Packet packet;
    double total = 0;
    for (auto _ : state) {
        packet.getData().clear();
        const auto start = std::chrono::steady_clock::now();
        encodeMixed(packet);
        benchmark::DoNotOptimize(packet.getData().data());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    report(state, packet.getSize(), total / double(state.iterations()));
}
BENCHMARK(packetEncode)->UseManualTime()->Unit(benchmark::kMillisecond);

// ...and into a new packet each time (a save), which adds the vector's growth and the first
// touch of every new page; the latter dominates on machines with slow page faults.
void packetEncodeFresh(benchmark::State& state)
{
    std::size_t bytes = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Packet packet;
        encodeMixed(packet);
        benchmark::DoNotOptimize(packet.getData().data());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        bytes = packet.getSize();
    }
    report(state, bytes, total / double(state.iterations()));
}
BENCHMARK(packetEncodeFresh)->UseManualTime()->Unit(benchmark::kMillisecond);

void packetDecode(benchmark::State& state)
{
    Packet source;
    encodeMixed(source);
    double total = 0;
    for (auto _ : state) {
        Packet packet = source;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(decodeMixed(packet));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (!packet.isValid()) {
            state.SkipWithError("packet turned invalid");
        }
    }
    report(state, source.getSize(), total / double(state.iterations()));
}
BENCHMARK(packetDecode)->UseManualTime()->Unit(benchmark::kMillisecond);

void plainMemcpy(benchmark::State& state)
{
    Packet source;
    encodeMixed(source);
    std::vector<char> target(source.getSize());
    for (auto _ : state) {
        std::memcpy(target.data(), source.getData().data(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(target.size()));
}
BENCHMARK(plainMemcpy)->Unit(benchmark::kMillisecond);

} // namespace
