// Ordering thousands of installed mods against the configuration's list at start-up, beside
// the listing of the mods folder that it starts with: the ordering itself should cost about
// as much as the listing, not grow with the square of the mod count.
#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/InstalledMod.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace {

// A started game with that many mods installed and listed in reverse order, a tenth of
// them disabled, in a documents folder of its own.
class ModdedGame {
public:
    explicit ModdedGame(int count)
    {
        char folder[] = "/tmp/ferun_bench_mods_XXXXXX";
        documents = ::mkdtemp(folder);
        ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
        const std::filesystem::path mods = documents / "Ferunsoft" / "Brennix" / "Mods";
        std::string installed;
        std::string disabled;
        for (int mod = count - 1; mod >= 0; --mod) {
            const std::filesystem::path directory = mods / ("Mod number " + std::to_string(mod));
            std::filesystem::create_directories(directory / "Data");
            installed += (installed.empty() ? "" : ",") + directory.generic_string();
            if (mod % 10 == 0) {
                disabled += (disabled.empty() ? "" : ",") + directory.generic_string();
            }
        }
        program = std::filesystem::read_symlink("/proc/self/exe").string();
        char* argv[] = {program.data(), nullptr};
        char* envp[] = {nullptr};
        application.initializeCore(1, argv, envp);
        application.initializeDistribution();
        application.initializeConfiguration();
        configuration().set("Mods/Installed", installed);
        configuration().set("Mods/Disabled", disabled);
    }
    ~ModdedGame()
    {
        application.quit();
        ferun::core::logger.setLogFile({});
        std::filesystem::remove_all(documents);
    }

    ferun::core::Configuration& configuration() { return application.getCore()->getConfiguration(); }

    std::filesystem::path documents;
    std::string program;
    brennix::Application application;
};

ModdedGame& getGame(int count)
{
    static std::map<int, std::unique_ptr<ModdedGame>> games;
    auto& game = games[count];
    if (!game) {
        game = std::make_unique<ModdedGame>(count);
    }
    return *game;
}

// Log lines of the runs go to the log file only.
struct QuietConsole {
    QuietConsole() : previous(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietConsole() { std::cout.rdbuf(previous); }
    std::ofstream sink{"/dev/null"};
    std::streambuf* previous;
};

void BM_SetInstalledMods(benchmark::State& state)
{
    QuietConsole quiet;
    ModdedGame& game = getGame(static_cast<int>(state.range(0)));
    const std::string listed = game.configuration().get("Mods/Installed");
    for (auto _ : state) {
        game.configuration().set("Mods/Installed", listed);
        brennix::Data data(&game.application);
        data.setInstalledMods();
        data.setEnabledMods();
        benchmark::DoNotOptimize(data.getMods().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetInstalledMods)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ListModsFolder(benchmark::State& state)
{
    QuietConsole quiet;
    ModdedGame& game = getGame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto mods = game.application.getDistribution()->getInstalledMods();
        benchmark::DoNotOptimize(mods.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListModsFolder)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
