// One side of a network game in a process of its own, without a window: the shared test world,
// the game's TCP layer over it, and a main loop of fixed frames.
//
//   SessionPeer host <turns>                    hosts a new game of two computer seats on
//                                               127.0.0.1 at a port the system picks, waits for
//                                               one client and plays until turn <turns> starts
//   SessionPeer join <port> <turns> <name>      joins that game and plays the seat it is given
//
// Both log "World checksum at turn <n>: <crc>" once per turn, the CRC-32 of the world's
// serialized bytes (WorldChecksum). The host logs its own when the turn's world first comes to
// rest and then announces the turn to its players; the client logs the checksum of its replica
// when that announcement arrives, after everything the host sent before it, so the two lines of
// a turn describe the same moment of the game. The host logs "Seat <id> left: ..." with the
// seat's flags when its client goes, and goes on playing; it ends once it has announced its
// last turn and its client is gone.
#include "Brennix/Network/AnnounceMessage.h"
#include "Brennix/Network/Client.h"
#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/Network/JoinMessage.h"
#include "Brennix/Network/ReadyMessage.h"
#include "Brennix/Network/Server.h"
#include "Brennix/Network/Support/GameMachine.h"
#include "Brennix/Network/VersionMessage.h"
#include "Brennix/Network/WorldChecksum.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Message/Boneharrower.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Message/Events.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Support/WholeGame.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Network/TCP/ConnectParameters.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using brennix::network::AnnounceMessage;
using brennix::network::Client;
using brennix::test::GameMachine;

// The key of the host's per-turn announcement; no screen shows it, the client peer reads it.
const std::string turnKey = "Session/TurnChecksum";
// The seat the host keeps for its client (the host's own is 0).
constexpr std::uint32_t clientSeat = 1;
// A peer whose partner never comes, or never goes, ends by itself: the test's own bound kills
// both long before, so this only keeps a stray process from outliving a broken run.
constexpr auto lifetime = std::chrono::minutes(5);

void logChecksum(std::uint32_t turn, std::uint32_t checksum)
{
    ferun::core::logger.log("World checksum at turn " + std::to_string(turn) + ": " + std::to_string(checksum));
}

// The orders the host's units of the client's seat begin: while the client holds the seat they
// are the client's (the computer plays no human seat); the first after the client has gone
// shows the computer playing the seat.
class SeatOrders : public brennix::world::UnitListener {
public:
    explicit SeatOrders(const brennix::world::Player& seat) : seat(seat) {}

    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitOrderBegunMessage& message) override
    {
        const brennix::world::Unit& unit = message.getEntity();
        if (unit.findPlayer() != &seat || unit.getOrders().empty()) {
            return;
        }
        const brennix::world::Order& order = unit.getOrders().front();
        const std::string begun = "unit " + std::to_string(unit.getID()) + " begins " +
                                  order.getAction().getData().getName() +
                                  (order.target != nullptr ? " to tile " + std::to_string(order.target->getID()) : "");
        if (seat.isHuman()) {
            ferun::core::logger.log("Seat " + std::to_string(seat.getID()) + "'s " + begun + ".");
        } else if (seat.isDisconnected() && seat.isComputer() && !takenOver) {
            takenOver = true;
            ferun::core::logger.log("The computer plays seat " + std::to_string(seat.getID()) + ": " + begun + ".");
        }
    }

private:
    const brennix::world::Player& seat;
    bool takenOver = false;
};

// The seat's own orders (its tactics and purchases) as the host carries them out: each one that
// begins must end, or every later order of the seat would wait behind it for good.
class SeatPlayerOrders : public brennix::world::PlayerListener {
public:
    explicit SeatPlayerOrders(const brennix::world::Player& seat) : seat(seat) {}

    using brennix::world::PlayerListener::onMessage;
    void onMessage(const brennix::world::PlayerOrderBegunMessage& message) override
    {
        const brennix::world::action::Action* action = message.getEntity().getCurrentOrder().action;
        if (&message.getEntity() != &seat || action == nullptr || action->isIdle()) {
            return;
        }
        ferun::core::logger.log("Seat " + std::to_string(seat.getID()) + " begins " + action->getData().getName() + ".");
    }
    void onMessage(const brennix::world::PlayerOrderEndedMessage& message) override
    {
        const brennix::world::action::Action* action = message.getEntity().getCurrentOrder().action;
        if (&message.getEntity() != &seat || action == nullptr) {
            return;
        }
        ferun::core::logger.log("Seat " + std::to_string(seat.getID()) + " ends " + action->getData().getName() + ".");
    }

private:
    const brennix::world::Player& seat;
};

// Both sides run one build; its version is set, as the game's start-up sets it.
void setVersion() { ferun::core::Version::setRunning(ferun::core::Version("1.14.2", "", "main", "4711", "Debug")); }

