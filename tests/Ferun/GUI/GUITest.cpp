#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Network/Network.h"
#include "Ferun/Network/TCP/ConnectParameters.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/DisplayMessage.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include "Support/GUIHarness.h"
#include "Support/LoopbackLayer.h"
#include "Support/ScriptedGateway.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using ferun::input::Event;
using ferun::test::GUIHarness;

namespace {

// A root that counts its frames and asks to quit from inside one, as a game menu does.
class CountingGUI : public ferun::gui::GUI {
public:
    using ferun::gui::GUI::GUI;

    void update(double seconds) override
    {
        ++updates;
        ferun::gui::GUI::update(seconds);
        if (onUpdate) {
            onUpdate(*this);
        }
    }

    void render() override
    {
        ++renders;
        ferun::gui::GUI::render();
    }

    std::function<void(CountingGUI&)> onUpdate;
    int updates = 0;
    int renders = 0;
};

class QuitRecorder : public ferun::gui::GUIListener {
public:
    void onMessage(const ferun::gui::GUIQuitMessage&) override { ++count; }
    int count = 0;
};

struct LoopFixture {
    LoopFixture() : video(ferun::test::VideoHarness::withoutWindow()), gui(video.getCore(), video.getVideo())
    {
        gui.initialize();
        gui.getGUIListeners().add(quits);
    }

    void push(std::int32_t type, std::int32_t key = -1, std::int32_t mods = 0)
    {
        Event event;
        event.type = type;
        event.key = key;
        video.getInput().getKeyboard().setMods(mods);
        video.getInput().getEventQueue().push(event);
    }

    ferun::test::VideoHarness video;
    CountingGUI gui;
    QuitRecorder quits;
};

} // namespace

TEST(GUI, ACloseRequestEndsTheLoopAfterTheFrameInProgress)
{
    struct Case {
        std::int32_t type, key, mods;
        bool quits;
    };
    const std::vector<Case> cases = {
        {Event::Closed, -1, 0, true},
        {Event::KeyPressed, 293, ferun::input::Keyboard::alt, true},
        {Event::KeyPressed, 293, ferun::input::Keyboard::alt | ferun::input::Keyboard::shift, false},
        {Event::KeyPressed, 293, 0, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::to_string(testCase.type) + " " + std::to_string(testCase.mods));
        LoopFixture fixture;
        fixture.gui.onUpdate = [&](CountingGUI& gui) {
            if (gui.updates == 3) {
                fixture.push(testCase.type, testCase.key, testCase.mods);
            }
            // A loop that does not quit is ended from outside.
            if (gui.updates == 6) {
                gui.setQuit(true);
            }
        };
        fixture.gui.run();
        // Queued in frame 3, handled in frame 4, which still updates and draws.
        EXPECT_EQ(fixture.gui.updates, testCase.quits ? 4 : 6);
        EXPECT_EQ(fixture.gui.renders, fixture.gui.updates);
        EXPECT_EQ(fixture.quits.count, 1);
    }
}

