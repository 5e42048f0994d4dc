#include "Ferun/Input/Keyboard.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/DisplayMessage.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"

#include "Support/ExceptionChain.h"
#include "Support/LogWarnings.h"
#include "Support/ScriptedWindowSystem.h"
#include "Support/VideoHarness.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>

using ferun::test::ScriptedWindowSystem;
using ferun::test::VideoHarness;
using ferun::video::Display;
using ferun::video::Texture;
using ferun::video::TextureFormat;
using Resolution = ferun::video::Display::Resolution;

namespace {

// Counts the display's messages by kind.
class MessageCounter : public ferun::video::DisplayListener {
public:
    void onMessage(const ferun::video::DisplayModeChangedMessage&) override { ++modeChanged; }
    void onMessage(const ferun::video::DisplayFocusedMessage&) override { ++focused; }
    void onMessage(const ferun::video::DisplayUnfocusedMessage&) override { ++unfocused; }
    void onMessage(const ferun::video::DisplayMinimizedMessage&) override { ++minimized; }
    void onMessage(const ferun::video::DisplayUnminimizedMessage&) override { ++unminimized; }
    int modeChanged = 0;
    int focused = 0;
    int unfocused = 0;
    int minimized = 0;
    int unminimized = 0;
};

bool same(const ferun::core::Vector& a, float x, float y) { return a.x == x && a.y == y; }

std::vector<std::uint8_t> rgba(int width, int height)
{
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 0xFF);
}

VideoHarness::Options scripted(std::shared_ptr<ScriptedWindowSystem::Script> script, bool window = true)
{
    VideoHarness::Options options;
    options.window = window;
    options.windowSystem = std::make_unique<ScriptedWindowSystem>(std::move(script));
    return options;
}

} // namespace

