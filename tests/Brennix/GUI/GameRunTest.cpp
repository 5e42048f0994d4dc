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

    bool isReady() const { return display != nullptr && fakeKey != nullptr && fakeMotion != nullptr; }

    // The pointer goes over the window first: without a window manager the focus follows it.
    void press(KeySym key, KeySym modifier = 0)
    {
        fakeMotion(display, -1, 100, 100, 0);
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
    Display* display = nullptr;
    void* library = nullptr;
    FakeKey fakeKey = nullptr;
    FakeMotion fakeMotion = nullptr;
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

TEST(GameRun, ANewGameIsPlayedToTheNextTurnAndTheProgramQuitsCleanly)
{
    ferun::test::VirtualDisplay display;
    TempDocuments documents;
    TempDirectory output;
    {
        ferun::core::Configuration configuration(nullptr, "configuration");
        configuration.setDirectory(documents.getPath() / "Ferunsoft" / "Brennix" / "Configuration");
        configuration.setFileName("Brennix.xml");
        configuration.set("Video/WindowedResolution", "800x600");
        configuration.set("Video/DisplayMode", "1");
        configuration.save();
    }
    FakeKeyboard keyboard(display.getName());
    ASSERT_TRUE(keyboard.isReady());
    const std::filesystem::path log = logPath(documents.getPath());
    ChildProgram game(ferun::test::getRuntimeDirectory() / "Brennix", {},
                      {{"XDG_DOCUMENTS_DIR", documents.getPath().string()}}, output.getPath());
    ASSERT_TRUE(ferun::test::waitForText(log, "Complete.")) << tail(log) << game.getErrors();
    // The menu's start page takes Enter for a new game; the load screen makes the world.
    ASSERT_TRUE(pressUntil(keyboard, XK_Return, 0, log, "World created.", std::chrono::seconds(60)))
        << tail(log) << game.getErrors();
    // Space does what the end-turn button names: the units that need orders one after another,
    // skipping each, then the end of the turn. The computer players take theirs, then ours begins.
    ASSERT_TRUE(pressUntil(keyboard, XK_space, 0, log, "Turn 1.0 ended.", std::chrono::seconds(180)))
        << tail(log) << game.getErrors();
    ASSERT_TRUE(ferun::test::waitForText(log, "Turn 2.0 started.")) << tail(log) << game.getErrors();
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(), 0) << tail(log) << game.getErrors();
    const std::vector<std::string> lines = ferun::test::readLogLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Quit.");
}
