#include "Brennix/Network/Client.h"
#include "Brennix/Network/JoinMessage.h"
#include "Brennix/Network/Server.h"
#include "Brennix/Network/Support/GameMachine.h"
#include "Brennix/Network/VersionMessage.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/GeneratedWorld.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Network/NetworkBenchSupport.h"
#include "Ferun/Network/TCP/ConnectParameters.h"
#include "Support/Loopback.h"
#include "Support/Timing.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A unit's order on a joined machine, timed from the player's click (the order enqueued on the replica) until the replica hears that
// the order began on the host: the request to the host, the host's frame and world update, and
// the begun and updated messages back; beside it, a bare echo of a frame of the request's size
// between two plain sockets on the same loopback. p50 and p99.

namespace {

namespace world = brennix::world;
using ferun::bench::Clock;

// The length and id in front of the unit id, the action id and the target (none).
constexpr std::size_t requestBytes = 6 + 12;
constexpr int roundTrips = 400;

using Machine = brennix::test::GameMachine;

class BegunCounter : public world::UnitListener {
public:
    using world::UnitListener::onMessage;
    void onMessage(const world::UnitOrderBegunMessage&) override { ++begun; }
    int begun = 0;
};

// A hosted generated game and a machine that joined it as seat 1.
class Session {
public:
    Session() : host(7, 3)
    {
        ferun::bench::quietLog();
        world::World& game = host.get();
        game.setControllerID(0);
        game.setLive(true);
        hostMachine.server().host();
        std::uint16_t port = 0;
        {
            auto lock = hostMachine.server().lock();
            port = hostMachine.server().getListeningPort(lock);
        }
        ferun::network::tcp::ConnectParameters parameters;
        parameters.host = "127.0.0.1";
        parameters.port = port;
        brennix::network::Client& client = joinerMachine.client();
        client.connect(parameters);
        runUntil([&] { return client.isForwardingOrders(); });
        client.getGameListeners().send(brennix::network::VersionMessage(&client, brennix::network::Client::hostSlot));
        client.getGameListeners().send(brennix::network::JoinMessage(brennix::network::Client::hostSlot, "Ann"));
        const std::size_t units = game.getUnitManager().getAll().size();
        runUntil([&] {
            return joiner->getControllerID() == 1 && joiner->getUnitManager().getAll().size() == units;
        });
        joiner->getUnitManager().getListeners().add(counter);
    }

    ~Session() { joiner->getUnitManager().getListeners().remove(counter); }

    // One frame of each machine, the host's world update between them as in the host's main loop.
    void frame()
    {
        joinerMachine.frame();
        hostMachine.frame();
        host.get().update(0.05);
        hostMachine.frame();
        joinerMachine.frame();
    }

    void runUntil(const std::function<bool()>& condition)
    {
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (Clock::now() > limit) {
                throw std::runtime_error("the session did not get there in 30 s");
            }
            frame();
        }
    }

    // A unit of seat 1 and an action it can begin at once without a target, on the replica.
    std::pair<world::Unit*, world::action::Action*> findOrder()
    {
        std::pair<world::Unit*, world::action::Action*> found{nullptr, nullptr};
        host.get().getUnitManager().forEach([&](world::Unit& unit) {
            const world::Player* owner = unit.findPlayer();
            if (found.first != nullptr || owner == nullptr || owner->getID() != 1 || unit.isBusy()) {
                return;
            }
            for (world::action::Action* action : unit.getActions().getActions()) {
                if (!action->getData().selectableTarget && !action->isIdle() && !action->refusesQueue() &&
                    action->isAffordable() && action->canBegin(nullptr)) {
                    found = {&joiner->getUnitManager().get(unit.getID()),
                             &joiner->getActionManager().get(action->getID())};
                    return;
                }
            }
        });
        return found;
    }

    // A released build's version, set before either world is made: the host's world is written,
    // and the replica reads it, as that build's.
    struct ReleasedVersion {
        ReleasedVersion() { ferun::core::Version::setRunning(ferun::core::Version("1.14.2", "", "main", "4711", "Release")); }
    } version;
    brennix::test::GeneratedWorld host;
    Machine hostMachine{host.get()};
    brennix::test::TestWorld joiner;
    Machine joinerMachine{joiner.get()};
    BegunCounter counter;
};

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// A plain socket pair over loopback: the far side writes back each frame it reads.
class BareEcho {
public:
    BareEcho()
    {
        echo = std::thread([this] {
            char frame[requestBytes];
            while (readWhole(sockets.far, frame) && ::send(sockets.far, frame, requestBytes, MSG_NOSIGNAL) ==
                                                         static_cast<ssize_t>(requestBytes)) {
            }
        });
    }

    ~BareEcho()
    {
        ::shutdown(sockets.near, SHUT_RDWR);
        echo.join();
    }

    void roundTrip()
    {
        char frame[requestBytes] = {};
        if (::send(sockets.near, frame, requestBytes, MSG_NOSIGNAL) != static_cast<ssize_t>(requestBytes) ||
            !readWhole(sockets.near, frame)) {
            throw std::runtime_error("the echo broke off");
        }
    }

private:
    static bool readWhole(int socket, char* frame)
    {
        std::size_t read = 0;
        while (read < requestBytes) {
            const ssize_t count = ::recv(socket, frame + read, requestBytes - read, 0);
            if (count <= 0) {
                return false;
            }
            read += static_cast<std::size_t>(count);
        }
        return true;
    }

    ferun::bench::LoopbackPair sockets;
    std::thread echo;
};

void BM_OrderRoundTripBesideBareEcho(benchmark::State& state)
{
    Session session;
    BareEcho bare;
    std::vector<double> orders;
    std::vector<double> echoes;
    std::string actionName;
    for (auto _ : state) {
        orders.clear();
        echoes.clear();
        for (int index = 0; index < roundTrips; ++index) {
            // Untimed: a unit that stands idle, with an action it can begin.
            std::pair<world::Unit*, world::action::Action*> order{nullptr, nullptr};
            session.runUntil([&] {
                order = session.findOrder();
                return order.first != nullptr;
            });
            actionName = order.second->getName();
            const int begun = session.counter.begun;
            const Clock::time_point start = Clock::now();
            order.first->enqueueOrder(world::Order(*order.second, nullptr));
            session.runUntil([&] { return session.counter.begun > begun; });
            orders.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            // Untimed: the order is withdrawn (or runs out) before the next click.
            const std::uint32_t unitID = order.first->getID();
            world::Unit& hostUnit = session.host.get().getUnitManager().get(unitID);
            if (!hostUnit.getOrders().empty()) {
                order.first->cancelOrder(order.first->getCurrentOrder().id);
            }

            const Clock::time_point echoStart = Clock::now();
            bare.roundTrip();
            echoes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - echoStart).count());
        }
    }
    state.counters["OrderP50Us"] = percentile(orders, 0.50);
    state.counters["OrderP99Us"] = percentile(orders, 0.99);
    state.counters["EchoP50Us"] = percentile(echoes, 0.50);
    state.counters["EchoP99Us"] = percentile(echoes, 0.99);
    state.counters["P50Ratio"] = percentile(orders, 0.50) / percentile(echoes, 0.50);
    state.SetLabel(actionName);
}
BENCHMARK(BM_OrderRoundTripBesideBareEcho)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
