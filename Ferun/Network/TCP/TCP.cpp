#include "Ferun/Network/TCP/TCP.h"

#include "Ferun/Core/Random.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Network/Factory.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/TCP/ConnectionSummary.h"
#include "Ferun/Network/TCP/Deadline.h"
#include "Ferun/Network/TCP/Facilitator.h"
#include "Ferun/Network/TCP/Server.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <mutex>
#include <thread>
#include <vector>

namespace ferun::network::tcp {

namespace asio = boost::asio;

struct TCP::IO {
    IO() : workGuard(asio::make_work_guard(ioContext)), pingDeadline(ioContext) {}

    asio::io_context ioContext;
    asio::executor_work_guard<asio::io_context::executor_type> workGuard;
    std::vector<std::thread> threads;
    // The once-a-second ping, with its own lock: the layer itself has no other.
    std::mutex pingMutex;
    Deadline pingDeadline;
    bool pingStopped = false;
    // The simulated latency's draws: update and flush run on the main thread, whose own engine
    // belongs to the game's rules.
    core::Random::Engine latencyRandom;
};

TCP::TCP(Factory& factory, core::Timer& budgetTimer, TCPSettings settings)
    : io(std::make_unique<IO>()), budgetTimer(budgetTimer), settings(settings)
{
    client = factory.createClient(*this);
    server = factory.createServer(*this);
    facilitator = std::make_unique<Facilitator>(*this);
    facilitatorAvailable = true;
    receiveTimer = std::make_unique<core::Timer>(0.0);
    sendTimer = std::make_unique<core::Timer>(0.0);
    {
        std::lock_guard<std::mutex> lock(io->pingMutex);
        armPing(Deadline::addClamped(Deadline::Clock::now(), settings.pingInterval));
    }
    for (int index = 0; index < 2; ++index) {
        io->threads.emplace_back([this] { io->ioContext.run(); });
    }
}

TCP::~TCP()
{
    facilitator->stop();
    server->stop();
    client->stop();
    {
        std::lock_guard<std::mutex> lock(io->pingMutex);
        io->pingStopped = true;
        io->pingDeadline.cancel();
    }
    io->workGuard.reset();
    io->ioContext.stop();
    for (std::thread& thread : io->threads) {
        thread.join();
    }
    // Completions that were ready when the threads stopped run now, while the communicators
    // still exist; every connection is closed, so each of them finds nothing to do.
    io->ioContext.restart();
    io->ioContext.poll();
    facilitatorAvailable = false;
    facilitator.reset();
    server.reset();
    client.reset();
}

asio::io_context& TCP::getIOContext() { return io->ioContext; }

void TCP::armPing(std::chrono::steady_clock::time_point expiry)
{
    if (io->pingStopped) {
        return;
    }
    io->pingDeadline.armAt(expiry, [this, expiry](const boost::system::error_code& error, std::uint64_t generation) {
        if (error) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(io->pingMutex);
            if (!io->pingDeadline.fire(generation)) {
                return;
            }
        }
        client->ping();
        server->ping();
        // A fixed rate: each expiry follows the previous one, however late its handler ran.
        std::lock_guard<std::mutex> lock(io->pingMutex);
        armPing(Deadline::addClamped(expiry, settings.pingInterval));
    });
}

void TCP::update()
{
    receiveTimer->updateFromClock();
    if (!receiveTimer->isTriggered()) {
        return;
    }
    client->dispatchReceived();
    server->dispatchReceived();
    facilitator->dispatchReceived();
    client->afterReceiveStep();
    server->afterReceiveStep();
    if (settings.simulateHighNetworkLatency) {
        receiveTimer->reset();
        receiveTimer->setDuration(core::Random::getReal(io->latencyRandom, 0.0, 0.5));
    }
}

void TCP::flush()
{
    sendTimer->updateFromClock();
    if (!sendTimer->isTriggered()) {
        return;
    }
    // One communicator's lock at a time.
    for (Communicator* communicator : {static_cast<Communicator*>(client.get()), static_cast<Communicator*>(server.get()),
                                       static_cast<Communicator*>(facilitator.get())}) {
        Communicator::Lock lock = communicator->lock();
        communicator->sendQueued(lock);
    }
    if (settings.simulateHighNetworkLatency) {
        sendTimer->reset();
        sendTimer->setDuration(core::Random::getReal(io->latencyRandom, 0.0, 0.5));
    }
}

std::vector<ConnectionSummary> TCP::listConnections()
{
    std::vector<ConnectionSummary> summaries;
    for (Communicator* communicator : {static_cast<Communicator*>(client.get()), static_cast<Communicator*>(server.get())}) {
        Communicator::Lock lock = communicator->lock();
        communicator->listConnections(lock, summaries);
    }
    return summaries;
}

} // namespace ferun::network::tcp
