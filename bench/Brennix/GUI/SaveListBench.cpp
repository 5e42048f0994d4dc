// The load screen's list of a folder of 500 saves, beside reading the same 500 headers bare: the
// list reads nothing but the headers, so its sorting, escaping and captions should add little to
// the reads. Each round reads the folder from the disk cache; the ratio is the list's time over
// the bare reads', measured in turns in the same run.
#include "Brennix/GUI/SaveFolder.h"
#include "Brennix/World/SaveGame.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include "Support/Timing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int saveCount = 500;

// 500 saves of the running version, each a header with a name, a turn and two mods followed by
// a kilobyte standing in for the world.
class SaveFolderOf500 {
public:
    SaveFolderOf500()
    {
        char name[] = "/tmp/ferun_bench_saves_XXXXXX";
        folder = ::mkdtemp(name);
        ferun::core::Version::setRunning(ferun::core::Version("1.14.2", "", "main", "4711", "Release"));
        for (int save = 0; save < saveCount; ++save) {
            brennix::world::SaveGame::Header header;
            header.version = ferun::core::Version::getRunning();
            header.playerName = "Player <" + std::to_string(save) + ">";
            header.turn = save;
            header.mods = {"First mod", "Second mod"};
            ferun::core::Packet packet;
            header.serialize(packet);
            std::ofstream file(folder / ("Save " + std::to_string(save) + brennix::world::SaveGame::extension),
                               std::ios::binary);
            file.write(packet.getData().data(), static_cast<std::streamsize>(packet.getSize()));
            file << std::string(1024, 'w');
        }
    }
    ~SaveFolderOf500() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

SaveFolderOf500& getFolder()
{
    static SaveFolderOf500 saves;
    return saves;
}

std::string keyAsText(const std::string& key) { return key; }

std::size_t listFolder(const std::filesystem::path& folder)
{
    std::string error;
    return brennix::gui::SaveFolder::list(folder, folder, keyAsText, error).size();
}

std::size_t readHeadersBare(const std::filesystem::path& folder)
{
    std::size_t turns = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        turns += static_cast<std::size_t>(brennix::world::SaveGame::loadHeader(entry.path()).turn);
    }
    return turns;
}

void BM_SaveListOf500(benchmark::State& state)
{
    const std::filesystem::path& folder = getFolder().folder;
    for (auto _ : state) {
        benchmark::DoNotOptimize(listFolder(folder));
    }
    state.SetItemsProcessed(state.iterations() * saveCount);
    state.counters["ratioToBareHeaders"] = ferun::bench::interleavedRatio(
        [&] { benchmark::DoNotOptimize(listFolder(folder)); }, [&] { benchmark::DoNotOptimize(readHeadersBare(folder)); },
        5, 2);
}
BENCHMARK(BM_SaveListOf500)->Unit(benchmark::kMillisecond);

void BM_BareHeadersOf500(benchmark::State& state)
{
    const std::filesystem::path& folder = getFolder().folder;
    for (auto _ : state) {
        benchmark::DoNotOptimize(readHeadersBare(folder));
    }
    state.SetItemsProcessed(state.iterations() * saveCount);
}
BENCHMARK(BM_BareHeadersOf500)->Unit(benchmark::kMillisecond);

} // namespace
