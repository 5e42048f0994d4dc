#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Network/Factory.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/Packet.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/TCP/ConnectParameters.h"
#include "Ferun/Network/TCP/Server.h"
#include "Ferun/Network/TCP/TCP.h"
#include "NetworkBenchSupport.h"
#include "Support/Allocations.h"

#include <benchmark/benchmark.h>

#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>


#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace asio = boost::asio;
using ferun::network::MessageID;
using NetworkPacket = ferun::network::Packet;
using ferun::network::tcp::TCP;
using ferun::bench::Clock;
using ferun::bench::quietLog;
using ferun::bench::quietSettings;
using ferun::bench::secondsSince;

// The server sends every game packet straight back to its sender, without a copy.
class EchoServer : public ferun::network::tcp::Server {
public:
    using Server::Server;
    void process(NetworkPacket& packet) override
    {
        if (packet.getID() < MessageID::firstGame) {
            Server::process(packet);
            return;
        }
        packet.setReceiverID(packet.getSenderID());
        packet.setSenderID(-1);
        enqueue(std::move(packet));
    }
};

// The client counts what comes back.
class CountingClient : public ferun::network::tcp::Client {
public:
    using Client::Client;
    void process(NetworkPacket& packet) override
    {
        if (packet.getID() < MessageID::firstGame) {
            if (packet.getID() == MessageID::connected) {
                connected = true;
            }
            Client::process(packet);
            return;
        }
        ++packets;
        bytes += packet.getSize();
    }
    bool connected = false;
    std::size_t packets = 0;
    std::size_t bytes = 0;
};

class EchoFactory : public ferun::network::Factory {
public:
    std::unique_ptr<ferun::network::tcp::Client> createClient(TCP& tcp) override
    {
        return std::make_unique<CountingClient>(tcp);
    }
    std::unique_ptr<ferun::network::tcp::Server> createServer(TCP& tcp) override
    {
        return std::make_unique<EchoServer>(tcp);
    }
};

// Our layer: the client and the server of one TCP layer, driven by a main loop on this thread.
class OurEcho {
public:
    OurEcho() : tcp(factory, budget, quietSettings())
    {
        server().setReadBufferSizeLimit(ferun::core::limits::maxClientFrameSize);
        auto lock = server().lock();
        server().listen(lock, "127.0.0.1", 0, 4);
        ferun::network::tcp::ConnectParameters parameters;
        parameters.host = "127.0.0.1";
        parameters.port = server().getListeningPort(lock);
        lock.unlock();
        client().connectLocked(parameters);
        while (!client().connected) {
            frame();
        }
    }

    void frame()
    {
        budget.reset();
        tcp.update();
        tcp.flush();
    }

    // Sends the packets and runs the main loop until every echo is back; seconds. The main loop
    // lets the other threads in between frames, as a game's frame limiter does.
    double run(std::vector<NetworkPacket> packets)
    {
        const std::size_t expected = client().packets + packets.size();
        const Clock::time_point start = Clock::now();
        for (NetworkPacket& packet : packets) {
            client().enqueue(std::move(packet));
        }
        while (client().packets < expected) {
            frame();
            std::this_thread::yield();
        }
        return secondsSince(start);
    }

    CountingClient& client() { return static_cast<CountingClient&>(tcp.getClient()); }
    EchoServer& server() { return static_cast<EchoServer&>(tcp.getServer()); }

    ferun::core::Timer budget{0.033};
    EchoFactory factory;
    TCP tcp;
};

// A server socket and a client socket written straight on Asio, connected over loopback; the
// server side runs on a thread of its own.
class RawLoopback {
public:
    RawLoopback()
        : acceptor(context, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), serverSocket(context)
    {
    }

    virtual ~RawLoopback()
    {
        clientSocket->close();
        context.stop();
        thread.join();
    }

protected:
    // Connects the client; serve starts the server's work on its socket.
    void start()
    {
        acceptor.async_accept(serverSocket, [this](const boost::system::error_code& error) {
            if (!error) {
                serverSocket.set_option(asio::ip::tcp::no_delay(true));
                serve();
            }
        });
        thread = std::thread([this] { context.run(); });
        clientSocket = std::make_unique<asio::ip::tcp::socket>(clientContext);
        clientSocket->connect(acceptor.local_endpoint());
        clientSocket->set_option(asio::ip::tcp::no_delay(true));
    }

