// The real game program on a virtual display, played with keys and clicks the X server fakes for
// it: the X11 headers' macros (None, Bool, Status) stay in this file, which is built on its own.
// The program runs with its play report ("--playReport"), whose log lines say which screen shows,
// the world's checksum at each rest, where the player's units and cities can be clicked, and what
// the selected city's panel offers to produce and works on.
#include "Support/ChildProgram.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"
#include "Support/VirtualDisplay.h"
#include "Ferun/Core/Configuration.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using ferun::test::ChildProgram;
using ferun::test::TempDirectory;
using ferun::test::TempDocuments;

namespace {

using Clock = std::chrono::steady_clock;
using Settings = std::vector<std::pair<std::string, std::string>>;

// Keys and buttons pressed through the X server's test extension, as a player's would be.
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
    FakeKeyboard(const FakeKeyboard&) = delete;
    FakeKeyboard& operator=(const FakeKeyboard&) = delete;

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

    void moveTo(int x, int y)
    {
        fakeMotion(display, -1, x, y, 0);
        XFlush(display);
    }

    // A button (1 left, 3 right) pressed and released where the pointer is.
    void pressButton(unsigned int button)
    {
        fakeButton(display, button, True, 0);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fakeButton(display, button, False, 0);
        XFlush(display);
    }