class Deadline {
public:
    bool passed() const { return std::chrono::steady_clock::now() > end; }

private:
    std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now() + lifetime;
};

int host(std::uint32_t turns)
{
    brennix::test::TestWorld data;
    brennix::world::World& world = data.get();
    // Two computer seats; the second, of the faction with tactics and purchases of its own, is
    // the one the client takes.
    brennix::test::WholeGame game(world, {{"Beta", "Alpha"}, 0, 11, 1});
    // A seat whose client goes is played on by the computer.
    world.getWorldParameters().aiControlDisconnectedPlayers = true;
    // The wandering unit's countdown runs on the host alone, and the client's copy stays as the
    // world brought it: a game without the event would leave untested that the checksums agree
    // all the same.
    if (world.getEvents().getBoneharrower() == nullptr) {
        std::cerr << "The game has no wandering unit's event.\n";
        return 1;
    }
    GameMachine machine(world);
    brennix::network::Server& server = machine.server();
    server.host();
    std::uint16_t port = 0;
    {
        auto lock = server.lock();
        port = server.getListeningPort(lock);
    }
    ferun::core::logger.log("Hosting on port " + std::to_string(port) + ".");

    const Deadline deadline;
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    while (server.getConnectionID(clientSeat) == -1) {
        if (deadline.passed()) {
            return 2;
        }
        machine.frame();
        pause();
    }
    brennix::world::Player& seat = world.getPlayerManager().get(clientSeat);
    ferun::core::logger.log("Seat " + std::to_string(clientSeat) + " joined as " + seat.getName() + ".");
    SeatOrders orders(seat);
    world.getUnitManager().getListeners().add(orders);
    SeatPlayerOrders playerOrders(seat);
    world.getPlayerManager().getListeners().add(playerOrders);

    bool joined = true;
    std::uint32_t announced = game.getTurn();
    const auto announce = [&](std::uint32_t checksum) {
        announced = game.getTurn();
        logChecksum(announced, checksum);
        server.getSessionListeners().send(AnnounceMessage(&server, -1, turnKey, {std::to_string(announced)}));
    };
    const auto watchSeat = [&] {
        if (joined && server.getConnectionID(clientSeat) == -1) {
            joined = false;
            ferun::core::logger.log("Seat " + std::to_string(clientSeat) + " left: computer " +
                                    std::to_string(seat.isComputer()) + ", human " + std::to_string(seat.isHuman()) +
                                    ", disconnected " + std::to_string(seat.isDisconnected()) + ".");
        }
    };
    // The client has just been sent the whole world, and nothing has changed since.
    announce(brennix::network::WorldChecksum::compute(world));
    // A change is sent when the update pass after it reaches the changed entity, so the host's
    // bytes run ahead of what it has sent until the world comes to rest: a whole pass (with the
    // computer players idle) that changes none of its bytes. Each turn is announced at its first
    // rest, which comes at the latest while the world waits for the client to end its turn.
    std::optional<std::uint32_t> lastPass;
    while (announced < turns) {
        if (deadline.passed()) {
            return 2;
        }
        world.update(brennix::test::WholeGame::frameTime);
        if (world.getAI().isRunning()) {
            lastPass.reset();
        } else {
            const std::uint32_t checksum = brennix::network::WorldChecksum::compute(world);
            if (lastPass == checksum && announced != game.getTurn()) {
                announce(checksum);
            }
            lastPass = checksum;
        }
        machine.frame();
        watchSeat();
        // The computer players think on the workers while the world stands still.
        if (!world.getAI().isRunning()) {
            pause();
        }
    }
    // The last announcement reaches the client, which then leaves.
    while (joined) {
        if (deadline.passed()) {
            return 2;
        }
        machine.frame();
        watchSeat();
        pause();
    }
    world.getPlayerManager().getListeners().remove(playerOrders);
    world.getUnitManager().getListeners().remove(orders);
    ferun::core::logger.log("Played to turn " + std::to_string(game.getTurn()) + ".");
    return 0;
}

// The client's side: the replica's checksum at each announced turn, and the end of the seat's
// turn once its group has come and the turn's checksum is logged (the host's world rests while
// it waits). The world's computer players run only on the host (a replica's update stops before
// them, and they play only groups of computer seats), so this seat plays as a simple player:
// one order, then the end of its turn.
class ClientSeat : public brennix::network::CommunicatorListener {
public:
    ClientSeat(Client& client, std::uint32_t turns) : client(client), turns(turns) {}

    using brennix::network::CommunicatorListener::onMessage;
    void onMessage(const AnnounceMessage& message) override
    {
        if (message.getKey() != turnKey || message.getArguments().size() != 1) {
            return;
        }
        const std::uint32_t turn = static_cast<std::uint32_t>(std::stoul(message.getArguments().front()));
        logChecksum(turn, brennix::network::WorldChecksum::compute(client.getWorld()));
        checkedTurn = turn;
        done = turn >= turns;
    }

