#include "Brennix/Scene/Ground.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

// The index lists of every tile's ground strip on the largest map preset (128 x 96), beside a
// bare loop that writes the same number of indices: what the rectangle, the row joins and the
// per-tile vector cost on top of the writes themselves.

namespace {

constexpr std::uint32_t width = 128;
constexpr std::uint32_t height = 96;
constexpr std::uint32_t samplesX = 32 * width + 17;

void GroundStripIndices(benchmark::State& state)
{
    std::size_t written = 0;
    for (auto _ : state) {
        for (std::uint32_t row = 0; row < height; ++row) {
            for (std::uint32_t column = 0; column < width; ++column) {
                const std::vector<std::uint32_t> indices =
                    brennix::scene::Ground::getStripIndices(brennix::scene::Ground::getRectangle(column, row, width), samplesX);
                written += indices.size();
                benchmark::DoNotOptimize(indices.data());
            }
        }
    }
    state.counters["indices"] = benchmark::Counter(static_cast<double>(written), benchmark::Counter::kIsRate);
    state.counters["tiles"] = benchmark::Counter(static_cast<double>(state.iterations()) * width * height,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(GroundStripIndices)->Unit(benchmark::kMillisecond);

// The same count of indices per tile (a 32-quad tile's strip), written into one reused vector.
void BareIndexLoop(benchmark::State& state)
{
    constexpr std::uint32_t perTile = 32 * 2 * 33 + 31 * 2;
    std::vector<std::uint32_t> indices(perTile);
    std::size_t written = 0;
    for (auto _ : state) {
        for (std::uint32_t tile = 0; tile < width * height; ++tile) {
            for (std::uint32_t index = 0; index < perTile; ++index) {
                indices[index] = tile + index;
            }
            written += perTile;
            benchmark::DoNotOptimize(indices.data());
        }
    }
    state.counters["indices"] = benchmark::Counter(static_cast<double>(written), benchmark::Counter::kIsRate);
}
BENCHMARK(BareIndexLoop)->Unit(benchmark::kMillisecond);

} // namespace
