#pragma once

#include "Support/TempDirectory.h"
#include "Support/VirtualDisplay.h"

#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ferun::distribution::steam {
class SDK;
}

namespace ferun::gui {
class Component;
}

namespace brennix {
class Application;
namespace gui {
class GUI;
}
namespace world {
class World;
}
} // namespace brennix

namespace brennix::test {

// The whole game started in the test's process as the program starts it: on a virtual display
// (the software Vulkan driver under Xvfb), in a window of 800 x 600 that keeps the driver's frames
// short, with a documents folder of its own. The suites that share one started game drive its
// frames by hand; it ends with the object, before its folder and its display.
class GUIGame {
public:
    using Settings = std::vector<std::pair<std::string, std::string>>;

    struct Options {
        // Written to the configuration file before the start, beside the window's settings.
        Settings settings = {};
        // Folders made in the user's mods folder before the start, each with an empty data folder:
        // installed mods that change nothing of the game.
        std::vector<std::string> mods = {};
        // One frame of the main loop as the suite runs it; without one, the GUI's step of a
        // thirtieth of a second, without drawing.
        std::function<void()> frame = {};
        // The program's arguments after its name.
        std::vector<std::string> arguments = {};
        // The store platform's library the game starts on; none keeps the absent one.
        std::shared_ptr<ferun::distribution::steam::SDK> steamSDK = {};
        // The virtual screen, which holds the largest window the suite makes.
        int screenWidth = 1280;
        int screenHeight = 1024;
    };

    // The smallest map with two players, which generates quickly.
    static const Settings& smallGame();

    // Throws what the game's start throws, the game already quit.
    explicit GUIGame(Options options);
    GUIGame(const GUIGame&) = delete;
    GUIGame& operator=(const GUIGame&) = delete;
    ~GUIGame();

    Application& getApplication() const { return *application; }
    gui::GUI& getGUI() const;
    world::World& getWorld() const;
    const ferun::test::VirtualDisplay& getDisplay() const { return display; }
    const std::filesystem::path& getDocuments() const { return documents.getPath(); }

    // One whole frame drawn as the main loop draws it, into the display's picture, the device idle
    // after it.
    void draw() const;
    // Frames, each followed by a short sleep, until done holds; false once the seconds have passed.
    bool frameUntil(const std::function<bool()>& done, double limitSeconds) const;
    // Loading, then the screens, then the menu in place of the load screen.
    bool reachMenu(double limitSeconds) const;
    // The small game in the running configuration, for the next new game.
    void useSmallGame() const;
    // Where the start of a new game has arrived.
    enum class Until {
        // The load screen has gone and the HUD has faded in over the map.
        hudShown,
        // That, and the world screen takes input: the map as a player first sees it.
        interactive,
    };

    // Whether the world screen has come so far: the same for a new game and a joined one.
    bool hasReached(Until until) const;

    // A mouse event dispatched as a frame's input step dispatches it; positions in pixels.
    void dispatchMouse(std::int32_t type, const ferun::core::Vector& at, std::int32_t button = -1) const;
    // The middle of the component, in pixels.
    ferun::core::Vector centreOf(const ferun::gui::Component& component) const;
    // One whole frame drawn as the main loop draws it, the picture read back (RGBA, rows from the
    // top, as wide as the window).
    std::vector<std::uint8_t> drawFrame() const;

    // From the menu to the world screen of a new game, framed until it has come so far. The lobby
    // draws the world's seed from this thread's engine, which is seeded first: one map every run.
    bool startNewGame(Until until) const;

private:
    void quit();

    ferun::test::VirtualDisplay display;
    ferun::test::TempDocuments documents;
    std::function<void()> frame;
    // The command line's texts, which live as long as the program.
    std::vector<std::string> arguments;
    std::vector<char*> argv;
    std::unique_ptr<Application> application;
};

} // namespace brennix::test
