// GUI effect files come from mods: any text either loads an effect whose every affector has the
// two keys it needs and finite progress keys, or fails with an exception that leaves the effect
// empty and not loaded; never a crash.
#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/GUI/Effect/Affector.h"
#include "Ferun/GUI/Effect/Effect.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/WindowSystem.h"

#include "Support/VirtualDisplay.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct World {
    World()
    {
        program = std::filesystem::read_symlink("/proc/self/exe").string();
        arguments[0] = program.data();
        ferun::core::CoreParameters parameters;
        parameters.argc = 1;
        parameters.argv = arguments;
        parameters.executableName = "Brennix";
        parameters.projectName = "Brennix";
        parameters.startCrashReporter = false;
        core = std::make_unique<ferun::core::Core>(parameters);
        input = std::make_unique<ferun::input::Input>(*core);
        video = std::make_unique<ferun::video::Video>(*core, *input);
        gui = std::make_unique<ferun::gui::GUI>(*core, *video);
        file = std::filesystem::temp_directory_path() / ("GUIEffectFuzz-" + std::to_string(getpid()) + ".xml");
    }
    ~World() { std::filesystem::remove(file); }

    ferun::test::VirtualDisplay display;
    std::string program;
    char* arguments[2] = {nullptr, nullptr};
    std::unique_ptr<ferun::core::Core> core;
    std::unique_ptr<ferun::input::Input> input;
    std::unique_ptr<ferun::video::Video> video;
    std::unique_ptr<ferun::gui::GUI> gui;
    std::filesystem::path file;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    {
        std::ofstream(world.file, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                          static_cast<std::streamsize>(size));
    }
    ferun::gui::effect::Effect effect(world.gui->getEffectManager(), "Fuzz", world.file);
    try {
        effect.load();
    } catch (const std::exception&) {
        if (effect.isLoaded() || !effect.getAffectors().empty()) {
            __builtin_trap();
        }
        return 0;
    }
    if (!std::isfinite(effect.getDuration()) || effect.getDuration() < 0) {
        __builtin_trap();
    }
    for (const std::unique_ptr<ferun::gui::effect::Affector>& affector : effect.getAffectors()) {
        if (affector->getKeys().size() < 2) {
            __builtin_trap();
        }
        for (const double progress : {0.0, 0.25, 0.5, 1.0}) {
            ferun::core::Vector value(0, 0, 0, 1);
            affector->interpolate(progress, value);
        }
    }
    return 0;
}
