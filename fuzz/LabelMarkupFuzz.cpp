// Captions as players, servers and mods write them: every input must end in lines (the mark-up
// read, or shown as text when it does not parse), never in an exception or a crash. The lines
// are then measured with the game's fonts, wrapped and cut at a size the first two bytes pick.
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabelStyleManager.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/WindowSystem.h"

#include "Support/VirtualDisplay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
        core->getColorManager().setFromDirectory(GUI_DATA_DIRECTORY "/Core/Colors");
        video->getFontManager().addDirectory(GUI_DATA_DIRECTORY "/Video/Fonts");
        video->getFontManager().loadUnloaded(1);
        video->getBlueprintManager().addDirectory(GUI_DATA_DIRECTORY "/Video/Blueprints");
        video->getBlueprintManager().loadAll(1);
        video->getFontManager().setBlueprint(&video->getBlueprintManager().get("FontManager", false));
        gui->getLabelStyleManager().addDirectory(GUI_DATA_DIRECTORY "/GUI/LabelStyles/Default");
        gui->getLabelStyleManager().loadAll(1);
        gui->initialize();
        // Strings that insert each other, and one that inserts itself.
        core->getLanguage().set("A", "a<string name='B'/><br/>");
        core->getLanguage().set("B", "<style size='3'/>b<string name='A'/>");
        core->getLanguage().set("Self", "<hint>h</hint><string name='Self'/>");
        label = std::make_unique<ferun::gui::Label>(*gui);
    }

    ferun::test::VirtualDisplay display;
    std::string program;
    char* arguments[2] = {nullptr, nullptr};
    std::unique_ptr<ferun::core::Core> core;
    std::unique_ptr<ferun::input::Input> input;
    std::unique_ptr<ferun::video::Video> video;
    std::unique_ptr<ferun::gui::GUI> gui;
    std::unique_ptr<ferun::gui::Label> label;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    if (size < 2) {
        return 0;
    }
    // Widths of 0 to 255 pixels, heights of 0 (wrapping the text) to 127.
    const float width = data[0];
    const float height = data[1] & 0x7F;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    world.label->setCaption(ferun::core::UTF32String(text));
    world.label->setWordCut((data[1] & 0x80) == 0);
    world.label->setPreferredSize(ferun::core::Vector(
        width, height > 0 ? height : ferun::gui::Component::wrapContent, 0, 1));
    try {
        world.label->rearrange();
    } catch (...) {
        std::abort();
    }
    if (world.label->getLines().empty()) {
        std::abort();
    }
    return 0;
}