    virtual void serve() = 0;

    asio::io_context context;
    asio::io_context clientContext;
    asio::ip::tcp::acceptor acceptor;
    asio::ip::tcp::socket serverSocket;
    std::unique_ptr<asio::ip::tcp::socket> clientSocket;
    std::thread thread;
};

// The reference of a message layer: a server that reads each frame (its length, then its body)
// and writes it back, and a client that writes the frames and reads every echo back.
class RawEcho : public RawLoopback {
public:
    RawEcho() { start(); }

    double run(const std::vector<char>& stream, std::size_t frames)
    {
        const Clock::time_point start = Clock::now();
        std::thread writer([&] { asio::write(*clientSocket, asio::buffer(stream)); });
        std::vector<char> body;
        for (std::size_t index = 0; index < frames; ++index) {
            std::uint32_t length = 0;
            asio::read(*clientSocket, asio::buffer(&length, 4));
            body.resize(length);
            asio::read(*clientSocket, asio::buffer(body));
        }
        writer.join();
        return secondsSince(start);
    }

private:
    void serve() override { readLength(); }

    void readLength()
    {
        asio::async_read(serverSocket, asio::buffer(length, 4), [this](const boost::system::error_code& error, std::size_t) {
            if (error) {
                return;
            }
            std::uint32_t size = 0;
            std::memcpy(&size, length, 4);
            auto frame = std::make_shared<std::vector<char>>(4 + size);
            std::memcpy(frame->data(), length, 4);
            asio::async_read(serverSocket, asio::buffer(frame->data() + 4, size),
                             [this, frame](const boost::system::error_code& error, std::size_t) {
                                 if (error) {
                                     return;
                                 }
                                 queue(frame);
                                 readLength();
                             });
        });
    }

    // One write at a time; frames that arrive meanwhile wait their turn.
    void queue(const std::shared_ptr<std::vector<char>>& frame)
    {
        pending.push_back(frame);
        if (pending.size() == 1) {
            writeNext();
        }
    }

    void writeNext()
    {
        asio::async_write(serverSocket, asio::buffer(*pending.front()), [this](const boost::system::error_code& error, std::size_t) {
            if (error) {
                return;
            }
            pending.pop_front();
            if (!pending.empty()) {
                writeNext();
            }
        });
    }

    char length[4];
    std::deque<std::shared_ptr<std::vector<char>>> pending;
};

// The bare floor: a server that writes back whatever bytes it reads, frames or not.
class RawStreamEcho : public RawLoopback {
public:
    RawStreamEcho() : buffer(64 * 1024) { start(); }

    double run(const std::vector<char>& stream)
    {
        const Clock::time_point start = Clock::now();
        std::thread writer([&] { asio::write(*clientSocket, asio::buffer(stream)); });
        std::vector<char> back(stream.size());
        asio::read(*clientSocket, asio::buffer(back));
        writer.join();
        return secondsSince(start);
    }

private:
    void serve() override { readSome(); }

    void readSome()
    {
        serverSocket.async_read_some(asio::buffer(buffer), [this](const boost::system::error_code& error, std::size_t count) {
            if (error) {
                return;
            }
            asio::async_write(serverSocket, asio::buffer(buffer.data(), count),
                              [this](const boost::system::error_code& error, std::size_t) {
                                  if (!error) {
                                      readSome();
                                  }
                              });
        });
    }

    std::vector<char> buffer;
};

