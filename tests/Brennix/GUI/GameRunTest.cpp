// The real game program on a virtual display, played with keys the X server fakes for it: the X11
// headers' macros (None, Bool, Status) stay in this file, which is built on its own.
#include "Support/ChildProgram.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"
#include "Support/VirtualDisplay.h"
#include "Ferun/Core/Configuration.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using ferun::test::ChildProgram;
using ferun::test::TempDirectory;
using ferun::test::TempDocuments;

namespace {

std::filesystem::path logPath(const std::filesystem::path& documents)
{
    return documents / "Ferunsoft" / "Brennix" / "Logs" / "Brennix.log";
}

// Keys pressed through the X server's test extension, as a player's keyboard would press them.
class FakeKeyboard {
public:
    explicit FakeKeyboard(const std::string& displayName)
    {
        display = XOpenDisplay(displayName.c_str());
        library = dlopen("libXtst.so.6", RTLD_NOW);
        if (library != nullptr) {
            fakeKey = reinterpret_cast<FakeKey>(dlsym(library, "XTestFakeKeyEvent"));
            fakeMotion = reinterpret_cast<FakeMotion>(dlsym(library, "XTestFakeMotionEvent"));
            fakeButton = reinterpret_cast<FakeButton>(dlsym(library, "XTestFakeButtonEvent"));
        }
    }
    ~FakeKeyboard()
    {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
        if (library != nullptr) {
            dlclose(library);
        }
    }

    bool isReady() const
    {
        return display != nullptr && fakeKey != nullptr && fakeMotion != nullptr && fakeButton != nullptr;
    }

    // The top left corner of the shown top-level window of that size; false while there is none.
    bool findWindow(int width, int height, int& x, int& y) const
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
            return false;
        }
        bool found = false;
        for (unsigned int index = 0; index < count && !found; ++index) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[index], &attributes) != 0 &&
                attributes.map_state == IsViewable && attributes.width == width && attributes.height == height) {
                x = attributes.x;
                y = attributes.y;
                found = true;
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }

    // The left button pressed and released over a point of the screen.
    void click(int x, int y)
    {
        fakeMotion(display, -1, x, y, 0);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        fakeButton(display, 1, True, 0);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fakeButton(display, 1, False, 0);
        XFlush(display);
    }

    // The pointer goes over the window first: without a window manager the focus follows it.
    void press(KeySym key, KeySym modifier = 0)
    {
        fakeMotion(display, -1, hoverX, hoverY, 0);
        const unsigned int code = XKeysymToKeycode(display, key);
        const unsigned int modifierCode = modifier != 0 ? XKeysymToKeycode(display, modifier) : 0;
        if (modifierCode != 0) {
            fakeKey(display, modifierCode, True, 0);
        }
        fakeKey(display, code, True, 0);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fakeKey(display, code, False, 0);
        if (modifierCode != 0) {
            fakeKey(display, modifierCode, False, 0);
        }
        XFlush(display);
    }

private:
    using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);
    using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
    using FakeButton = int (*)(Display*, unsigned int, int, unsigned long);
    Display* display = nullptr;
    void* library = nullptr;
    FakeKey fakeKey = nullptr;
    FakeMotion fakeMotion = nullptr;
    FakeButton fakeButton = nullptr;

public:
    // Where the pointer rests while keys are pressed.
    int hoverX = 100;
    int hoverY = 100;
};