TEST(GUI, SignalsEndTheLoop)
{
    LoopFixture fixture;
    ferun::gui::GUI::installQuitSignals();
    fixture.gui.onUpdate = [](CountingGUI& gui) {
        if (gui.updates == 2) {
            std::raise(SIGTERM);
        }
    };
    fixture.gui.run();
    EXPECT_EQ(fixture.gui.updates, 2);
    EXPECT_TRUE(ferun::gui::GUI::isQuitSignalled());
    ferun::gui::GUI::resetQuitSignal();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

TEST(GUI, AMinimisedWindowRunsEverythingButDrawing)
{
    LoopFixture fixture;
    ferun::video::Display& display = fixture.video.getDisplay();
    display.getListeners().send(ferun::video::DisplayMinimizedMessage(display));
    fixture.gui.onUpdate = [&](CountingGUI& gui) {
        if (gui.updates == 3) {
            display.getListeners().send(ferun::video::DisplayUnminimizedMessage(display));
        }
        if (gui.updates == 5) {
            gui.setQuit(true);
        }
    };
    fixture.gui.run();
    EXPECT_EQ(fixture.gui.updates, 5);
    EXPECT_EQ(fixture.gui.renders, 3);
    // Input is dropped while minimised, except the close request.
    display.getListeners().send(ferun::video::DisplayMinimizedMessage(display));
    fixture.gui.setQuit(false);
    fixture.push(Event::Closed);
    ASSERT_TRUE(fixture.video.getInput().getEventQueue().next());
    EXPECT_TRUE(fixture.gui.processInput());
    EXPECT_TRUE(fixture.gui.isQuit());
}

TEST(GUI, EveryDrawnFrameIsSubmittedAndNoMinimisedOne)
{
    ferun::test::VideoHarness video(ferun::test::VideoHarness::withFrames(GUI_DATA_DIRECTORY));
    ferun::video::Video& engineVideo = video.getVideo();
    // What the game loads with its load screen, before the loop draws.
    engineVideo.getRenderPassManager().get("Default").load();
    engineVideo.getFramebufferManager().get("Display").load();
    CountingGUI gui(video.getCore(), engineVideo);
    gui.initialize();
    ferun::video::Display& display = engineVideo.getDisplay();
    const std::uint64_t firstFrame = engineVideo.getRenderer().getFrameNumber();
    gui.onUpdate = [&](CountingGUI& counting) {
        if (counting.updates == 2) {
            display.getListeners().send(ferun::video::DisplayMinimizedMessage(display));
        }
        if (counting.updates == 4) {
            display.getListeners().send(ferun::video::DisplayUnminimizedMessage(display));
        }
        if (counting.updates == 6) {
            counting.setQuit(true);
        }
    };
    gui.run();
    // Frames 2 and 3 ran minimised: updated, neither drawn nor submitted.
    EXPECT_EQ(gui.updates, 6);
    EXPECT_EQ(gui.renders, 4);
    EXPECT_EQ(engineVideo.getRenderer().getFrameNumber() - firstFrame, 4u);
    EXPECT_TRUE(engineVideo.getFramebufferManager().get("Display").isBuilt());
    EXPECT_EQ(video.getValidationReports(), std::vector<std::string>());
}

// A frame that changes a few components draws only around them on the picture the frame
// before left, and one that changes nothing runs no pass: either way the picture is the one a
// whole redraw gives, and nothing changed elsewhere is lost or left behind.
TEST(GUI, DrawsAgainOnlyWhatChangedAndGivesTheWholePicture)
{
    using ferun::core::Vector;
    using ferun::gui::GUI;
    using ferun::gui::Image;
    ferun::test::VideoHarness video(ferun::test::VideoHarness::withFrames(GUI_DATA_DIRECTORY));
    ferun::video::Video& engineVideo = video.getVideo();
    ferun::video::Renderer& renderer = engineVideo.getRenderer();
    engineVideo.getShaderManager().loadUnloaded(1);
    engineVideo.getShaderManager().buildAll(1);
    for (const char* name : {"Default", "Continue"}) {
        engineVideo.getRenderPassManager().get(name).load();
        engineVideo.getRenderPassManager().get(name).build();
    }
    for (const char* name : {"Display", "DisplayContinue"}) {
        engineVideo.getFramebufferManager().get(name).load();
    }
    ferun::video::Pipeline& pipeline = engineVideo.getPipelineManager().get("GUI");
    pipeline.load();
    pipeline.build();
    // Textures of pixels that differ everywhere, so that a part drawn in the wrong place shows,
    // and see-through, so that a part drawn twice or over what was there before shows too.
    const auto texture = [&](const char* name, std::uint32_t side, std::uint8_t seed) -> ferun::video::Texture& {
        std::vector<std::uint8_t> pixels;
        for (std::uint32_t index = 0; index < side * side; ++index) {
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(index * 7 + seed), static_cast<std::uint8_t>(index * 13),
                                         static_cast<std::uint8_t>(seed + index / side * 31),
                                         static_cast<std::uint8_t>(150 + index % 4 * 30)});
        }
        auto made = std::make_unique<ferun::video::Texture>(engineVideo, name, Vector(float(side), float(side), 0, 1),
                                                            ferun::video::TextureFormat::R8G8B8A8Unorm, pixels);
        made->build();
        return *engineVideo.getTextureManager().add(std::move(made));
    };
    ferun::video::Texture& backgroundTexture = texture("Background", 16, 3);
    ferun::video::Texture& smallTexture = texture("Small", 4, 101);
    GUI gui(video.getCore(), engineVideo);
    gui.initialize();
    const auto place = [&](Image& image, ferun::video::Texture& shown, const Vector& position, const Vector& size) {
        image.setTexture(&shown);
        image.setPreferredSize(size);
        image.setPreferredPosition(position);
        gui.addChild(image);
    };
    Image background(gui);
    place(background, backgroundTexture, Vector(0, 0, 0, 1), Vector(320, 240, 0, 1));
    Image spinner(gui);
    place(spinner, smallTexture, Vector(100, 80, 0, 1), Vector(24, 24, 0, 1));
    Image marker(gui);
    place(marker, smallTexture, Vector(250, 180, 0, 1), Vector(20, 20, 0, 1));

    const auto frame = [&] {
        gui.rearrange();
        gui.render();
        renderer.submitFrame();
        renderer.waitForDeviceToIdle();
        ferun::video::Texture& picture = *renderer.getDisplayTexture();
        picture.setPixelsFromImage();
        std::vector<std::uint8_t> pixels = std::move(picture.getPixels());
        picture.getPixels().clear();
        return pixels;
    };
    std::vector<std::uint8_t> previous = frame();
    EXPECT_EQ(gui.getLastPictureUpdate(), GUI::PictureUpdate::Whole);

    using Update = GUI::PictureUpdate;
    struct Case {
        const char* name;
        std::function<void()> change;
        Update update;
        // The pixels a part covers at least (left, top, right, bottom), and its largest size.
        std::array<std::int32_t, 4> covered;
        std::int32_t largest;
    };
    const std::vector<Case> cases = {
        {"the spinner turns", [&] { spinner.setRotation(30); }, Update::Part, {100, 80, 124, 104}, 40},
        {"nothing changes", [] {}, Update::None, {}, 0},
        {"the marker alone is tinted", [&] { marker.setColor(ferun::core::Color(1, 0.5f, 0.25f, 1)); }, Update::Part,
         {250, 180, 270, 200}, 24},
        {"both change in one frame",
         [&] {
             spinner.setRotation(75);
             marker.setColor(ferun::core::Color(0.25f, 1, 1, 1));
         },
         Update::Part, {100, 80, 270, 200}, 180},
        {"the marker moves: its old place is drawn again too",
         [&] {
             marker.setPreferredPosition(Vector(200, 150, 0, 1));
             marker.updatePosition();
         },
         Update::Part, {200, 150, 270, 200}, 74},
        {"the spinner's texture gets new pixels",
         [&] {
             std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
             smallTexture.updatePixels(*renderer.getCurrentCommandBuffer(), pixels.data(), pixels.size());
         },
         Update::Part, {100, 80, 220, 170}, 130},
        {"the marker goes", [&] { marker.setVisible(false, false, false); }, Update::Whole, {}, 0},
        {"the background's pixels change",
         [&] {
             std::vector<std::uint8_t> pixels(16 * 16 * 4, 90);
             backgroundTexture.updatePixels(*renderer.getCurrentCommandBuffer(), pixels.data(), pixels.size());
         },
         Update::Whole, {}, 0},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        step.change();
        const std::vector<std::uint8_t> pixels = frame();
        EXPECT_EQ(gui.getLastPictureUpdate(), step.update);
        if (step.update == Update::Part) {
            const std::array<std::int32_t, 4>& area = gui.getLastRedrawnArea();
            EXPECT_LE(area[0], step.covered[0]);
            EXPECT_LE(area[1], step.covered[1]);
            EXPECT_GE(area[2], step.covered[2]);
            EXPECT_GE(area[3], step.covered[3]);
            EXPECT_LE(area[2] - area[0], step.largest);
            EXPECT_LE(area[3] - area[1], step.largest);
        }
        // A change shows; no change leaves the picture as it was.
        EXPECT_EQ(pixels == previous, step.update == Update::None);
        gui.redrawWhole();
        previous = frame();
        EXPECT_EQ(gui.getLastPictureUpdate(), Update::Whole);
        ASSERT_EQ(pixels.size(), previous.size());
        EXPECT_TRUE(pixels == previous);
    }
    gui.removeChild(background);
    gui.removeChild(spinner);
    gui.removeChild(marker);
    EXPECT_EQ(video.getValidationReports(), std::vector<std::string>());
}