std::vector<char> frameStream(const std::vector<std::vector<char>>& bodies)
{
    std::vector<char> stream;
    for (const std::vector<char>& body : bodies) {
        const std::uint32_t length = static_cast<std::uint32_t>(body.size() + 2);
        const std::uint16_t id = MessageID::firstGame;
        stream.insert(stream.end(), reinterpret_cast<const char*>(&length), reinterpret_cast<const char*>(&length) + 4);
        stream.insert(stream.end(), reinterpret_cast<const char*>(&id), reinterpret_cast<const char*>(&id) + 2);
        stream.insert(stream.end(), body.begin(), body.end());
    }
    return stream;
}

// Echo throughput of our layer beside raw Asio echoes of the same frames: one that handles each
// frame (reads its length and body, writes it back) and one that writes back whatever bytes it
// reads. MB/s of echoed frames and the ratios (ours / raw).
void echoBesideRawAsio(benchmark::State& state, std::size_t count, std::size_t size)
{
    quietLog();
    std::vector<std::vector<char>> bodies(count, std::vector<char>(size));
    for (std::size_t index = 0; index < count; ++index) {
        std::fill(bodies[index].begin(), bodies[index].end(), static_cast<char>(index));
    }
    const std::vector<char> stream = frameStream(bodies);
    const auto makePackets = [&] {
        std::vector<NetworkPacket> packets;
        packets.reserve(count);
        for (const std::vector<char>& body : bodies) {
            packets.emplace_back(MessageID::firstGame, 0, -1);
            packets.back().encodeData(body.data(), body.size());
        }
        return packets;
    };
    OurEcho ours;
    RawEcho frames;
    RawStreamEcho bytes;
    // One untimed run of each first: the sockets' buffers grow to their working size and the
    // memory the runs need is taken once, so the figures are of the steady state.
    ours.run(makePackets());
    frames.run(stream, count);
    bytes.run(stream);
    double ourSeconds = 0.0;
    double frameSeconds = 0.0;
    double byteSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<NetworkPacket> packets = makePackets();
        state.ResumeTiming();
        ourSeconds += ours.run(std::move(packets));
        frameSeconds += frames.run(stream, count);
        byteSeconds += bytes.run(stream);
    }
    const double megabytes = static_cast<double>(stream.size()) * static_cast<double>(state.iterations()) / 1e6;
    state.counters["ours_MBps"] = megabytes / ourSeconds;
    state.counters["raw_frames_MBps"] = megabytes / frameSeconds;
    state.counters["raw_bytes_MBps"] = megabytes / byteSeconds;
    state.counters["ratio_frames"] = frameSeconds / ourSeconds;
    state.counters["ratio_bytes"] = byteSeconds / ourSeconds;
}

void echoSmallPackets(benchmark::State& state) { echoBesideRawAsio(state, 20000, 32); }
void echoOneLargePacket(benchmark::State& state) { echoBesideRawAsio(state, 1, 5 << 20); }

BENCHMARK(echoSmallPackets)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(echoOneLargePacket)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A server whose game handling costs a fixed time per packet.
class SlowServer : public ferun::network::tcp::Server {
public:
    using Server::Server;
    void process(NetworkPacket& packet) override
    {
        if (packet.getID() < MessageID::firstGame) {
            Server::process(packet);
            return;
        }
        const Clock::time_point start = Clock::now();
        while (Clock::now() - start < cost) {
        }
        ++handled;
        longestPacket = std::max(longestPacket, secondsSince(start));
    }
    std::chrono::microseconds cost{20};
    std::size_t handled = 0;
    // A packet can take longer than its cost when the system takes the thread away meanwhile.
    double longestPacket = 0.0;
};

class SlowFactory : public ferun::network::Factory {
public:
    std::unique_ptr<ferun::network::tcp::Server> createServer(TCP& tcp) override
    {
        return std::make_unique<SlowServer>(tcp);
    }
};

