// Blueprints come from mods: any XML read through the GUI factory ends in components that lay
// out under the root, or in an exception; never in a crash, a leak or a stale build stack.
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/XMLFile.h"
#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/Factory.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/WindowSystem.h"

#include "Support/VirtualDisplay.h"

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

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
        gui->initialize();
        // The engine's own widgets apply their blueprints and colours as in the game.
        core->getColorManager().setFromDirectory(GUI_DATA_DIRECTORY "/Core/Colors");
        gui->getBlueprintManager().addDirectory(GUI_DATA_DIRECTORY "/GUI/Blueprints");
        gui->getBlueprintManager().loadAll(1);
    }

    ferun::test::VirtualDisplay display;
    std::string program;
    char* arguments[2] = {nullptr, nullptr};
    std::unique_ptr<ferun::core::Core> core;
    std::unique_ptr<ferun::input::Input> input;
    std::unique_ptr<ferun::video::Video> video;
    std::unique_ptr<ferun::gui::GUI> gui;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    boost::property_tree::ptree tree;
    try {
        ferun::core::readXMLText(std::string(reinterpret_cast<const char*>(data), size), tree);
    } catch (const std::exception&) {
        return 0;
    }
    for (const auto& element : tree) {
        std::unique_ptr<ferun::gui::Component> component;
        try {
            component = world.gui->getFactory().createComponent(element);
        } catch (const std::exception&) {
        }
        if (world.gui->getFactory().getBuildContainer() != nullptr) {
            std::abort();
        }
        if (component != nullptr) {
            world.gui->addChild(*component);
            world.gui->rearrange();
            world.gui->removeChild(*component);
        }
    }
    return 0;
}
