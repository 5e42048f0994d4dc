#include "Ferun/Core/LexicalCast.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Our double formatting beside the plain "%.6f" it must match.
void formatDouble(benchmark::State& state)
{
    double value = 0.125;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ferun::core::toString(value));
        value += 1.5;
    }
}
BENCHMARK(formatDouble);

void formatDoubleSnprintf(benchmark::State& state)
{
    double value = 0.125;
    char buffer[64];
    for (auto _ : state) {
        std::snprintf(buffer, sizeof(buffer), "%.6f", value);
        benchmark::DoNotOptimize(buffer);
        value += 1.5;
    }
}
BENCHMARK(formatDoubleSnprintf);

void parseInt(benchmark::State& state)
{
    const std::string text = "-123456";
    for (auto _ : state) {
        benchmark::DoNotOptimize(ferun::core::toInt(text));
    }
}
BENCHMARK(parseInt);

} // namespace