// 10,000 small packets wait for the main thread; each costs 20 us to handle, 200 ms in all. The
// receive steps spread them over frames: the longest step stays within the budget plus the
// longest packet (a busy machine may stretch a packet beyond its 20 us).
void receiveStepUnderTenThousandPackets(benchmark::State& state)
{
    quietLog();
    constexpr std::size_t count = 10000;
    double longest = 0.0;
    double longestPacket = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        ferun::core::Timer budget{0.033};
        SlowFactory factory;
        TCP tcp(factory, budget, quietSettings());
        auto& server = static_cast<SlowServer&>(tcp.getServer());
        auto lock = server.lock();
        server.listen(lock, "127.0.0.1", 0, 4);
        const std::uint16_t port = server.getListeningPort(lock);
        lock.unlock();

        asio::io_context context;
        asio::ip::tcp::socket peer(context);
        peer.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        const std::vector<char> stream = frameStream(std::vector<std::vector<char>>(count, std::vector<char>(16, 'p')));
        asio::write(peer, asio::buffer(stream));
        for (;;) {
            auto waiting = server.lock();
            if (server.getReceivedCount(waiting) == count + 1) {
                break;
            }
            waiting.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        while (server.handled < count) {
            budget.reset();
            const Clock::time_point start = Clock::now();
            tcp.update();
            longest = std::max(longest, secondsSince(start));
            frames += 1.0;
            tcp.flush();
        }
        longestPacket = std::max(longestPacket, server.longestPacket);
    }
    state.counters["longest_step_ms"] = longest * 1e3;
    state.counters["budget_plus_one_ms"] = (0.033 + longestPacket) * 1e3;
    state.counters["ratio"] = longest / (0.033 + longestPacket);
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}

BENCHMARK(receiveStepUnderTenThousandPackets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A 5 MB packet for eight players: the peak memory while it is written is one packet, not eight.
void largePacketToEightConnections(benchmark::State& state)
{
    quietLog();
    constexpr std::size_t size = 5 << 20;
    constexpr int players = 8;
    std::int64_t worst = 0;
    for (auto _ : state) {
        ferun::core::Timer budget{0.033};
        EchoFactory factory;
        TCP tcp(factory, budget, quietSettings());
        ferun::network::tcp::Server& server = tcp.getServer();
        auto lock = server.lock();
        server.listen(lock, "127.0.0.1", 0, players);
        const std::uint16_t port = server.getListeningPort(lock);
        lock.unlock();

        // Each player reads its frame on a thread of its own, into memory taken beforehand.
        std::vector<std::vector<char>> received(players, std::vector<char>(size + 6));
        std::atomic<int> done{0};
        std::vector<std::thread> readers;
        asio::io_context context;
        std::vector<std::unique_ptr<asio::ip::tcp::socket>> sockets;
        for (int player = 0; player < players; ++player) {
            sockets.push_back(std::make_unique<asio::ip::tcp::socket>(context));
            sockets.back()->connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        }
        for (;;) {
            budget.reset();
            tcp.update();
            auto waiting = server.lock();
            std::size_t connected = 0;
            for (std::uint32_t slot = 0; slot < players; ++slot) {
                connected += server.getConnection(waiting, slot) != nullptr;
            }
            if (connected == players) {
                break;
            }
        }
        for (int player = 0; player < players; ++player) {
            readers.emplace_back([&, player] {
                asio::read(*sockets[player], asio::buffer(received[player].data(), 4));
                asio::read(*sockets[player], asio::buffer(received[player].data() + 4, size + 2));
                ++done;
            });
        }
        // Counted from the serialization of the packet on: the packet itself is one copy.
        ferun::bench::allocations::start();
        NetworkPacket packet(MessageID::firstGame, -1, -1);
        packet.encodeData(received[0].data(), size);
        server.enqueue(std::move(packet));
        while (done < players) {
            tcp.flush();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ferun::bench::allocations::stop();
        worst = std::max(worst, ferun::bench::allocations::getPeakBytes());
        for (std::thread& reader : readers) {
            reader.join();
        }
    }
    state.counters["peak_MB"] = static_cast<double>(worst) / 1e6;
    state.counters["packet_MB"] = static_cast<double>(size) / 1e6;
    state.counters["copied_per_player_MB"] = static_cast<double>(size) * players / 1e6;
    state.counters["ratio_to_one_packet"] = static_cast<double>(worst) / static_cast<double>(size);
}

BENCHMARK(largePacketToEightConnections)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