TEST(GUI, TickrateCapsFollowFocusMinimisingAndSynchronisation)
{
    LoopFixture fixture;
    ferun::gui::GUI& gui = fixture.gui;
    ferun::video::Display& display = fixture.video.getDisplay();
    const auto focus = [&](bool focused) {
        if (focused) {
            display.getListeners().send(ferun::video::DisplayFocusedMessage(display));
        } else {
            display.getListeners().send(ferun::video::DisplayUnfocusedMessage(display));
        }
    };
    const auto minimise = [&](bool minimised) {
        if (minimised) {
            display.getListeners().send(ferun::video::DisplayMinimizedMessage(display));
        } else {
            display.getListeners().send(ferun::video::DisplayUnminimizedMessage(display));
        }
    };
    struct Case {
        std::uint32_t refresh;
        std::int32_t synchronisation;
        bool focused, minimised;
        std::uint32_t expected;
    };
    const std::vector<Case> cases = {
        {60, 1, true, false, 66},   {60, 1, false, false, 66}, {60, 1, false, true, 8},
        {60, 0, true, false, 0},    {60, 0, false, false, 0},  {144, -1, true, false, 158},
        {144, -1, false, true, 8},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::to_string(testCase.refresh) + " " + std::to_string(testCase.synchronisation) + " " +
                     std::to_string(testCase.focused) + std::to_string(testCase.minimised));
        display.setRefreshRate(testCase.refresh);
        display.setVerticalSynchronization(testCase.synchronisation);
        minimise(testCase.minimised);
        focus(testCase.focused);
        EXPECT_EQ(gui.getTickrate(), testCase.expected);
    }
    focus(true);
    gui.setMaxFocusedTickrate(30);
    EXPECT_EQ(gui.getTickrate(), 30u);
}

