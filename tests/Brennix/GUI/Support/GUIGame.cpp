#include "Brennix/GUI/Support/GUIGame.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Input/Event.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace brennix::test {

const GUIGame::Settings& GUIGame::smallGame()
{
    static const Settings settings = {
        {"World/Size", "0"},
        {"World/Players", "Porvin Blue,2,Alpha,0,Evil Vrox Scarlet,2,Beta,0"},
    };
    return settings;
}

GUIGame::GUIGame(Options options)
    : display(options.screenWidth, options.screenHeight), frame(std::move(options.frame)),
      arguments(std::move(options.arguments))
{
    if (!frame) {
        frame = [this] { getGUI().update(1.0 / 30.0); };
    }
    {
        ferun::core::Configuration configuration(nullptr, "configuration");
        configuration.setDirectory(documents.getPath() / "Ferunsoft" / "Brennix" / "Configuration");
        configuration.setFileName("Brennix.xml");
        configuration.set("Video/WindowedResolution", "800x600");
        configuration.set("Video/DisplayMode", "1");
        // A tip would cover the panels the suites press and mark its targets: the suite of the
        // tips switches them on for itself.
        configuration.set("General/ShowTips", "0");
        for (const auto& [key, value] : options.settings) {
            configuration.set(key, value);
        }
        configuration.save();
    }
    for (const std::string& mod : options.mods) {
        std::filesystem::create_directories(documents.getPath() / "Ferunsoft" / "Brennix" / "Mods" / mod / "Data");
    }
    application = std::make_unique<Application>();
    if (options.steamSDK) {
        application->setSteamSDK(options.steamSDK);
    }
    // The program's own arguments: its name and the suite's, and no environment.
    arguments.insert(arguments.begin(), "Brennix");
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    static char* envp[] = {nullptr};
    testing::internal::CaptureStdout();
    try {
        application->initialize(static_cast<int>(arguments.size()), argv.data(), envp);
    } catch (...) {
        testing::internal::GetCapturedStdout();
        quit();
        throw;
    }
    testing::internal::GetCapturedStdout();
}

GUIGame::~GUIGame() { quit(); }

void GUIGame::quit()
{
    if (application) {
        application->quit();
    }
    application.reset();
    // The log file lies in the documents folder, which goes next.
    ferun::core::logger.setLogFile({});
}

gui::GUI& GUIGame::getGUI() const { return *application->getGUI(); }

world::World& GUIGame::getWorld() const { return *application->getWorld(); }

void GUIGame::draw() const
{
    ferun::video::Video& video = *application->getVideo();
    getGUI().rearrange();
    video.getFontManager().buildAll(1);
    getGUI().render();
    video.getRenderer().submitFrame();
    video.getRenderer().waitForDeviceToIdle();
}

bool GUIGame::frameUntil(const std::function<bool()>& done, double limitSeconds) const
{
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(limitSeconds)) {
            return false;
        }
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool GUIGame::reachMenu(double limitSeconds) const
{
    return frameUntil([this] { return getGUI().areScreensCreated() && getGUI().getMenuScreen()->isVisible(); },
                      limitSeconds);
}

void GUIGame::useSmallGame() const
{
    ferun::core::Configuration& configuration = application->getCore()->getConfiguration();
    for (const auto& [key, value] : smallGame()) {
        configuration.set(key, value);
    }
}

bool GUIGame::hasReached(Until until) const
{
    const gui::world::WorldScreen& worldScreen = *getGUI().getWorldScreen();
    return worldScreen.isVisible() && (until != Until::interactive || worldScreen.isInteractive()) &&
           !getGUI().getLoadScreen()->isVisible() && worldScreen.getWorldHUD()->isShown();
}

void GUIGame::dispatchMouse(std::int32_t type, const ferun::core::Vector& at, std::int32_t button) const
{
    ferun::input::Input& input = *application->getInput();
    ferun::input::Event event;
    event.type = type;
    event.position = at;
    event.button = button;
    input.getEventQueue().push(event);
    while (input.getEventQueue().next()) {
        getGUI().processInput();
    }
}

ferun::core::Vector GUIGame::centreOf(const ferun::gui::Component& component) const
{
    const ferun::core::Box box = component.getBox();
    const auto scale = static_cast<float>(getGUI().getScale());
    return ferun::core::Vector((box.getMin().x + box.getMax().x) * 0.5f * scale,
                               (box.getMin().y + box.getMax().y) * 0.5f * scale, 0, 1);
}

std::vector<std::uint8_t> GUIGame::drawFrame() const
{
    draw();
    ferun::video::Texture& picture = application->getVideo()->getTextureManager().get("Display", false);
    picture.setPixelsFromImage();
    // The picture keeps no copy: one would be its contents when a new window size builds it
    // again.
    std::vector<std::uint8_t> pixels;
    pixels.swap(picture.getPixels());
    return pixels;
}

bool GUIGame::startNewGame(Until until) const
{
    ferun::core::Random::seed(7);
    getGUI().getMenuScreen()->startNewGame();
    return frameUntil([&] { return hasReached(until); }, 600);
}

} // namespace brennix::test
