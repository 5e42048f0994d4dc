// A machine's join of a running game on the largest map (128 x 96), from its connect until its
// world screen shows the host's world and takes input, beside the same world's bytes sent raw over
// a plain loopback socket in the same run.
//
// The joined machine is the whole game, started in this process on a virtual display as the game
// GUI's tests start it, and every frame runs as its main loop runs one (network, GUI and world,
// layout, sound, picture). The host is a game program's network layer over a generated world,
// framed in the same loop before each of the joined machine's frames, as a host's main loop frames
// it; its world is live, so the join is a late one: the lobby, the load screen, the world whole,
// the scene's build, then the world screen.
//
// Beside the whole, the join's stages in milliseconds from the connect: the load screen shown, the
// frame that received the world and the world made of it (its message), the scene's build begun,
// its models begun (the world's creation messages), the build done, the world screen drawn, then
// taking input (the whole). The messages are timed as they come; the rest at the end of the first
// frame that saw them. A join that has not reached its world screen in ten minutes ends the run
// with an error and no figure, and every later join of the run with it; the program then exits
// with 1.
//
// One join per repetition (--benchmark_repetitions); after each the joined machine goes back to
// its menu and the host frees the seat. The program stands two folders below the build, where the
// game finds its data.
#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/Menu/ConnectionController.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/Support/GUIGame.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/Server.h"
#include "Brennix/Network/Support/GameMachine.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Support/GeneratedWorld.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Network/TCP/TCP.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"
#include "Support/Loopback.h"
#include "Support/Timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ferun::bench::Clock;

// The software driver draws the groundmaps of the largest map for minutes on a loaded machine.
constexpr double joinLimitSeconds = 600;
constexpr double leaveLimitSeconds = 60;
// The host's seat 0 is its own; the joined machine takes the next.
constexpr std::uint32_t joinedSeat = 1;

// The host: a game program's network layer over a generated game of three seats on the largest
// map, live and listening on 127.0.0.1.
class Host {
public:
    Host() : world(7, 3, 2)
    {
        brennix::world::World& game = world.get();
        game.setControllerID(0);
        game.setLive(true);
        machine.server().host();
        auto lock = machine.server().lock();
        port = machine.server().getListeningPort(lock);
    }

    // One frame of the host's main loop: what arrived, the world's update, what it sends.
    void frame(double seconds)
    {
        machine.frame();
        world.get().update(seconds);
        machine.frame();
    }

    brennix::network::Server& server() { return machine.server(); }

    // The world whole as the host writes it for a joining machine.
    std::vector<char> worldBytes() const
    {
        ferun::core::Packet packet;
        brennix::world::WorldCreatedMessage(world.get()).serialize(packet);
        return std::vector<char>(packet.getData().begin(), packet.getData().end());
    }

    brennix::test::GeneratedWorld world;
    brennix::test::GameMachine machine{world.get()};
    std::uint16_t port = 0;
};

// The joined machine's world as the join reaches it. The creation messages come on the scene
// build's thread.
class Arrivals : public brennix::world::WorldListener {
public:
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldCreatedMessage&) override { created = now(); }
    void onMessage(const brennix::world::SendingCreationMessagesStartedMessage&) override { models = now(); }
    void onMessage(const brennix::world::SendingCreationMessagesCompleteMessage&) override { modelsDone = now(); }

    static Clock::rep now() { return Clock::now().time_since_epoch().count(); }

    std::atomic<Clock::rep> created{0};
    std::atomic<Clock::rep> models{0};
    std::atomic<Clock::rep> modelsDone{0};
};

// The joined game and, once it has reached its menu, the host; every frame of either runs in
// frame().
class Session {
public:
    Session()
    {
        brennix::test::GUIGame::Settings settings = {{"General/ShowCinematics", "0"}, {"General/UserName", "Ann"}};
        game = std::make_unique<brennix::test::GUIGame>(
            brennix::test::GUIGame::Options{.settings = settings, .frame = [this] { frame(); }});
        if (!game->reachMenu(600)) {
            throw std::runtime_error("The joining game did not reach its menu.");
        }
        host = std::make_unique<Host>();
    }

    // One frame of the host, then one of the joined machine as its main loop runs it, each with
    // the time since the last.
    void frame()
    {
        const Clock::time_point now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - lastFrame).count();
        lastFrame = now;
        frameStart = now;
        if (host) {
            host->frame(seconds);
        }
        brennix::Application& application = game->getApplication();
        brennix::gui::GUI& gui = *application.getGUI();
        brennix::network::Network& network = *application.getNetwork();
        network.getBudgetTimer().reset();
        network.getTCP().update();
        gui.update(seconds);
        if (gui.isLayoutEnabled()) {
            gui.rearrange();
        }
        gui.clearDeletionQueue();
        network.getTCP().flush();
        if (ferun::audio::Audio* audio = gui.getAudio()) {
            audio->getMixer().update(seconds);
        }
        ferun::video::Video& video = *application.getVideo();
        video.getFontManager().buildAll(1);
        gui.render();
        ferun::video::Renderer& renderer = video.getRenderer();
        if (renderer.hasFrameCycle() && renderer.hasSwapChain()) {
            renderer.submitFrame();
        }
        longestFrame = std::max(longestFrame, ferun::bench::secondsSince(now));
        ++frames;
    }

    std::unique_ptr<brennix::test::GUIGame> game;
    std::unique_ptr<Host> host;
    Clock::time_point lastFrame = Clock::now();
    Clock::time_point frameStart = Clock::now();
    double longestFrame = 0;
    std::uint64_t frames = 0;
    int joins = 0;
    // A join that stalled leaves the machines where it stopped: no later join is timed.
    bool stalled = false;
};