bool logHas(const std::filesystem::path& log, const std::string& line)
{
    const std::vector<std::string> lines = ferun::test::readLogLines(log);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Presses the key every one and a half seconds until the line is in the log.
bool pressUntil(FakeKeyboard& keyboard, KeySym key, KeySym modifier, const std::filesystem::path& log,
                const std::string& line, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        keyboard.press(key, modifier);
        for (int wait = 0; wait < 15; ++wait) {
            if (logHas(log, line)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    return false;
}

// The log's last lines but the frame timings, for a failure's message.
std::string tail(const std::filesystem::path& log)
{
    std::vector<std::string> lines = ferun::test::readLogLines(log);
    std::erase_if(lines, [](const std::string& line) { return line.find("submitFrame") != std::string::npos; });
    std::string text;
    for (std::size_t index = lines.size() > 30 ? lines.size() - 30 : 0; index < lines.size(); ++index) {
        text += lines[index] + "\n";
    }
    return text;
}

} // namespace

// Where the menu's controls lie in a window of 800 x 600 (the menu blueprints' layout).
struct Point {
    int x;
    int y;
};
constexpr Point newGameEntry{400, 192};
constexpr Point lobbyFactionImage{36, 93};
constexpr Point lobbyBackButton{323, 535};
constexpr Point lobbyStartButton{429, 535};
constexpr Point betaFactionEntry{220, 180};
constexpr Point factionOKButton{362, 462};

// The program's newest screen shot, once one is written.
std::filesystem::path waitForScreenShot(const std::filesystem::path& folder)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.is_regular_file() && entry.file_size() > 0) {
                return entry.path();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return {};
}

TEST(GameRun, ANewGameFromTheMenuThroughTheLobbyIsPlayedToTheNextTurnAndTheProgramQuitsCleanly)
{
    ferun::test::VirtualDisplay display;
    TempDocuments documents;
    TempDirectory output;
    const std::filesystem::path configurationFolder = documents.getPath() / "Ferunsoft" / "Brennix" / "Configuration";
    {
        ferun::core::Configuration configuration(nullptr, "configuration");
        configuration.setDirectory(configurationFolder);
        configuration.setFileName("Brennix.xml");
        configuration.set("Video/WindowedResolution", "800x600");
        configuration.set("Video/DisplayMode", "1");
        configuration.set("World/Size", "0");
        configuration.set("World/Players", "Porvin Blue,2,Alpha,0,Evil Vrox Scarlet,2,Beta,0");
        configuration.save();
    }
    FakeKeyboard keyboard(display.getName());
    ASSERT_TRUE(keyboard.isReady());
    const std::filesystem::path log = logPath(documents.getPath());
    ChildProgram game(ferun::test::getRuntimeDirectory() / "Brennix", {},
                      {{"XDG_DOCUMENTS_DIR", documents.getPath().string()}}, output.getPath());
    ASSERT_TRUE(ferun::test::waitForText(log, "Complete.")) << tail(log) << game.getErrors();
    // The window stands where the X server put it; the menu shows once its clip has a frame.
    Point window{0, 0};
    const auto shownBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!keyboard.findWindow(800, 600, window.x, window.y) && std::chrono::steady_clock::now() < shownBy) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    keyboard.hoverX = window.x + 400;
    keyboard.hoverY = window.y + 300;
    std::this_thread::sleep_for(std::chrono::seconds(6));
    // The menu's fades take a quarter second, but a frame of a sanitized build on a busy machine
    // can take a second: each click waits well past the page it opens.
    const auto clickAndWait = [&keyboard, &window](Point point) {
        keyboard.click(window.x + point.x, window.y + point.y);
        std::this_thread::sleep_for(std::chrono::seconds(4));
    };
    // Into the lobby and back to the menu, which stores the lobby's settings.
    clickAndWait(newGameEntry);
    clickAndWait(lobbyBackButton);
    // Again, this time choosing the faction on its own screen, then starting.
    clickAndWait(newGameEntry);
    clickAndWait(lobbyFactionImage);
    clickAndWait(betaFactionEntry);
    clickAndWait(factionOKButton);
    keyboard.click(window.x + lobbyStartButton.x, window.y + lobbyStartButton.y);
    ASSERT_TRUE(ferun::test::waitForText(log, "World created.")) << tail(log) << game.getErrors();
    // The intro of the chosen faction plays first; Space then does what the end-turn button
    // names, until the turn ends, the computer players take theirs and ours begins.
    // The world screen's picture, kept in the build folder as the given name: what the player
    // sees, also when the turn does not end.
    const auto keepScreenShot = [&](const std::string& name) {
        const std::filesystem::path folder = documents.getPath() / "Ferunsoft" / "Brennix" / "ScreenShots";
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        // A busy frame may miss one press: the keys are pressed again until the picture is written.
        std::filesystem::path shot;
        for (int attempt = 0; attempt < 6 && shot.empty(); ++attempt) {
            keyboard.press(XK_p, XK_Control_L);
            shot = waitForScreenShot(folder);
        }
        if (!shot.empty()) {
            std::filesystem::copy_file(shot, ferun::test::getRuntimeDirectory().parent_path().parent_path() / (name + shot.extension().string()),
                                       std::filesystem::copy_options::overwrite_existing, error);
        }
        return !shot.empty() && !error;
    };
    // A sanitized build among a full machine's tests draws a frame a second or slower, and the
    // computer players' passes wait on frames: the bounds are generous.
    if (!pressUntil(keyboard, XK_space, 0, log, "Turn 1.0 ended.", std::chrono::seconds(300))) {
        keepScreenShot("GameRunTurnNotEnded");
        FAIL() << "Space did not end turn 1 (picture: GameRunTurnNotEnded in the build folder)\n" << tail(log)
               << game.getErrors();
    }
    ASSERT_TRUE(ferun::test::waitForText(log, "Turn 2.0 started.", std::chrono::seconds(300))) << tail(log)
                                                                                              << game.getErrors();
    EXPECT_TRUE(keepScreenShot("GameRunWorldScreen")) << tail(log) << game.getErrors();
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(), 0) << tail(log) << game.getErrors();
    const std::vector<std::string> lines = ferun::test::readLogLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Quit.");
    // The lobby stored the seats as they were started: the faction chosen on its screen.
    ferun::core::Configuration stored(nullptr, "configuration");
    stored.setDirectory(configurationFolder);
    stored.setFileName("Brennix.xml");
    stored.load();
    ASSERT_NE(stored.find("World/Players"), nullptr);
    EXPECT_EQ(*stored.find("World/Players"), "Porvin Blue,2,Beta,0,Evil Vrox Scarlet,2,Beta,0");
}