TEST(GUI, StatisticsColourTheFrameRate)
{
    LoopFixture fixture;
    ferun::gui::GUI& gui = fixture.gui;
    gui.setStatisticsVisible(true);
    struct Case {
        int frames;
        const char* color;
    };
    for (const Case& testCase : std::vector<Case>{{60, "GUI/Green"}, {30, "GUI/Green"}, {29, "GUI/Yellow"},
                                                  {15, "GUI/Yellow"}, {14, "GUI/Red"}}) {
        SCOPED_TRACE(testCase.frames);
        for (int frame = 0; frame < testCase.frames; ++frame) {
            gui.update(1.0 / testCase.frames * (frame + 1 == testCase.frames ? 1.0001 : 1.0));
        }
        EXPECT_EQ(gui.getStatisticsLabel()->getCaption().toUTF8(),
                  std::string("FPS: <style color='") + testCase.color + "'/>" + std::to_string(testCase.frames) +
                      "<style color='Default' size='11'/>");
    }
    gui.setStatisticsVisible(false);
    EXPECT_FALSE(gui.getStatisticsLabel()->isVisible());
}

TEST(GUI, StatisticsListTheOpenConnectionsOfTheNetwork)
{
    LoopFixture fixture;
    ferun::gui::GUI& gui = fixture.gui;
    ferun::network::Network network(fixture.video.getCore(), std::make_unique<ferun::test::RecordingFactory>(),
                                    std::make_unique<ferun::test::ScriptedGateway>(
                                        ferun::test::ScriptedGateway::Script{},
                                        std::make_shared<ferun::test::ScriptedGateway::Record>()),
                                    ferun::test::LoopbackLayer::quietSettings());
    gui.setNetwork(&network);
    ferun::network::tcp::Client& client = network.getClient();
    ferun::network::tcp::Server& server = network.getServer();
    const auto frame = [&] {
        network.getBudgetTimer().reset();
        network.getTCP().update();
        network.getTCP().flush();
    };
    const auto runUntil = [&](const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < end) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    };
    const auto isConnected = [](ferun::network::tcp::Communicator& communicator, std::uint32_t id) {
        auto lock = communicator.lock();
        const ferun::network::tcp::Connection* connection = communicator.getConnection(lock, id);
        return connection != nullptr && connection->getState() == ferun::network::tcp::Connection::State::CONNECTED;
    };
    const auto statistics = [&] {
        gui.update(1.0001);
        return gui.getStatisticsLabel()->getCaption().toUTF8();
    };

    server.listenLocked("127.0.0.1", 0, 4);
    ferun::network::tcp::ConnectParameters parameters;
    parameters.host = "127.0.0.1";
    {
        auto lock = server.lock();
        parameters.port = server.getListeningPort(lock);
    }
    client.connectLocked(parameters);
    ASSERT_TRUE(runUntil([&] { return isConnected(client, 0) && isConnected(server, 0); }));
    std::uint16_t clientPort = 0;
    {
        // A relay session in slot 2 of the client, with the stored host of its peer.
        auto lock = client.lock();
        auto relayed = std::make_shared<ferun::network::tcp::Connection>(network.getTCP().getIOContext());
        relayed->setConnectionID(2);
        relayed->setConnectionIDOnRelay(5);
        relayed->setHasRelayedData(true);
        relayed->setRemoteHost("198.51.100.4");
        relayed->setRemotePort(7010);
        client.addConnection(lock, relayed);
        // Round trips are smoothed with a quarter weight: 14.2 ms measured once is 3.55 ms, shown rounded.
        client.getConnection(lock, 0)->updatePing(0.0142);
        clientPort = client.getConnection(lock, 0)->getLocalPort();
    }
    {
        auto lock = server.lock();
        server.getConnection(lock, 0)->updatePing(0.2);
    }

    gui.setStatisticsVisible(true);
    const std::string frames = "FPS: <style color='GUI/Red'/>1<style color='Default' size='11'/>";
    const std::string port = std::to_string(parameters.port);
    // The client's connections first, then the server's; the accepted one shows its peer's socket.
    EXPECT_EQ(statistics(), frames + "<br/>Connection 0: 127.0.0.1:" + port + " \u00b7 4 ms" +
                                "<br/>Connection 2: 198.51.100.4:7010 \u00b7 relayed \u00b7 0 ms" +
                                "<br/>Connection 0: 127.0.0.1:" + std::to_string(clientPort) + " \u00b7 50 ms");

    // A closed connection drops out at once, on both ends, before the game has heard of it.
    client.disconnect(0);
    ASSERT_TRUE(runUntil([&] { return !isConnected(server, 0); }));
    EXPECT_EQ(statistics(), frames + "<br/>Connection 2: 198.51.100.4:7010 \u00b7 relayed \u00b7 0 ms");
    gui.setNetwork(nullptr);
}