// Whether a join stalled or its machines did not come back from it.
bool failed = false;

Session& getSession()
{
    static const std::unique_ptr<Session> session = std::make_unique<Session>();
    return *session;
}

// Frames until done holds; false once the seconds have passed.
bool frameUntil(Session& session, const std::function<bool()>& done, double limitSeconds)
{
    const Clock::time_point limit = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(limitSeconds));
    while (!done()) {
        if (Clock::now() > limit) {
            return false;
        }
        session.frame();
    }
    return true;
}

void BM_JoinToWorldScreenBesideRawWorldBytes(benchmark::State& state)
{
    Session& session = getSession();
    brennix::test::GUIGame& game = *session.game;
    brennix::gui::GUI& gui = game.getGUI();
    brennix::Application& application = game.getApplication();
    brennix::world::World& world = game.getWorld();
    brennix::network::Server& server = session.host->server();
    for (auto _ : state) {
        if (session.stalled) {
            state.SkipWithError("An earlier join of this run stalled.");
            break;
        }
        Arrivals arrivals;
        world.getListeners().add(arrivals);
        const Clock::time_point connect = Clock::now();
        const auto since = [connect](Clock::time_point time) {
            return std::chrono::duration<double, std::milli>(time - connect).count();
        };
        const auto sinceTicks = [&since](Clock::rep ticks) {
            return ticks == 0 ? 0.0 : since(Clock::time_point(Clock::duration(ticks)));
        };
        double loadScreen = 0;
        double worldFrame = 0;
        double sceneStart = 0;
        double sceneBuilt = 0;
        double drawn = 0;
        std::uint64_t thinkingFrames = 0;
        session.longestFrame = 0;
        const std::uint64_t framesBefore = session.frames;
        const auto mark = [&](double& stage, bool reached) {
            if (stage == 0 && reached) {
                stage = since(Clock::now());
            }
        };
        std::string lastStage = "the connect";
        gui.getMenuScreen()->getConnectionController().connectToServer("127.0.0.1", session.host->port, -1);
        const bool joined = frameUntil(
            session,
            [&] {
                const brennix::scene::Scene* scene = application.getScene();
                mark(loadScreen, gui.getLoadScreen()->isVisible());
                if (worldFrame == 0 && arrivals.created.load() != 0) {
                    worldFrame = since(session.frameStart);
                }
                mark(sceneStart, scene != nullptr && scene->isBuilding());
                // The last join's scene counts as built until this one's build begins.
                mark(sceneBuilt, sceneStart != 0 && scene != nullptr && scene->isBuilt());
                mark(drawn, gui.isSceneShown());
                if (session.host->world.get().getAI().isRunning()) {
                    ++thinkingFrames;
                }
                for (const auto& [stage, name] : {std::pair{loadScreen, "the load screen"},
                                                  std::pair{worldFrame, "the world's arrival"},
                                                  std::pair{sceneStart, "the scene's build"},
                                                  std::pair{sinceTicks(arrivals.models.load()), "the scene's models"},
                                                  std::pair{sceneBuilt, "the scene built"},
                                                  std::pair{drawn, "the world screen drawn"}}) {
                    if (stage != 0) {
                        lastStage = name;
                    }
                }
                return game.hasReached(brennix::test::GUIGame::Until::interactive);
            },
            joinLimitSeconds);
        const double join = ferun::bench::secondsSince(connect);
        world.getListeners().remove(arrivals);
        if (!joined) {
            const std::string error = "The join did not reach an interactive world screen in " +
                                      std::to_string(static_cast<int>(joinLimitSeconds)) +
                                      " s; it got as far as " + lastStage + ".";
            state.SkipWithError(error.c_str());
            session.stalled = true;
            failed = true;
            break;
        }
        state.SetIterationTime(join);
        ++session.joins;

        const std::vector<char> bytes = session.host->worldBytes();
        const double raw = ferun::bench::sendOverLoopback(bytes);

        state.counters["JoinMs"] = join * 1000;
        state.counters["RawMs"] = raw * 1000;
        state.counters["Ratio"] = join / raw;
        state.counters["WorldKiB"] = static_cast<double>(bytes.size()) / 1024;
        state.counters["LoadScreenMs"] = loadScreen;
        state.counters["WorldFrameMs"] = worldFrame;
        state.counters["WorldMs"] = sinceTicks(arrivals.created.load());
        state.counters["SceneStartMs"] = sceneStart;
        state.counters["ModelsMs"] = sinceTicks(arrivals.models.load());
        state.counters["ModelsDoneMs"] = sinceTicks(arrivals.modelsDone.load());
        state.counters["SceneBuiltMs"] = sceneBuilt;
        state.counters["DrawnMs"] = drawn;
        state.counters["Frames"] = static_cast<double>(session.frames - framesBefore);
        state.counters["LongestFrameMs"] = session.longestFrame * 1000;
        state.counters["HostThinkingFrames"] = static_cast<double>(thinkingFrames);
        state.counters["JoinInProcess"] = session.joins;

        // Untimed: back to the menu, and the host frees the seat for the next join.
        brennix::gui::world::WorldScreen& worldScreen = *gui.getWorldScreen();
        worldScreen.returnToMenu();
        if (!frameUntil(
                session,
                [&] {
                    return !worldScreen.isReturningToMenu() && gui.getMenuScreen()->isVisible() &&
                           server.getConnectionID(joinedSeat) == -1;
                },
                leaveLimitSeconds)) {
            state.SkipWithError("The joined machine did not get back to its menu, or the host kept its seat.");
            session.stalled = true;
            failed = true;
            break;
        }
    }
}
BENCHMARK(BM_JoinToWorldScreenBesideRawWorldBytes)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
