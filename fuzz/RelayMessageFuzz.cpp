#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Timer.h"
#include "Ferun/Network/Factory.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/Packet.h"
#include "Ferun/Network/TCP/Client.h"
#include "Ferun/Network/TCP/Connection.h"
#include "Ferun/Network/TCP/Facilitator.h"
#include "Ferun/Network/TCP/Server.h"
#include "Ferun/Network/TCP/TCP.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

// What the master server, a hostile peer posing as it, or a stranger on a punching port can send:
// punch-hole, relay and session messages from any sender, into the game client, the game server
// and the facilitator of a running TCP layer whose master-server link is up and whose server
// listens. Nothing may throw, crash or leave more connections than there are slots, and nothing
// may reach another machine: punch endpoints are limited to this one.
namespace {

namespace asio = boost::asio;
using ferun::network::MessageID;
using ferun::network::Packet;
using ferun::network::tcp::Connection;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

constexpr std::uint32_t serverSlots = 8;

class Harness {
public:
    Harness() : tcp(factory, budget, settings())
    {
        ferun::core::logger.setLogFile({});
        // The master server's end of the link: it takes whatever the client writes and drops it.
        acceptor = std::make_unique<asio::ip::tcp::acceptor>(
            context, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        const std::uint16_t port = acceptor->local_endpoint().port();
        drain = std::thread([this] {
            asio::ip::tcp::socket socket(context);
            acceptor->accept(socket);
            char buffer[65536];
            boost::system::error_code error;
            while (!error) {
                socket.read_some(asio::buffer(buffer), error);
            }
        });
        drain.detach();
        tcp.getClient().connectToMasterServer("127.0.0.1", port);
        for (;;) {
            frame();
            auto lock = tcp.getClient().lock();
            const Connection* link = tcp.getClient().getConnection(lock, 1);
            if (link && link->getState() == Connection::State::CONNECTED) {
                break;
            }
        }
        tcp.getClient().announceToMasterServer(1);
        tcp.getServer().listenLocked("127.0.0.1", 0, serverSlots);
    }

    void frame()
    {
        budget.reset();
        tcp.update();
        tcp.flush();
    }

    void run(const std::uint8_t* data, std::size_t size)
    {
        for (std::size_t at = 0; at + 4 <= size;) {
            const std::uint8_t target = data[at] % 4;
            const std::uint8_t sender = data[at] / 4 % 4;
            std::uint16_t id = 0;
            std::memcpy(&id, data + at + 1, 2);
            // Mostly the ids of interest.
            if (data[at] >= 128) {
                id = static_cast<std::uint16_t>(MessageID::punchHoleAcknowledge + id % 11);
            }
            const std::size_t length = std::min<std::size_t>(data[at + 3], size - at - 4);
            at += 4;
            ferun::core::Packet body;
            if (id == MessageID::punchHoleStart && target == 0) {
                body = punchBody(data + at, length);
            } else {
                body.encodeData(data + at, length);
            }
            at += length;
            Packet packet(id, std::move(body), -1, sender);
            // The read position stands after the id, as for a received packet.
            switch (target) {
            case 0:
                // From the link itself.
                packet.setSenderID(1);
                tcp.getClient().process(packet);
                break;
            case 1:
                tcp.getClient().process(packet);
                break;
            case 2:
                tcp.getServer().process(packet);
                break;
            default:
                tcp.getFacilitator().process(packet);
                break;
            }
        }
        frame();
        {
            auto lock = tcp.getServer().lock();
            check(tcp.getServer().getConnectionSlotCount(lock) == serverSlots);
        }
        // The next input starts from the same state.
        tcp.getServer().disconnect(-1);
        tcp.getClient().disconnect(0);
        tcp.getFacilitator().stop();
        frame();
        frame();
    }

private:
    static ferun::network::tcp::TCPSettings settings()
    {
        ferun::network::tcp::TCPSettings settings;
        settings.pingInterval = std::chrono::hours(1);
        settings.punchRequestTimeout = std::chrono::milliseconds(5);
        settings.punchTimeout = std::chrono::milliseconds(5);
        return settings;
    }

    // An introduction whose endpoints stay on this machine, with ports, nonce and role from the input.
    static ferun::core::Packet punchBody(const std::uint8_t* data, std::size_t size)
    {
        static const char* const hosts[] = {"", "127.0.0.1", "localhost", "::1"};
        std::uint8_t bytes[8] = {};
        std::memcpy(bytes, data, std::min<std::size_t>(size, sizeof(bytes)));
        ferun::core::Packet body;
        if (size == 0) {
            return body;
        }
        body.encode(hosts[bytes[0] % 4]);
        body.encode(static_cast<std::uint16_t>(bytes[1] | bytes[2] << 8));
        if (size > 3) {
            body.encode(hosts[bytes[3] % 4]);
            body.encode(static_cast<std::uint16_t>(bytes[4] | bytes[5] << 8));
        }
        for (std::size_t index = 6; index < std::min<std::size_t>(size, 8); ++index) {
            body.encode(bytes[index]);
        }
        return body;
    }

    ferun::core::Timer budget{0.033};
    ferun::network::Factory factory;
    ferun::network::tcp::TCP tcp;
    asio::io_context context;
    std::unique_ptr<asio::ip::tcp::acceptor> acceptor;
    std::thread drain;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness* harness = new Harness();
    harness->run(data, size);
    return 0;
}
