#include "Brennix/Scene/Ground.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// The index lists of every tile's ground strip on the largest map preset (128 x 96), beside a
// bare loop that writes the same number of indices: what the rectangle, the row joins and the
// per-tile vector cost on top of the writes themselves. Then the vertices the tiles' strips
// share: the grid made from the heightmap's bytes (heights, normals, tangents) on the small
// preset (32 x 24), beside a bare loop that writes as many vertices of the same stride.

namespace {

constexpr std::uint32_t groundWidth = 128;
constexpr std::uint32_t groundHeight = 96;
constexpr std::uint32_t samplesX = 32 * groundWidth + 17;

void GroundStripIndices(benchmark::State& state)
{
    std::size_t written = 0;
    for (auto _ : state) {
        for (std::uint32_t row = 0; row < groundHeight; ++row) {
            for (std::uint32_t column = 0; column < groundWidth; ++column) {
                const std::vector<std::uint32_t> indices = brennix::scene::Ground::getStripIndices(
                    brennix::scene::Ground::getRectangle(column, row, groundWidth), samplesX);
                written += indices.size();
                benchmark::DoNotOptimize(indices.data());
            }
        }
    }
    state.counters["indices"] = benchmark::Counter(static_cast<double>(written), benchmark::Counter::kIsRate);
    state.counters["tiles"] = benchmark::Counter(static_cast<double>(state.iterations()) * groundWidth * groundHeight,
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
        for (std::uint32_t tile = 0; tile < groundWidth * groundHeight; ++tile) {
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

constexpr std::uint32_t gridTilesX = 32;
constexpr std::uint32_t gridTilesY = 24;
constexpr std::uint32_t gridSamplesX = 32 * gridTilesX + 17;
constexpr std::uint32_t gridSamplesY = 32 * gridTilesY + 1;

void setGridCounters(benchmark::State& state)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["vertices"] =
        benchmark::Counter(iterations * gridSamplesX * gridSamplesY, benchmark::Counter::kIsRate);
    state.counters["tiles"] = benchmark::Counter(iterations * gridTilesX * gridTilesY, benchmark::Counter::kIsRate);
}

void GroundGridVertices(benchmark::State& state)
{
    // Plateaus of a tile's size at five levels, with slopes between them: every normal differs
    // from straight up somewhere, as on a generated map.
    std::vector<std::uint8_t> bytes(std::size_t(gridSamplesX) * gridSamplesY);
    std::srand(7);
    std::vector<std::uint8_t> levels(std::size_t(gridTilesX + 1) * (gridTilesY + 1));
    for (std::uint8_t& level : levels) {
        level = static_cast<std::uint8_t>(std::rand() % 5 * 63);
    }
    for (std::uint32_t row = 0; row < gridSamplesY; ++row) {
        for (std::uint32_t column = 0; column < gridSamplesX; ++column) {
            const std::size_t block = std::size_t(row / 32) * (gridTilesX + 1) + column / 32;
            bytes[std::size_t(row) * gridSamplesX + column] = levels[block];
        }
    }
    std::vector<float> grid;
    for (auto _ : state) {
        brennix::scene::Ground::fillGrid(bytes, gridSamplesX, gridSamplesY, grid);
        benchmark::DoNotOptimize(grid.data());
        benchmark::ClobberMemory();
    }
    setGridCounters(state);
}
BENCHMARK(GroundGridVertices)->Unit(benchmark::kMillisecond);

// As many vertices of the grid's stride written into one reused vector: a position from the
// sample's place, a height, a normal straight up and a constant tangent.
void BareVertexLoop(benchmark::State& state)
{
    constexpr std::uint32_t stride = brennix::scene::Ground::stride;
    std::vector<float> grid(std::size_t(gridSamplesX) * gridSamplesY * stride);
    for (auto _ : state) {
        for (std::uint32_t row = 0; row < gridSamplesY; ++row) {
            for (std::uint32_t column = 0; column < gridSamplesX; ++column) {
                float* sample = grid.data() + (std::size_t(row) * gridSamplesX + column) * stride;
                sample[0] = 8.0f * static_cast<float>(column);
                sample[1] = 6.9375f * static_cast<float>(row);
                sample[2] = static_cast<float>(row ^ column);
                sample[3] = 0;
                sample[4] = 0;
                sample[5] = 1;
                sample[6] = 1;
                sample[7] = 0;
                sample[8] = 0;
                sample[9] = 1;
            }
        }
        benchmark::DoNotOptimize(grid.data());
        benchmark::ClobberMemory();
    }
    setGridCounters(state);
}
BENCHMARK(BareVertexLoop)->Unit(benchmark::kMillisecond);

} // namespace