    // A button pressed and released over a point of the screen.
    void click(int x, int y, unsigned int button = 1)
    {
        moveTo(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        pressButton(button);
    }

    // The pointer goes over the window first: without a window manager the focus follows it.
    void press(KeySym key, std::initializer_list<KeySym> modifiers = {})
    {
        fakeMotion(display, -1, hoverX, hoverY, 0);
        const unsigned int code = XKeysymToKeycode(display, key);
        for (const KeySym modifier : modifiers) {
            fakeKey(display, XKeysymToKeycode(display, modifier), True, 0);
        }
        fakeKey(display, code, True, 0);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fakeKey(display, code, False, 0);
        for (const KeySym modifier : modifiers) {
            fakeKey(display, XKeysymToKeycode(display, modifier), False, 0);
        }
        XFlush(display);
    }

    // Lower-case letters and digits, one key each.
    void type(const std::string& text)
    {
        for (const char character : text) {
            press(static_cast<KeySym>(character));
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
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

// A point of the game's window, in its pixels.
struct Point {
    int x;
    int y;

    bool operator==(const Point&) const = default;
};

// The game's windows are 640 x 480 at a GUI scale of 0.8: the layout of a window of 800 x 600 in
// the GUI's units, with two thirds of the pixels for the software driver to draw each frame.
constexpr int windowWidth = 640;
constexpr int windowHeight = 480;
const std::string windowSize = "640x480";
const std::string guiScale = "0.8";

// The pixel of the window where a point of the 800 x 600 layout lies.
constexpr Point inWindow(int x, int y)
{
    return {(x * windowWidth + 400) / 800, (y * windowHeight + 300) / 600};
}

// The build folder, where the runs keep their pictures and logs.
std::filesystem::path artefactFolder(const std::string& run)
{
    const std::filesystem::path folder = ferun::test::getRuntimeDirectory().parent_path().parent_path() / run;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

// One game program on a display of its own, with its own documents folder and log. A sanitized
// build among a full machine's tests draws a frame a second or slower: every wait has a bound,
// and the bounds are generous.
class ScriptedGame {
public:
    ScriptedGame(std::string name, const Settings& settings, const std::vector<std::string>& arguments)
        : name(std::move(name)), keyboard(display.getName())
    {
        const std::filesystem::path configurationFolder = getUserData() / "Configuration";
        ferun::core::Configuration configuration(nullptr, "configuration");
        configuration.setDirectory(configurationFolder);
        configuration.setFileName("Brennix.xml");
        configuration.set("Video/WindowedResolution", windowSize);
        configuration.set("Video/GUIScale", guiScale);
        configuration.set("Video/DisplayMode", "1");
        configuration.set("Video/ValidationLayers", "1");
        // The runs check play, not pictures (the scene's tests check those): frames without the
        // screen-wide effects and shadows cost the software driver less, and moves shown at full
        // speed take fewer of them.
        for (const char* effect :
             {"Video/DepthOfField", "Video/FXAA", "Video/DepthFog", "Video/CloudShadows", "Video/ShadowQuality"}) {
            configuration.set(effect, "0");
        }
        configuration.set("General/AnimationSpeed", "1");
        // Five frames a second see every click and key through, and leave the processor to the
        // computer players, the world's workers and the tests beside the run.
        for (const char* cap : {"Video/MaxFocusedTickrate", "Video/MaxUnfocusedTickrate"}) {
            configuration.set(cap, "5");
        }
        for (const auto& [key, value] : settings) {
            configuration.set(key, value);
        }
        configuration.save();
        start(arguments);
    }

    // Kills the program without a word, as a crash or a power cut ends it, and starts it again
    // with the arguments on the same screen and user data. The killed run's log is kept beside
    // the new one.
    void restart(const std::vector<std::string>& arguments)
    {
        program->signal(SIGKILL);
        program->wait(std::chrono::seconds(60));
        std::error_code error;
        std::filesystem::copy_file(getLog(), getKilledLog(), std::filesystem::copy_options::overwrite_existing, error);
        std::filesystem::remove(getLog(), error);
        killedErrors = program->getErrors();
        exitCode = -1;
        start(arguments);
    }

    const std::string& getName() const { return name; }
    std::filesystem::path getUserData() const { return documents.getPath() / "Ferunsoft" / "Brennix"; }
    std::filesystem::path getLog() const { return getUserData() / "Logs" / "Brennix.log"; }
    std::filesystem::path getKilledLog() const { return getUserData() / "Logs" / "Killed.log"; }
    ChildProgram& getProgram() { return *program; }
    FakeKeyboard& getKeyboard() { return keyboard; }

    // The log's lines without their time stamps.
    std::vector<std::string> lines() const { return ferun::test::readLogLines(getLog()); }
    std::size_t lineCount() const { return lines().size(); }

    // The first line from the index on that matches the pattern, with its groups.
    std::optional<std::smatch> find(const std::regex& pattern, std::size_t from, std::vector<std::string>& read) const
    {
        read = lines();
        for (std::size_t index = from; index < read.size(); ++index) {
            std::smatch match;
            if (std::regex_match(read[index], match, pattern)) {
                return match;
            }
        }
        return std::nullopt;
    }

    // The index of the first line from the index on that matches the pattern; the line count
    // when none does.
    std::size_t indexOf(const std::string& pattern, std::size_t from) const
    {
        const std::regex expression(pattern);
        const std::vector<std::string> read = lines();
        for (std::size_t index = from; index < read.size(); ++index) {
            if (std::regex_match(read[index], expression)) {
                return index;
            }
        }
        return read.size();
    }

    // The groups of the first line from the index on that matches the pattern; empty when none
    // came within the time or the program ended first.
    std::vector<std::string> waitFor(const std::string& pattern, std::size_t from, std::chrono::seconds limit)
    {
        const std::regex expression(pattern);
        const Clock::time_point end = Clock::now() + limit;
        while (true) {
            std::vector<std::string> read;
            if (const std::optional<std::smatch> match = find(expression, from, read)) {
                std::vector<std::string> groups;
                for (std::size_t index = 0; index < match->size(); ++index) {
                    groups.push_back((*match)[index].str());
                }
                return groups;
            }
            if (Clock::now() > end || ended()) {
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // The window once it shows, with the pointer resting in it.
    bool findWindow()
    {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(60);
        while (!keyboard.findWindow(windowWidth, windowHeight, window.x, window.y)) {
            if (Clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        // In the top right corner: over the map the pointer would raise the hovered tile's hint,
        // which hides what lies under it from the clicks.
        const Point corner = inWindow(790, 8);
        keyboard.hoverX = window.x + corner.x;
        keyboard.hoverY = window.y + corner.y;
        return true;
    }

    void click(Point point) { keyboard.click(window.x + point.x, window.y + point.y); }
    void rightClick(Point point) { keyboard.click(window.x + point.x, window.y + point.y, 3); }

    // Presses the key every two seconds until a line matches; the groups of that line.
    std::vector<std::string> pressUntil(KeySym key, std::initializer_list<KeySym> modifiers, const std::string& pattern,
                                        std::size_t from, std::chrono::seconds limit)
    {
        const Clock::time_point end = Clock::now() + limit;
        while (Clock::now() < end && !ended()) {
            keyboard.press(key, modifiers);
            std::vector<std::string> groups = waitFor(pattern, from, std::chrono::seconds(2));
            if (!groups.empty()) {
                return groups;
            }
        }
        return {};
    }

    // Clicks the point every few seconds until a line matches (a frame may miss a click); a click
    // whose effect the game logs only after an update pass of the world waits longer.
    std::vector<std::string> clickUntil(Point point, const std::string& pattern, std::size_t from,
                                        std::chrono::seconds limit,
                                        std::chrono::seconds each = std::chrono::seconds(4))
    {
        const Clock::time_point end = Clock::now() + limit;
        while (Clock::now() < end && !ended()) {
            click(point);
            std::vector<std::string> groups = waitFor(pattern, from, each);
            if (!groups.empty()) {
                return groups;
            }
        }
        return {};
    }

    // The text typed into a box in place of what it holds.
    void typeInto(Point box, const std::string& text)
    {
        click(box);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        for (int key = 0; key < 12; ++key) {
            keyboard.press(XK_End);
            keyboard.press(XK_BackSpace);
        }
        keyboard.type(text);
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }

    // Control+Space until the player's turn is over, pressed again only when a press did not
    // come through within a few seconds (a second press on a joined machine takes it back).
    bool endTurn(std::chrono::seconds limit)
    {
        const Clock::time_point end = Clock::now() + limit;
        while (Clock::now() < end && !ended()) {
            const std::size_t since = lineCount();
            keyboard.press(XK_space, {XK_Control_L});
            if (!waitFor("Own turn ended\\.", since, std::chrono::seconds(8)).empty()) {
                return true;
            }
        }
        return false;
    }

    // A click on the map over the tile, once the game has seen the pointer over it (its hovered
    // tile is the one the click goes to), until a line matches; the groups of that line.
    std::vector<std::string> clickTileUntil(Point point, const std::string& tile, unsigned int button,
                                            const std::string& pattern, std::chrono::seconds limit)
    {
        const std::size_t from = lineCount();
        const Clock::time_point end = Clock::now() + limit;
        while (Clock::now() < end && !ended()) {
            const std::size_t moved = lineCount();
            // Off the tile first, so that coming back to it is seen again.
            keyboard.moveTo(window.x + point.x + 60, window.y + point.y + 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            keyboard.moveTo(window.x + point.x, window.y + point.y);
            waitFor("Hovering tile " + tile + "\\.", moved, std::chrono::seconds(10));
            keyboard.pressButton(button);
            std::vector<std::string> groups = waitFor(pattern, from, std::chrono::seconds(5));
            if (!groups.empty()) {
                return groups;
            }
        }
        return {};
    }

    // The window's picture (a PNG file: Control+Alt+P) kept as the file name in the folder; false
    // without one.
    bool keepScreenShot(const std::filesystem::path& target)
    {
        const std::filesystem::path folder = getUserData() / "ScreenShots";
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        for (int attempt = 0; attempt < 4 && !ended(); ++attempt) {
            keyboard.press(XK_p, {XK_Control_L, XK_Alt_L});
            // Written once its size stays the same between two looks.
            std::uintmax_t lastSize = 0;
            const Clock::time_point end = Clock::now() + std::chrono::seconds(8);
            while (Clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
                    const std::uintmax_t size = entry.is_regular_file() ? entry.file_size(error) : 0;
                    if (size > 0 && size == lastSize) {
                        std::filesystem::copy_file(entry.path(), target.string() + entry.path().extension().string(),
                                                   std::filesystem::copy_options::overwrite_existing, error);
                        return !error;
                    }
                    lastSize = size;
                }
            }
        }
        return false;
    }

    // The log and the error output, kept beside the pictures (a killed run's too).
    void keepLog(const std::filesystem::path& folder) const
    {
        std::error_code error;
        std::filesystem::copy_file(getLog(), folder / (name + ".log"), std::filesystem::copy_options::overwrite_existing,
                                   error);
        std::ofstream(folder / (name + ".stderr.txt")) << program->getErrors();
        if (std::filesystem::exists(getKilledLog())) {
            std::filesystem::copy_file(getKilledLog(), folder / (name + "-killed.log"),
                                       std::filesystem::copy_options::overwrite_existing, error);
            std::ofstream(folder / (name + "-killed.stderr.txt")) << killedErrors;
        }
    }

    // The last "Selected ..." line, empty before the first.
    std::string lastSelection() const
    {
        const std::vector<std::string> all = lines();
        const auto found = std::find_if(all.rbegin(), all.rend(),
                                        [](const std::string& line) { return line.rfind("Selected ", 0) == 0; });
        return found != all.rend() ? *found : std::string();
    }

    // The log's last lines, for a failure's message.
    std::string tail() const
    {
        const std::vector<std::string> all = lines();
        std::string text;
        for (std::size_t index = all.size() > 40 ? all.size() - 40 : 0; index < all.size(); ++index) {
            text += all[index] + "\n";
        }
        return text;
    }

    bool ended()
    {
        if (exitCode == -1) {
            exitCode = program->wait(std::chrono::seconds(0));
        }
        return exitCode != -1;
    }
    // The exit code once the program has ended; -1 when it does not within the time.
    int end(std::chrono::seconds limit)
    {
        if (exitCode == -1) {
            exitCode = program->wait(limit);
        }
        return exitCode;
    }

private:
    void start(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> all{"--playReport"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        program = std::make_unique<ChildProgram>(
            ferun::test::getRuntimeDirectory() / "Brennix", all,
            // Sound goes to OpenAL Soft's null output.
            std::map<std::string, std::string>{{"XDG_DOCUMENTS_DIR", documents.getPath().string()},
                                               {"DISPLAY", display.getName()},
                                               {"ALSOFT_CONF", "/dev/null"},
                                               {"ALSOFT_DRIVERS", "null"},
                                               {"ALSOFT_LOGLEVEL", "0"}},
            output.getPath());
    }

    std::string name;
    std::string killedErrors;
    ferun::test::VirtualDisplay display{windowWidth, windowHeight};
    TempDocuments documents;
    TempDirectory output;
    FakeKeyboard keyboard;
    std::unique_ptr<ChildProgram> program;
    Point window{0, 0};
    int exitCode = -1;
};

// The steps of a run, each timed and pictured: its screenshot is kept in the run's folder in the
// build folder as "<number>-<step>"; a failed step keeps "<number>-<step>-failed" and the logs,
// and its failure names the step.
class Steps {
public:
    Steps(std::string run, std::vector<ScriptedGame*> games) : run(std::move(run)), games(std::move(games)) {}

    // The body returns what went wrong, empty when the step reached its screen.
    bool step(const std::string& name, const std::function<std::string()>& body)
    {
        const Clock::time_point start = Clock::now();
        const std::string failure = body();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        times.emplace_back(name, seconds);
        ++number;
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%02d-", number);
        const std::filesystem::path folder = artefactFolder(run);
        for (ScriptedGame* game : games) {
            const std::string picture = std::string(prefix) + (games.size() > 1 ? game->getName() + "-" : "") + name +
                                        (failure.empty() ? "" : "-failed");
            game->keepScreenShot(folder / picture);
        }
        std::cout << "[ step     ] " << name << ": " << seconds << " s" << (failure.empty() ? "" : " (failed)")
                  << std::endl;
        if (failure.empty()) {
            return true;
        }
        std::string message = "Step \"" + name + "\" failed: " + failure + " (pictures and logs in " + folder.string() + ")\n";
        for (ScriptedGame* game : games) {
            game->keepLog(folder);
            message += "--- " + game->getName() + "'s log:\n" + game->tail() + game->getProgram().getErrors();
        }
        ADD_FAILURE() << message;
        return false;
    }

    // Every step's time and the whole run's, for the test's output.
    void report() const
    {
        double total = 0;
        for (const auto& [name, seconds] : times) {
            total += seconds;
        }
        std::cout << "[ steps    ] " << times.size() << " steps in " << total << " s" << std::endl;
    }

    const std::string& getRun() const { return run; }

private:
    std::string run;
    std::vector<ScriptedGame*> games;
    std::vector<std::pair<std::string, double>> times;
    int number = 0;
};

// The kinds of warning the game gives today whatever the player does, each with its reason:
// every other warning fails the run (the validation layer's reports are warnings too). Add a kind
// only with its reason.
struct ExpectedWarning {
    const char* pattern;
    const char* reason;
};
const ExpectedWarning expectedWarnings[] = {
    {R"re("[^"]+" does not exist\. Using fallback "[^"]+"\.)re", "icons and pictures not drawn yet take the fallback"},
    {R"re("[^"]+" not found\.)re", "the same names listed again as their manager closes, and music not recorded yet"},
    {R"re(Music "[^"]+" not found\.)re", "music not recorded yet"},
    {R"re(The render queue "[^"]+" has no pipeline "[^"]+"\.)re", "the map's water, features and vegetation are not drawn yet"},
    {R"re(The end of turn \d+\.\d+ has waited 30 s of frames on busy actors: .*)re",
     "a unit's walk ends with its visual steps, each at least one frame: when a loaded machine takes seconds a frame, "
     "a walk holds the turn's end for more than 30 s of frames; every step still checks that the turn ends"},
    {R"re(The GPU has not finished its work after \d+ s; still waiting\.)re",
     "the software device of a loaded test machine can take more than ten seconds over one frame; the run still "
     "needs every frame to finish"},
};

// The warnings of the game's log that no step expects, one line per text.
std::string unexpectedWarnings(ScriptedGame& game)
{
    static const std::string marker = ": Warning: ";
    std::vector<std::regex> expected;
    for (const ExpectedWarning& warning : expectedWarnings) {
        expected.emplace_back(warning.pattern);
    }
    std::map<std::string, int> found;
    for (const std::string& line : game.lines()) {
        const std::size_t at = line.find(marker);
        if (at == std::string::npos) {
            continue;
        }
        const std::string text = line.substr(at + marker.size());
        if (std::none_of(expected.begin(), expected.end(),
                         [&](const std::regex& pattern) { return std::regex_match(text, pattern); })) {
            ++found[text];
        }
    }
    std::string report;
    for (const auto& [text, count] : found) {
        report += text + (count > 1 ? " (" + std::to_string(count) + " times)" : "") + "\n";
    }
    return report;
}

std::string sanitizerReports(ScriptedGame& game)
{
    const std::string errors = game.getProgram().getErrors();
    for (const char* marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"}) {
        if (errors.find(marker) != std::string::npos) {
            return errors;
        }
    }
    return {};
}

// Where the menu's controls lie (the blueprints' layout of a window of 800 x 600).
constexpr Point newGameEntry = inWindow(400, 192);
constexpr Point lobbyFactionImage = inWindow(20, 108);
constexpr Point lobbyBackButton = inWindow(323, 520);
// A network game's lobby holds its chat on a page of its own and stands where a single player's does.
constexpr Point lobbyStartButton = inWindow(429, 520);
constexpr Point betaFactionEntry = inWindow(220, 180);
constexpr Point factionOKButton = inWindow(362, 462);
constexpr Point lobbySeedBox = inWindow(228, 453);
// A network game's lobby shows the game's visibility above the seed.
constexpr Point networkLobbySeedBox = inWindow(228, 483);
constexpr Point topBarMenuButton = inWindow(22, 13);
constexpr Point menuSaveEntry = inWindow(329, 219);
constexpr Point menuMainMenuEntry = inWindow(329, 347);
constexpr Point menuQuitEntry = inWindow(301, 379);
constexpr Point mainMenuLoadEntry = inWindow(330, 256);
constexpr Point newSaveButton = inWindow(552, 496);
// The new save's panel over the middle of the save screen.
constexpr Point saveNameBox = inWindow(400, 297);
constexpr Point saveButton = inWindow(450, 330);
constexpr Point firstSaveRow = inWindow(490, 131);
constexpr Point loadButton = inWindow(500, 496);

// A map of the smallest size whose start shows two units with somewhere to go and a city.
const std::string worldSeed = "4711";

constexpr auto screenBound = std::chrono::seconds(60);
// A turn's end waits on the computer players, whose passes wait on frames.
constexpr auto turnBound = std::chrono::seconds(300);

const std::string checksumLine = R"(World checksum at turn (\d+)\.(\d+): (\d+))";
// Where the player's units and cities could be clicked when the world last came to rest: the
// lines after the last checksum line.
struct Positions {
    struct Place {
        std::string id;
        std::string tile;
        Point at{0, 0};
        std::string targetTile;
        Point target{0, 0};
    };
    // What the selected city's buildings panel offers on a button, and what a group works on.
    struct Production {
        std::string group;
        std::string action;
        Point at{0, 0};
        // The turns the order still needs, 0 when its row does not say.
        int turns = 0;

        bool operator==(const Production&) const = default;
    };
    std::vector<Place> units;
    std::vector<Place> cities;
    std::vector<Production> offers;
    std::vector<Production> underWay;
    // The OK button of a report of the turn's news over the map, when one shows.
    std::optional<Point> reportOK;

    static Positions read(const std::vector<std::string>& lines)
    {
        static const std::regex rest(R"(World checksum at turn \d+\.\d+: \d+)");
        static const std::regex unit(R"(Unit (\d+) on tile (\d+) at (\d+),(\d+) moves to tile (\d+) at (\d+),(\d+)\.)");
        static const std::regex city(R"(City (\d+) on tile (\d+) at (\d+),(\d+)\.)");
        static const std::regex report(R"(Report shown, its OK at (\d+),(\d+)\.)");
        static const std::regex offer(R"(Building group (\d+) offers (\S+) at (\d+),(\d+)\.)");
        static const std::regex work(R"(Building group (\d+) works on ([^,]+?)(?:, turns to go: (\d+))?\.)");
        std::size_t last = lines.size();
        for (std::size_t index = lines.size(); index-- > 0;) {
            if (std::regex_match(lines[index], rest)) {
                last = index;
                break;
            }
        }
        Positions positions;
        for (std::size_t index = last; index < lines.size(); ++index) {
            std::smatch match;
            if (std::regex_match(lines[index], match, unit)) {
                positions.units.push_back({match[1], match[2], {std::stoi(match[3]), std::stoi(match[4])}, match[5],
                                           {std::stoi(match[6]), std::stoi(match[7])}});
            } else if (std::regex_match(lines[index], match, city)) {
                positions.cities.push_back({match[1], match[2], {std::stoi(match[3]), std::stoi(match[4])}, {}, {}});
            } else if (std::regex_match(lines[index], match, report)) {
                positions.reportOK = Point{std::stoi(match[1]), std::stoi(match[2])};
            } else if (std::regex_match(lines[index], match, offer)) {
                positions.offers.push_back({match[1], match[2], {std::stoi(match[3]), std::stoi(match[4])}, 0});
            } else if (std::regex_match(lines[index], match, work)) {
                positions.underWay.push_back({match[1], match[2], {0, 0}, match[3].matched ? std::stoi(match[3]) : 0});
            }
        }
        return positions;
    }

    const Place* findUnit(const std::string& id) const { return find(units, id); }
    const Place* findCity(const std::string& id) const { return find(cities, id); }

    // What the building group works on, as its row shows it; none when it shows no order.
    const Production* findUnderWay(const std::string& group) const
    {
        const auto found = std::find_if(underWay.begin(), underWay.end(),
                                        [&](const Production& production) { return production.group == group; });
        return found != underWay.end() ? &*found : nullptr;
    }

    bool operator==(const Positions& other) const
    {
        const auto same = [](const std::vector<Place>& left, const std::vector<Place>& right) {
            return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](const Place& a, const Place& b) {
                return a.id == b.id && a.tile == b.tile && a.at == b.at && a.targetTile == b.targetTile &&
                       a.target == b.target;
            });
        };
        return same(units, other.units) && same(cities, other.cities) && offers == other.offers &&
               underWay == other.underWay && reportOK == other.reportOK;
    }

private:
    static const Place* find(const std::vector<Place>& places, const std::string& id)
    {
        const auto found = std::find_if(places.begin(), places.end(), [&](const Place& place) { return place.id == id; });
        return found != places.end() ? &*found : nullptr;
    }
};

// The latest rest's positions once their lines are all written: the report writes a rest line by
// line, and a slow frame of a loaded machine may leave a read between its first line and its last.
template<class Game>
Positions readPositions(const Game& game)
{
    Positions positions = Positions::read(game.lines());
    for (int read = 0; read < 20; ++read) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Positions again = Positions::read(game.lines());
        if (again == positions) {
            break;
        }
        positions = std::move(again);
    }
    return positions;
}

} // namespace

TEST(GameRun, ANewGameFromTheMenuIsPlayedForTurnsSavedLoadedAndQuit)
{
    ScriptedGame game("game", {{"World/Size", "0"}, {"World/Players", "Porvin Blue,2,Alpha,0,Evil Vrox Scarlet,2,Beta,0"}},
                      {});
    ASSERT_TRUE(game.getKeyboard().isReady());
    Steps steps("GameRun", {&game});
    std::size_t from = 0;
    const auto screen = [&](const std::string& name) { return "Shown " + name + "\\."; };
    const auto missing = [&](const std::string& what) { return what + " not in the log"; };

    ASSERT_TRUE(steps.step("menu", [&]() -> std::string {
        if (game.waitFor("Complete\\.", 0, std::chrono::seconds(180)).empty()) {
            return missing("Complete.");
        }
        if (!game.findWindow()) {
            return "no window of " + windowSize;
        }
        // The menu's fades take a quarter second, a frame of a sanitized build up to a second.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return {};
    }));
    // Into the lobby and back to the menu, which stores the lobby's settings; then again, choosing
    // the faction on its own screen.
    ASSERT_TRUE(steps.step("lobby", [&]() -> std::string {
        from = game.lineCount();
        if (game.clickUntil(newGameEntry, screen("lobbyHUD"), from, screenBound).empty()) {
            return missing("the lobby");
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        from = game.lineCount();
        if (game.clickUntil(lobbyBackButton, screen("mainMenuHUD"), from, screenBound).empty()) {
            return missing("the main menu after the lobby's back button");
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        from = game.lineCount();
        if (game.clickUntil(newGameEntry, screen("lobbyHUD"), from, screenBound).empty()) {
            return missing("the lobby again");
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        return {};
    }));
    ASSERT_TRUE(steps.step("faction", [&]() -> std::string {
        from = game.lineCount();
        if (game.clickUntil(lobbyFactionImage, screen("selectFactionHUD"), from, screenBound).empty()) {
            return missing("the faction screen");
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        game.click(betaFactionEntry);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        from = game.lineCount();
        if (game.clickUntil(factionOKButton, screen("lobbyHUD"), from, screenBound).empty()) {
            return missing("the lobby after the faction's OK");
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // One map every run.
        game.typeInto(lobbySeedBox, worldSeed);
        return {};
    }));
    std::string turnChecksum;
    const auto atRest = [&](const std::string& turn, std::size_t since) -> std::string {
        const std::vector<std::string> rest =
            game.waitFor("World checksum at turn " + turn + "\\.0: (\\d+)", since, turnBound);
        if (rest.empty()) {
            return missing("the world at rest in turn " + turn);
        }
        turnChecksum = rest[1];
        return {};
    };
    ASSERT_TRUE(steps.step("world screen", [&]() -> std::string {
        from = game.lineCount();
        game.click(lobbyStartButton);
        if (game.waitFor("World created\\.", from, std::chrono::seconds(180)).empty()) {
            return missing("World created.");
        }
        // Escape skips the faction's intro, should it still play.
        if (game.pressUntil(XK_Escape, {}, screen("worldScreen"), from, std::chrono::seconds(180)).empty()) {
            return missing("the world screen");
        }
        return atRest("1", from);
    }));
    // The positions once the world and the camera rest after what went before (a selection may
    // move the camera): a new rest line, or none within a few seconds.
    // A selection logs a rest of its own, which a loaded machine may take many seconds to reach.
    const auto positionsAfter = [&](std::size_t since, std::chrono::seconds limit = std::chrono::seconds(5)) {
        game.waitFor(checksumLine, since, limit);
        return readPositions(game);
    };
    // The positions of the latest rest once they hold what a step looks for: the city's panels
    // are told only once their show effect is over, a rest or two after the selection.
    const auto positionsWith = [&](std::size_t since, const std::function<bool(const Positions&)>& holds) {
        const Clock::time_point end = Clock::now() + screenBound;
        Positions positions = positionsAfter(since, screenBound);
        while (!holds(positions) && Clock::now() < end && !game.ended()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            positions = readPositions(game);
        }
        return positions;
    };
    // A city is chosen on its banner (the faction starts with one), which shows its panels.
    std::string city;
    std::size_t citySelectedSince = 0;
    ASSERT_TRUE(steps.step("city selected", [&]() -> std::string {
        const Positions positions = positionsAfter(from);
        if (positions.cities.empty()) {
            return "no city of the player on screen";
        }
        const Positions::Place& place = positions.cities.front();
        city = place.id;
        citySelectedSince = game.lineCount();
        if (game.clickUntil(place.at, "Selected city " + city + "\\.", citySelectedSince, screenBound).empty()) {
            return missing("the selection of city " + city);
        }
        return {};
    }));
    // A unit the city's buildings panel offers, chosen on its button: the order begins at once
    // and the group's row shows it with the turns it needs.
    std::string productionGroup;
    std::string production;
    int productionTurns = 0;
    ASSERT_TRUE(steps.step("city production chosen", [&]() -> std::string {
        const auto isUnit = [](const Positions::Production& item) { return item.action.rfind("ProduceUnit/", 0) == 0; };
        const Positions positions = positionsWith(citySelectedSince, [&](const Positions& at) {
            return std::any_of(at.offers.begin(), at.offers.end(), isUnit);
        });
        const auto offer = std::find_if(positions.offers.begin(), positions.offers.end(), isUnit);
        if (offer == positions.offers.end()) {
            return "no unit offered on city " + city + "'s buildings panel";
        }
        productionGroup = offer->group;
        production = offer->action;
        const std::string begun = "Building group " + productionGroup + " of city " + city + " begins " + production + "\\.";
        const std::size_t since = game.lineCount();
        // Clicked again only when the order has not begun within an update pass: every click
        // that comes through queues one more.
        if (game.clickUntil(offer->at, begun, since, screenBound, std::chrono::seconds(15)).empty()) {
            return missing("the begin of " + production + " in building group " + productionGroup);
        }
        // The row shows it at the first rest after the order began.
        const Positions chosen = positionsWith(game.indexOf(begun, since) + 1, [&](const Positions& at) {
            return at.findUnderWay(productionGroup) != nullptr;
        });
        const Positions::Production* work = chosen.findUnderWay(productionGroup);
        if (work == nullptr || work->action != production || work->turns <= 0) {
            return "building group " + productionGroup + "'s row does not show " + production + " under way";
        }
        productionTurns = work->turns;
        return {};
    }));
    std::string unit;
    // Where the log stood as the unit was selected: the rest its selection logs comes after it.
    std::size_t selectedSince = 0;
    ASSERT_TRUE(steps.step("unit selected", [&]() -> std::string {
        const Positions positions = positionsAfter(game.lineCount());
        if (positions.units.empty()) {
            return "no unit of the player that can move on screen";
        }
        const Positions::Place& place = positions.units.front();
        unit = place.id;
        selectedSince = game.lineCount();
        if (game.lastSelection() != "Selected unit " + unit + "." &&
            game.clickTileUntil(place.at, place.tile, 1, "Selected unit " + unit + "\\.", screenBound).empty()) {
            return missing("the selection of unit " + unit);
        }
        return {};
    }));
    ASSERT_TRUE(steps.step("unit moved", [&]() -> std::string {
        const Positions positions = positionsAfter(selectedSince, std::chrono::seconds(20));
        const Positions::Place* place = positions.findUnit(unit);
        if (place == nullptr) {
            return "unit " + unit + " is no longer on screen";
        }
        if (game.clickTileUntil(place->target, place->targetTile, 3,
                                "Unit " + unit + " begins Move to tile " + place->targetTile + "\\.", screenBound)
                .empty()) {
            return missing("unit " + unit + "'s move to tile " + place->targetTile);
        }
        return {};
    }));
    // Space does what the end-turn button names (the next unit that waits for orders, then the
    // turn's end) until the turn ends; Control+Space ends it at once. The computer players then
    // take theirs, and ours begins.
    constexpr int savedTurnNumber = 5;
    for (int turn = 1; turn < savedTurnNumber; ++turn) {
        const std::string number = std::to_string(turn);
        const std::string next = std::to_string(turn + 1);
        ASSERT_TRUE(steps.step("turn " + number + " ended", [&]() -> std::string {
            const std::size_t since = game.lineCount();
            const std::string ended = "Turn " + number + "\\.0 ended\\.";
            const bool done = turn == 1 ? !game.pressUntil(XK_space, {}, ended, since, turnBound).empty()
                                        : !game.pressUntil(XK_space, {XK_Control_L}, ended, since, turnBound).empty();
            return done ? std::string() : missing("the end of turn " + number);
        }));
        ASSERT_TRUE(steps.step("computer players' turn " + number, [&]() -> std::string {
            const std::size_t since = game.lineCount() > 0 ? game.lineCount() - 1 : 0;
            if (game.waitFor("Turn " + number + "\\.1 ended\\.", since, turnBound).empty()) {
                return missing("the end of the computer players' turn " + number);
            }
            if (game.waitFor("Turn " + next + "\\.0 started\\.", since, turnBound).empty()) {
                return missing("the start of turn " + next);
            }
            return atRest(next, since);
        }));
        if (turn != 1) {
            continue;
        }
        // A turn later the city's row shows its production still under way, with fewer turns
        // to go.
        ASSERT_TRUE(steps.step("city production under way", [&]() -> std::string {
            Positions positions = readPositions(game);
            if (positions.reportOK) {
                // The turn's news over the map are closed first, as a player would.
                const std::size_t since = game.lineCount();
                game.click(*positions.reportOK);
                positions = positionsAfter(since, std::chrono::seconds(20));
            }
            const Positions::Place* place = positions.findCity(city);
            if (place == nullptr) {
                return "city " + city + " is no longer on screen";
            }
            const std::size_t since = game.lineCount();
            if (game.lastSelection() != "Selected city " + city + "." &&
                game.clickUntil(place->at, "Selected city " + city + "\\.", since, screenBound).empty()) {
                return missing("the selection of city " + city + " in turn " + next);
            }
            const Positions selected = positionsWith(since, [&](const Positions& at) {
                return at.findUnderWay(productionGroup) != nullptr;
            });
            const Positions::Production* work = selected.findUnderWay(productionGroup);
            if (work == nullptr || work->action != production) {
                return "building group " + productionGroup + "'s row does not show " + production + " in turn " + next;
            }
            if (work->turns <= 0 || work->turns >= productionTurns) {
                return production + " needs " + std::to_string(work->turns) + " turns in turn " + next + ", " +
                       std::to_string(productionTurns) + " a turn before";
            }
            return {};
        }));
    }
    const std::string savedChecksum = turnChecksum;
    const std::string savedTurn = std::to_string(savedTurnNumber);
    ASSERT_TRUE(steps.step("in-game menu", [&]() -> std::string {
        if (game.clickUntil(topBarMenuButton, screen("menuHUD"), game.lineCount(), screenBound).empty()) {
            return missing("the in-game menu");
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        return {};
    }));
    // The save screen over the in-game menu: its new-save button, a name typed into the box of
    // the panel that opens, then the panel's save button.
    std::filesystem::path savePath;
    ASSERT_TRUE(steps.step("saved", [&]() -> std::string {
        if (game.clickUntil(menuSaveEntry, screen("saveGameHUD"), game.lineCount(), screenBound).empty()) {
            return missing("the save screen");
        }
        // The panel's box takes the keys as it opens, as a player finds it, and a press anywhere
        // (the box's own too) ends its editing. Should a slow frame of a loaded machine have shown
        // the box only after the first keys (the save button stays greyed then), the name is typed
        // again: the button's press (the panel stays open) ends that editing, the box's starts it.
        const std::size_t since = game.lineCount();
        std::vector<std::string> saving;
        const Clock::time_point giveUp = Clock::now() + screenBound;
        for (int attempt = 0; saving.empty() && Clock::now() < giveUp && !game.ended(); ++attempt) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            game.click(newSaveButton);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            if (attempt > 0) {
                game.click(saveNameBox);
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
            game.getKeyboard().type("endtoend");
            std::this_thread::sleep_for(std::chrono::seconds(2));
            saving = game.clickUntil(saveButton, R"re(Saving game to "(.*endtoend\.\w+)" \.\.\.)re", since,
                                     std::chrono::seconds(attempt == 0 ? 8 : 20));
        }
        if (saving.empty()) {
            return missing("the save under the typed name");
        }
        savePath = saving[1];
        // Back to the in-game menu, with the file written.
        if (game.waitFor(screen("menuHUD"), since, screenBound).empty()) {
            return missing("the in-game menu after the save");
        }
        const Clock::time_point end = Clock::now() + screenBound;
        std::error_code error;
        while (!(std::filesystem::exists(savePath, error) && std::filesystem::file_size(savePath, error) > 0)) {
            if (Clock::now() > end) {
                return "no save at " + savePath.string();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return {};
    }));
    ASSERT_TRUE(steps.step("main menu", [&]() -> std::string {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (game.clickUntil(menuMainMenuEntry, screen("mainMenuHUD"), game.lineCount(), screenBound).empty()) {
            return missing("the main menu");
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        return {};
    }));
    // The newest save stands first in the load screen's list.
    ASSERT_TRUE(steps.step("loaded", [&]() -> std::string {
        if (game.clickUntil(mainMenuLoadEntry, screen("menuLoadGameHUD"), game.lineCount(), screenBound).empty()) {
            return missing("the load screen");
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const std::size_t since = game.lineCount();
        game.click(firstSaveRow);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (game.clickUntil(loadButton, "Loading game from \"" + savePath.string() + "\".*", since, screenBound).empty()) {
            return missing("the load of " + savePath.string());
        }
        if (game.waitFor("Game loaded\\.", since, screenBound).empty()) {
            return missing("Game loaded.");
        }
        return atRest(savedTurn, since);
    }));
    EXPECT_EQ(turnChecksum, savedChecksum) << "the loaded world differs from the saved one";
    ASSERT_TRUE(steps.step("quit", [&]() -> std::string {
        if (game.clickUntil(topBarMenuButton, screen("menuHUD"), game.lineCount(), screenBound).empty()) {
            return missing("the in-game menu");
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // Clicked again until the game says it quits: a frame of a loaded machine may miss a click.
        if (game.clickUntil(menuQuitEntry, "Quitting \\.\\.\\.", game.lineCount(), screenBound).empty() &&
            !game.ended()) {
            return missing("Quitting ...");
        }
        if (game.end(std::chrono::seconds(120)) != 0) {
            return "the program did not end with 0";
        }
        return {};
    }));
    steps.report();
    game.keepLog(artefactFolder(steps.getRun()));
    const std::vector<std::string> lines = game.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Quit.");
    EXPECT_EQ(unexpectedWarnings(game), "");
    EXPECT_EQ(sanitizerReports(game), "");
    // The lobby stored the seats as they were started: the faction chosen on its screen.
    ferun::core::Configuration stored(nullptr, "configuration");
    stored.setDirectory(game.getUserData() / "Configuration");
    stored.setFileName("Brennix.xml");
    stored.load();
    ASSERT_NE(stored.find("World/Players"), nullptr);
    EXPECT_EQ(*stored.find("World/Players"), "Porvin Blue,2,Beta,0,Evil Vrox Scarlet,2,Beta,0");
}

namespace {

// The seats of the network game: the host's, the one the joining player takes, and the computer's.
const Settings networkGame{{"World/Size", "0"},
                           {"World/Players", "Porvin Blue,2,Alpha,0,Evil Vrox Scarlet,2,Beta,0,Tundle Green,2,Beta,0"},
                           {"Network/ListenAddress", "127.0.0.1"},
                           {"Network/ListenPort", "0"}};

// The latest positions once they hold a unit that can move (the first rest of a turn may come
// before the units' moves are known).
Positions waitForUnits(ScriptedGame& game, std::chrono::seconds limit)
{
    const Clock::time_point end = Clock::now() + limit;
    Positions positions = readPositions(game);
    while (positions.units.empty() && Clock::now() < end && !game.ended()) {
        // A report of the turn's news over the map is read and closed, as a player would.
        if (positions.reportOK) {
            // Once, then the next rest (the report's close is one) says what is left.
            const std::size_t since = game.lineCount();
            game.click(*positions.reportOK);
            game.waitFor(checksumLine, since, std::chrono::seconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        positions = readPositions(game);
    }
    return positions;
}

// One human's part of a turn on its own screen: a unit of its own selected and moved, as the play
// report places them; empty when it worked.
std::string moveAUnit(ScriptedGame& game, ScriptedGame& host)
{
    const Positions positions = waitForUnits(game, screenBound);
    if (positions.units.empty()) {
        return game.getName() + " has no unit that can move on screen";
    }
    // A selection moves the camera, and may leave the unit with no free neighbour in view: the
    // next unit is tried then.
    for (const Positions::Place& place : positions.units) {
        // The turn's start may have selected it already. The rest the selection logs comes
        // after the click.
        const std::size_t selectedSince = game.lineCount();
        if (game.lastSelection() != "Selected unit " + place.id + "." &&
            game.clickTileUntil(place.at, place.tile, 1, "Selected unit " + place.id + "\\.", screenBound).empty()) {
            return game.getName() + "'s selection of unit " + place.id + " not in the log";
        }
        game.waitFor(checksumLine, selectedSince, std::chrono::seconds(20));
        const Positions selected = readPositions(game);
        const Positions::Place* now = selected.findUnit(place.id);
        if (now == nullptr) {
            continue;
        }
        // The host carries out every order, its own and its clients'. A target the pointer does
        // not reach within a few tries (a part of the screen came over it since the rest) leaves
        // this unit for the next.
        const std::size_t hostSince = host.lineCount();
        if (game.clickTileUntil(now->target, now->targetTile, 3, "Hovering tile " + now->targetTile + "\\.",
                                std::chrono::seconds(30))
                .empty()) {
            continue;
        }
        const std::string begun = "Unit " + place.id + " begins Move to tile " + now->targetTile + "\\.";
        if (host.waitFor(begun, hostSince, screenBound).empty()) {
            return "the host did not move " + game.getName() + "'s unit " + place.id + " to tile " + now->targetTile;
        }
        return {};
    }
    return "none of " + game.getName() + "'s units kept a free neighbour in view and in reach once selected";
}

} // namespace

// A host and a client, each a game program on a screen of its own, joined by direct connection
// over 127.0.0.1 (the command line's "--host" and "--join"): a human on each side and a computer
// player play four turns, and at the start of each the client's world holds the host's bytes. In
// the fourth the client's program is killed and started again: it joins its own seat back and
// plays on with the host's world.
TEST(GameRunNetwork, TwoProgramsOnLoopbackPlayTurnsWithTheSameWorld)
{
    ScriptedGame host("host", networkGame, {"--host"});
    ASSERT_TRUE(host.getKeyboard().isReady());
    std::string port;
    const auto screen = [](const std::string& name) { return "Shown " + name + "\\."; };
    ASSERT_NO_FATAL_FAILURE([&] {
        const std::vector<std::string> listening =
            host.waitFor(R"(Listening on 127\.0\.0\.1:(\d+) for up to \d+ clients\.)", 0, std::chrono::seconds(180));
        ASSERT_FALSE(listening.empty()) << host.tail() << host.getProgram().getErrors();
        port = listening[1];
    }());
    // Started to join, the restarted client greets its player with no invitation over the game.
    ScriptedGame client("client", {{"General/UserName", "Ann"}}, {"--join=127.0.0.1:" + port});
    Steps steps("GameRunNetwork", {&host, &client});
    const auto missing = [](ScriptedGame& game, const std::string& what) { return what + " not in " + game.getName() + "'s log"; };

    ASSERT_TRUE(steps.step("lobbies", [&]() -> std::string {
        if (host.waitFor(screen("lobbyHUD"), 0, screenBound).empty()) {
            return missing(host, "the host's lobby");
        }
        if (client.waitFor(screen("lobbyHUD"), 0, std::chrono::seconds(180)).empty()) {
            return missing(client, "the joined lobby");
        }
        if (!host.findWindow() || !client.findWindow()) {
            return "no window of " + windowSize;
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        host.typeInto(networkLobbySeedBox, worldSeed);
        return {};
    }));
    // The game starts when the last human is ready: the client first, then the host.
    ASSERT_TRUE(steps.step("world screens", [&]() -> std::string {
        client.click(lobbyStartButton);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const std::size_t since = host.lineCount();
        if (host.clickUntil(lobbyStartButton, "World created\\.", since, screenBound).empty()) {
            return missing(host, "World created.");
        }
        for (ScriptedGame* game : {&host, &client}) {
            if (game->pressUntil(XK_Escape, {}, screen("worldScreen"), 0, std::chrono::seconds(180)).empty()) {
                return missing(*game, "the world screen");
            }
        }
        return {};
    }));
    // The host's rest of the turn and the client's world holding its bytes. After the client's
    // restart the host's latest rest counts: taking the seat back changes the world's players.
    const auto alike = [&](int turn, bool latest) -> std::string {
        const std::string number = std::to_string(turn);
        const std::string pattern = "World checksum at turn " + number + "\\.0: (\\d+)";
        // On a slow machine every unit's move takes many frames: the computer's and the wild
        // units' moves at the turn's start may keep the host busy for minutes.
        const std::vector<std::string> rest = host.waitFor(pattern, 0, 2 * turnBound);
        if (rest.empty()) {
            return missing(host, "the world at rest in turn " + number);
        }
        if (!latest) {
            // The client's world comes to rest in the host's state once all it was sent has come.
            if (client.waitFor("World checksum at turn " + number + "\\.0: " + rest[1], 0, screenBound).empty()) {
                return "the client's world never held the host's checksum " + rest[1] + " in turn " + number;
            }
            return {};
        }
        const Clock::time_point end = Clock::now() + screenBound;
        std::string last = rest[1];
        while (Clock::now() < end && !client.ended()) {
            const std::regex expression(pattern);
            for (const std::string& line : host.lines()) {
                std::smatch match;
                if (std::regex_match(line, match, expression)) {
                    last = match[1].str();
                }
            }
            if (!client.waitFor("World checksum at turn " + number + "\\.0: " + last, 0, std::chrono::seconds(5))
                     .empty()) {
                return {};
            }
        }
        return "the client's world never held the host's latest checksum " + last + " in turn " + number;
    };
    const auto played = [&](int turn) -> std::string {
        const std::string number = std::to_string(turn);
        // A selection moves the camera and the panels: on a slow frame the places read may
        // be gone, and the units are looked for again.
        for (ScriptedGame* game : {&client, &host}) {
            std::string failure = moveAUnit(*game, host);
            for (int attempt = 1; attempt < 3 && !failure.empty(); ++attempt) {
                game->waitFor(checksumLine, game->lineCount(), std::chrono::seconds(10));
                failure = moveAUnit(*game, host);
            }
            if (!failure.empty()) {
                return failure;
            }
        }
        // Control+Space ends the turn at once; on the client it asks the host, and a second
        // press would take the end back: a press is repeated only when none came through.
        const std::size_t since = host.lineCount();
        for (ScriptedGame* game : {&client, &host}) {
            if (!game->endTurn(screenBound)) {
                return missing(*game, "the end of " + game->getName() + "'s turn " + number);
            }
        }
        if (host.waitFor("Turn " + std::to_string(turn + 1) + "\\.0 started\\.", since, turnBound).empty()) {
            return missing(host, "the start of turn " + std::to_string(turn + 1));
        }
        return {};
    };
    const std::vector<std::string> seated =
        host.waitFor(R"(Assigning connection \d+ to player (\d+) \(free slot, not lost\) \.\.\.)", 0, screenBound);
    ASSERT_FALSE(seated.empty()) << host.tail();
    for (int turn = 1; turn <= 4; ++turn) {
        const std::string number = std::to_string(turn);
        ASSERT_TRUE(steps.step("turn " + number + " alike", [&] { return alike(turn, false); }));
        if (turn == 4) {
            // The client's program is killed in the middle of the game and started again: its join
            // brings the key it kept on disk, and the host gives it back its own seat.
            ASSERT_TRUE(steps.step("client killed and back", [&]() -> std::string {
                const std::size_t hostSince = host.lineCount();
                client.restart({"--join=127.0.0.1:" + port});
                if (host.waitFor("Assigning connection \\d+ to player " + seated[1] + " \\(matched key\\) \\.\\.\\.",
                                 hostSince, std::chrono::seconds(300))
                        .empty()) {
                    return missing(host, "the client's own seat taken back by its key");
                }
                if (client.pressUntil(XK_Escape, {}, screen("worldScreen"), 0, std::chrono::seconds(180)).empty()) {
                    return missing(client, "the world screen after the restart");
                }
                return client.findWindow() ? std::string() : "no window of " + windowSize + " after the restart";
            }));
            ASSERT_TRUE(steps.step("turn 4 alike again", [&] { return alike(turn, true); }));
        }
        ASSERT_TRUE(steps.step("turn " + number + " played", [&] { return played(turn); }));
    }
    ASSERT_TRUE(steps.step("turn 5 alike", [&] { return alike(5, false); }));
    steps.report();
    // Both quit cleanly on SIGTERM in the middle of the game.
    for (ScriptedGame* game : {&host, &client}) {
        game->getProgram().signal(SIGTERM);
    }
    for (ScriptedGame* game : {&client, &host}) {
        EXPECT_EQ(game->end(std::chrono::seconds(120)), 0) << game->getName() << "\n" << game->tail();
        game->keepLog(artefactFolder(steps.getRun()));
        const std::vector<std::string> lines = game->lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Quit.") << game->getName();
        EXPECT_EQ(unexpectedWarnings(*game), "") << game->getName();
        EXPECT_EQ(sanitizerReports(*game), "") << game->getName();
    }
}
