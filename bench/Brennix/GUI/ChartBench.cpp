// The statistics chart's vertices for 8 players over 500 turns (the whole list the panel's chart
// makes when it is shown or resized), beside a bare loop that only places the same 4,000 points.
// The vertex build adds four vertices of eight floats a point, with the directions to both
// neighbours; "ratio" is its time over the bare loop's.
#include "Brennix/GUI/World/Chart.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int chartSeriesCount = 8;
constexpr int chartTurnCount = 500;
constexpr double chartWidth = 540.0;
constexpr double chartHeight = 300.0;

std::vector<std::vector<double>> makeChartSeries()
{
    std::vector<std::vector<double>> series(chartSeriesCount);
    for (int player = 0; player < chartSeriesCount; ++player) {
        for (int turn = 0; turn < chartTurnCount; ++turn) {
            series[player].push_back(0.5 + 0.4 * std::sin(turn * 0.05 + player));
        }
    }
    return series;
}

void BM_ChartVerticesOf8SeriesOver500Turns(benchmark::State& state)
{
    const std::vector<std::vector<double>> series = makeChartSeries();
    const ferun::core::Vector color(0.2f, 0.6f, 0.9f, 1.0f);
    std::vector<float> vertices;
    for (auto _ : state) {
        vertices.clear();
        for (const std::vector<double>& values : series) {
            brennix::gui::world::Chart::appendSeries(vertices, values, color, chartWidth, chartHeight);
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.counters["floats"] = static_cast<double>(vertices.size());
}
BENCHMARK(BM_ChartVerticesOf8SeriesOver500Turns);

void BM_ChartPointsBareOf8SeriesOver500Turns(benchmark::State& state)
{
    const std::vector<std::vector<double>> series = makeChartSeries();
    for (auto _ : state) {
        double sum = 0.0;
        for (const std::vector<double>& values : series) {
            const double step = chartWidth / static_cast<double>(values.size() - 1);
            for (std::size_t index = 0; index < values.size(); ++index) {
                sum += static_cast<double>(index) * step + (1.0 - values[index]) * chartHeight;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ChartPointsBareOf8SeriesOver500Turns);

} // namespace