    // Once per turn, when the seat's group is the current one and its turn has not ended.
    void play()
    {
        brennix::world::World& world = client.getWorld();
        if (done || world.getControllerID() != clientSeat) {
            return;
        }
        brennix::world::Player* seat = world.getPlayerManager().find(clientSeat);
        const std::uint32_t turn = world.getWorldParameters().getTurn();
        if (seat == nullptr || turn != checkedTurn || turn == endedTurn || seat->isTurnEnded() ||
            seat->getTurnGroup() != world.getPlayerManager().getCurrentTurnGroup()) {
            return;
        }
        endedTurn = turn;
        order(*seat);
        useOwnActions(*seat);
        client.getGameListeners().send(brennix::network::ReadyMessage(&client, Client::hostSlot));
    }

    bool isDone() const { return done; }

private:
    // One order of the turn, as a player gives it: the seat's first unit without orders that can
    // step onto a free neighbouring tile moves there. The replica's unit does not act: it sends
    // the order to the host, whose changes come back.
    void order(const brennix::world::Player& seat)
    {
        brennix::world::Unit* chosen = nullptr;
        brennix::world::action::Action* move = nullptr;
        brennix::world::Tile* target = nullptr;
        client.getWorld().getUnitManager().forEach([&](brennix::world::Unit& unit) {
            brennix::world::action::Action* action = unit.getActions().find("Move");
            if (chosen != nullptr || unit.findPlayer() != &seat || !unit.getOrders().empty() || action == nullptr ||
                unit.findTile() == nullptr) {
                return;
            }
            for (brennix::world::Tile* neighbor : unit.findTile()->getNeighbors()) {
                if (neighbor != nullptr && neighbor->getUnit() == nullptr && action->canBegin(neighbor)) {
                    chosen = &unit;
                    move = action;
                    target = neighbor;
                    return;
                }
            }
        });
        if (chosen == nullptr) {
            return;
        }
        ferun::core::logger.log("Seat " + std::to_string(seat.getID()) + " moves unit " + std::to_string(chosen->getID()) +
                                " to tile " + std::to_string(target->getID()) + ".");
        chosen->enqueueOrder(brennix::world::Order(*move, target));
    }

    // The seat's own actions that need no target, each that the replica shows usable, as their
    // buttons order them: the replica asks the host, which queues, begins and ends each.
    void useOwnActions(brennix::world::Player& seat)
    {
        for (brennix::world::action::Action* action : seat.getActions().getActions()) {
            const auto& data = action->getData();
            if (!data.visible || data.passive || data.selectableTarget || data.executeImmediately || action->isIdle() ||
                !action->isUsable() || !action->isAffordable()) {
                continue;
            }
            ferun::core::logger.log("Seat " + std::to_string(seat.getID()) + " uses " + data.getName() + ".");
            seat.enqueueOrder(brennix::world::Order(*action, nullptr));
        }
    }

    Client& client;
    std::uint32_t turns;
    std::uint32_t checkedTurn = 0;
    std::uint32_t endedTurn = 0;
    bool done = false;
};

int join(std::uint16_t port, std::uint32_t turns, const std::string& name)
{
    brennix::test::TestWorld data;
    GameMachine machine(data.get());
    Client& client = machine.client();
    ClientSeat seat(client, turns);
    client.getGameListeners().add(seat);
    ferun::network::tcp::ConnectParameters parameters;
    parameters.host = "127.0.0.1";
    parameters.port = port;
    client.connect(parameters);

    const Deadline deadline;
    bool connected = false;
    while (!seat.isDone()) {
        if (deadline.passed()) {
            return 2;
        }
        machine.frame();
        if (!connected && client.isForwardingOrders()) {
            // The version first, then the join, in one frame, as the menus send them.
            connected = true;
            client.getGameListeners().send(brennix::network::VersionMessage(&client, Client::hostSlot));
            client.getGameListeners().send(brennix::network::JoinMessage(Client::hostSlot, name));
        } else if (connected && !client.isForwardingOrders()) {
            ferun::core::logger.log("The host went away.");
            return 3;
        }
        seat.play();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    client.getGameListeners().remove(seat);
    ferun::core::logger.log("Leaving.");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A test that CTest ends at its time-out takes its peers with it.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        return 2;
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        setVersion();
        if (arguments.size() == 2 && arguments[0] == "host") {
            return host(static_cast<std::uint32_t>(std::stoul(arguments[1])));
        }
        if (arguments.size() == 4 && arguments[0] == "join") {
            return join(static_cast<std::uint16_t>(std::stoul(arguments[1])),
                        static_cast<std::uint32_t>(std::stoul(arguments[2])), arguments[3]);
        }
    } catch (const std::exception& exception) {
        std::cerr << exception.what() << "\n";
        return 1;
    }
    std::cerr << "Usage: SessionPeer host <turns> | join <port> <turns> <name>\n";
    return 1;
}