TEST(Display, ResolutionTexts)
{
    struct Case {
        const char* text;
        bool valid;
        float width;
        float height;
    };
    const Case cases[] = {
        {"1366x768", true, 1366, 768},
        {"0x0", true, 0, 0},
        {"1920", true, 1920, 0},
        {"", true, 0, 0},
        {"800.5x600", true, 800.5f, 600},
        {"-1x-1", true, -1, -1},
        {"abc", false, 0, 0},
        {"1366x768x2", false, 0, 0},
        {"1e3x768", false, 0, 0},
        {"nanxinf", false, 0, 0},
        {"99999x768", false, 0, 0},
        {" 800x600", false, 0, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        const std::optional<Resolution> parsed = Resolution::parse(testCase.text);
        ASSERT_EQ(parsed.has_value(), testCase.valid);
        if (parsed) {
            EXPECT_TRUE(same(*parsed, testCase.width, testCase.height));
        }
    }
    EXPECT_EQ(Resolution(1366, 768).toString(), "1366x768");
    EXPECT_EQ(Resolution(800.5f, 600).toString(), "800.5x600");
    EXPECT_TRUE(same(Resolution(std::string("1366x768")), 1366, 768));
    EXPECT_TRUE(same(Resolution(std::string("1366")), 1366, 0));
    EXPECT_THROW(Resolution(std::string("abc")), ferun::core::Exception);
}

TEST(Display, MonitorsResolutionsAndModes)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    Display& display = harness.getDisplay();
    MessageCounter counter;
    display.getListeners().add(counter);
    ASSERT_EQ(display.getMonitorNames().size(), 1u);
    const std::string first = display.getMonitorNames()[0];
    EXPECT_EQ(first.rfind("1. ", 0), 0u);

    // An unknown name chooses the primary monitor and leaves the name empty.
    display.setMonitor("7. Nowhere");
    EXPECT_EQ(display.getMonitorName(), "");
    EXPECT_TRUE(harness.getLog().contains("Monitor: " + first));
    display.setMonitor(first);
    EXPECT_EQ(display.getMonitorName(), first);
    const int desktopWidth = display.getDesktopMode().width;
    const int desktopHeight = display.getDesktopMode().height;
    EXPECT_EQ(desktopWidth, 1280);
    EXPECT_EQ(desktopHeight, 1024);
    EXPECT_TRUE(same(display.resolveResolution(Resolution(0, 0)), 1280, 1024));
    EXPECT_TRUE(same(display.resolveResolution(Resolution(800, -1)), 800, 1024));
    const std::size_t offered = display.getResolutions().size();
    EXPECT_TRUE(display.addResolution(Resolution(1366, 768)));
    EXPECT_FALSE(display.addResolution(Resolution(1366, 768)));
    EXPECT_EQ(display.getResolutions().size(), offered + 1);

    // Full screen: the window takes the desktop size and the viewport keeps the request; the
    // cursor scale converts between them.
    display.setDisplayMode(Display::fullScreen, Resolution(640, 512));
    EXPECT_EQ(display.getMode(), Display::fullScreen);
    EXPECT_TRUE(same(display.getWindowSize(), 1280, 1024));
    EXPECT_TRUE(same(display.getViewportSize(), 640, 512));
    EXPECT_TRUE(same(display.getCursorScale(), 0.5f, 0.5f));
    EXPECT_EQ(counter.modeChanged, 1);
    VkDevice device = harness.getRenderer().getDevice();
    ASSERT_NE(device, nullptr);

    // A monitor change moves a full-screen window: it is made anew.
    GLFWwindow* window = display.getWindow();
    display.setMonitor(first);
    EXPECT_EQ(counter.modeChanged, 2);

    // Windowed: a window of the requested size; the device stays, the surface is new.
    harness.getInput().getKeyboard().setMods(ferun::input::Keyboard::control);
    display.setDisplayMode(Display::windowed, Resolution(400, 300));
    EXPECT_EQ(display.getMode(), Display::windowed);
    EXPECT_TRUE(same(display.getWindowSize(), 400, 300));
    EXPECT_TRUE(same(display.getCursorScale(), 1, 1));
    EXPECT_EQ(counter.modeChanged, 3);
    EXPECT_EQ(harness.getRenderer().getDevice(), device);
    EXPECT_NE(harness.getRenderer().getSurface(), nullptr);
    // The releases of keys held during the change never arrive.
    EXPECT_EQ(harness.getInput().getKeyboard().getMods(), 0);
    // A windowed window stays when the monitor is chosen again.
    window = display.getWindow();
    display.setMonitor(first);
    EXPECT_EQ(display.getWindow(), window);
    EXPECT_EQ(counter.modeChanged, 3);

    display.setDisplayMode(Display::windowedUndecorated, Resolution(320, 200));
    display.setDisplayMode(7, Resolution(320, 200));
    EXPECT_TRUE(harness.getLog().contains("Creating window (Windowed Undecorated 320x200 @ "));
    EXPECT_TRUE(harness.getLog().contains("Creating window (Unknown 320x200 @ "));
    EXPECT_TRUE(same(display.getWindowSize(), 320, 200));
    display.getListeners().remove(counter);
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

// A window never opens larger than the desktop's work area, nor beyond it: the request that does
// not fit (the default 1366 x 768 on a smaller screen) opens at the area's size, inside it, and
// draws at that size; a request that fits keeps its size and is centred on the area.
TEST(Display, AWindowFitsTheWorkAreaOfTheDesktop)
{
    auto script = std::make_shared<ScriptedWindowSystem::Script>();
    VideoHarness harness(scripted(script, false));
    Display& display = harness.getDisplay();
    display.setMonitor("");
    const struct {
        const char* name;
        std::optional<std::array<int, 4>> area;
        Resolution requested;
        float width;
        float height;
        int x;
        int y;
    } cases[] = {
        {"taller than the screen", std::nullopt, Resolution(1366, 1100), 1280, 1024, 0, 0},
        {"wider than a panel's work area", std::array<int, 4>{100, 40, 800, 600}, Resolution(1366, 768), 800, 600, 100, 40},
        {"fits the work area", std::array<int, 4>{100, 40, 800, 600}, Resolution(400, 300), 400, 300, 300, 190},
    };
    for (const auto& entry : cases) {
        script->workarea = entry.area;
        display.setDisplayMode(Display::windowed, entry.requested);
        EXPECT_TRUE(same(display.getWindowSize(), entry.width, entry.height)) << entry.name;
        EXPECT_TRUE(same(display.getViewportSize(), entry.width, entry.height)) << entry.name;
        EXPECT_TRUE(same(display.getCursorScale(), 1, 1)) << entry.name;
        int x = -1;
        int y = -1;
        glfwGetWindowPos(display.getWindow(), &x, &y);
        EXPECT_EQ(x, entry.x) << entry.name;
        EXPECT_EQ(y, entry.y) << entry.name;
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Display, WindowCallbacksSendMessagesAndTrackSizes)
{
    VideoHarness harness;
    Display& display = harness.getDisplay();
    MessageCounter counter;
    display.getListeners().add(counter);
    GLFWwindow* window = display.getWindow();

    // Minimised windows report 0 x 0, and an unchanged size is no change.
    Display::onWindowSize(window, 0, 0);
    Display::onWindowSize(window, 320, 240);
    EXPECT_EQ(counter.modeChanged, 0);
    Display::onWindowSize(window, 640, 480);
    EXPECT_EQ(counter.modeChanged, 1);
    EXPECT_TRUE(same(display.getWindowSize(), 640, 480));
    EXPECT_TRUE(same(display.getCursorScale(), 0.5f, 0.5f));

    harness.getRenderer().setSwapChainOutdated(false);
    Display::onFramebufferSize(window, 0, 0);
    EXPECT_TRUE(harness.getRenderer().isSwapChainOutdated());
    EXPECT_TRUE(same(display.getFramebufferSize(), 320, 240));
    Display::onFramebufferSize(window, 640, 480);
    EXPECT_TRUE(same(display.getFramebufferSize(), 640, 480));
    EXPECT_TRUE(harness.getLog().contains("Framebuffer size callback: 640x480"));

    Display::onFocus(window, 1);
    Display::onFocus(window, 0);
    Display::onIconify(window, 1);
    Display::onIconify(window, 0);
    EXPECT_EQ(counter.focused + counter.unfocused + counter.minimized + counter.unminimized, 4);
    EXPECT_EQ(counter.focused * counter.unfocused * counter.minimized * counter.unminimized, 1);
    display.getListeners().remove(counter);
}

TEST(Display, CursorsIconTitleAndClipboard)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    Display& display = harness.getDisplay();
    ferun::video::Video& video = harness.getVideo();
    const Texture arrow(video, "GUI/Arrow", {2, 2}, TextureFormat::R8G8B8A8Unorm, rgba(2, 2));
    const Texture hand(video, "GUI/Hand", {4, 3}, TextureFormat::R8G8B8A8Unorm, rgba(4, 3));
    const Texture icon(video, "Icon", {16, 16}, TextureFormat::R8G8B8A8Unorm, rgba(16, 16));

    // Without a window only the clipboard is empty; the rest is remembered.
    EXPECT_EQ(display.getClipboardString(), "");
    display.buildCursor("Arrow", arrow, {1, 1});
    display.setCursor("Arrow");
    display.setCursorVisible(false);
    display.setIcon(&icon);
    display.setTitle("Brennix");
    display.setMonitor("");
    display.setDisplayMode(Display::windowed, Resolution(320, 240));
    EXPECT_FALSE(display.isCursorVisible());
    EXPECT_EQ(display.getTitle(), "Brennix");

    display.setClipboardString("Grüße, \"Brennix\"");
    EXPECT_EQ(display.getClipboardString(), "Grüße, \"Brennix\"");

    display.buildCursor("Hand", hand, {3, 0});
    display.setCursor("Hand");
    display.releaseCursor("Arrow");
    display.releaseCursor("Never built");
    const std::string message = ferun::test::messageOf([&] { display.releaseCursor("Hand"); });
    EXPECT_TRUE(ferun::test::endsWith(message, ": Trying to release set cursor icon \"Hand\"."));
    // Building again under the name in use would destroy the shown cursor: refused alike.
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { display.buildCursor("Hand", arrow, {0, 0}); }),
                                      ": Trying to release set cursor icon \"Hand\"."));
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { display.setCursor("Arrow"); }),
                                      ": Cursor \"Arrow\" has not been built."));

    // Textures that do not hold RGBA pixels for their whole size are refused before the window
    // system reads past them.
    const Texture shortPixels(video, "Short", {8, 8}, TextureFormat::R8G8B8A8Unorm, rgba(2, 2));
    const Texture rgb(video, "RGB", {2, 2}, TextureFormat::R8G8B8Unorm, rgba(2, 2));
    const Texture empty(video, "Empty", {0, 0}, TextureFormat::R8G8B8A8Unorm);
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { display.buildCursor("Bad", shortPixels, {1, 2}); }),
                                      ": Could not build cursor \"Bad\" (texture: Short, hotspot: 1 2 0 1)."));
    EXPECT_THROW(display.buildCursor("Bad", rgb, {0, 0}), ferun::core::Exception);
    EXPECT_THROW(display.buildCursor("Bad", empty, {0, 0}), ferun::core::Exception);
    EXPECT_THROW(display.setIcon(&shortPixels), ferun::core::Exception);
    display.setIcon(nullptr);

    // The cursor, its visibility and the icon survive a new window.
    display.setCursorVisible(true);
    display.setIcon(&icon);
    display.setDisplayMode(Display::windowed, Resolution(400, 300));
    EXPECT_TRUE(display.isCursorVisible());
    display.setIcon(nullptr);
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Display, WindowSystemFailuresAreEngineExceptions)
{
    struct Case {
        const char* name;
        void (*arrange)(ScriptedWindowSystem::Script& script);
        bool window;
        std::string message;
    };
    const Case cases[] = {
        {"init", [](ScriptedWindowSystem::Script& script) { script.failInitialize = true; }, false,
         ": Could not initialize video system."},
        {"monitors", [](ScriptedWindowSystem::Script& script) { script.noMonitors = true; }, false,
         ": No monitors detected."},
        {"mode", [](ScriptedWindowSystem::Script& script) { script.noVideoMode = true; }, true,
         ": Could get desktop mode."},
        {"window", [](ScriptedWindowSystem::Script& script) { script.failWindow = true; }, true,
         ": Could not create display window. Please update your graphics driver by visiting your graphics card "
         "manufacturer's support website."},
        {"extensions", [](ScriptedWindowSystem::Script& script) { script.noExtensions = true; }, true,
         ": Failed to get required Vulkan extensions. Please update your graphics driver by visiting your graphics "
         "card manufacturer's support website."},
        {"surface", [](ScriptedWindowSystem::Script& script) { script.surfaceResult = -3; }, true,
         ": Failed to create window surface. -3 VK_ERROR_INITIALIZATION_FAILED."},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto script = std::make_shared<ScriptedWindowSystem::Script>();
        testCase.arrange(*script);
        const std::string message =
            ferun::test::messageOf([&] { VideoHarness harness(scripted(script, testCase.window)); });
        EXPECT_TRUE(ferun::test::endsWith(message, testCase.message)) << message;
        // Whatever failed, the window system was ended once it had started.
        EXPECT_EQ(script->terminateCalls, script->failInitialize ? 0 : 1);
    }
}
