#include "Support/MasterServer.h"

#include "Ferun/Core/Packet.h"
#include "Ferun/Core/PacketBuffer.h"
#include "Ferun/Network/GetServersMessage.h"
#include "Ferun/Network/MessageID.h"
#include "Ferun/Network/RelayID.h"
#include "Ferun/Network/ServersMessage.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <cstring>
#include <map>
#include <set>
#include <thread>

namespace ferun::test {

namespace asio = boost::asio;
using network::MessageID;

namespace {

// Relay frames of large game packets pass through here.
constexpr std::uint32_t frameLimit = 64u << 20;
// A link's handled input is let go of once this much has gathered.
constexpr std::size_t compactionStep = 1u << 20;

std::string bytesOf(const core::Packet& packet) { return std::string(packet.getData().begin(), packet.getData().end()); }

// A port on 127.0.0.1 on which nothing listens.
std::uint16_t closedPort(asio::io_context& context)
{
    asio::ip::tcp::acceptor probe(context, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return probe.local_endpoint().port();
}

} // namespace

struct MasterServer::State : std::enable_shared_from_this<State> {
    struct Session {
        explicit Session(asio::io_context& context) : socket(context) {}

        asio::ip::tcp::socket socket;
        Link link{network::noRelayID, "", 0, "", 0, false};
        // Bytes read; those from consumed on are not yet cut into frames. The handled ones are let
        // go of in large steps, not after every read: a relay of large frames would otherwise move
        // the part of a frame read so far to the front again and again.
        core::PacketBuffer input;
        std::size_t consumed = 0;
        // Frames waiting to be written, and those being written.
        core::PacketBuffer outgoing;
        core::PacketBuffer writing;
        // The links this one has relay sessions with.
        std::set<std::int32_t> peers;
        bool open = true;
    };

    State(const std::string& host, std::uint16_t port)
        : acceptor(context, asio::ip::tcp::endpoint(asio::ip::make_address(host), port))
    {
        unreachablePort = closedPort(context);
    }

    void start()
    {
        accept();
        thread = std::thread([self = shared_from_this()] { self->context.run(); });
    }

    void stop()
    {
        asio::post(context, [self = shared_from_this()] {
            boost::system::error_code ignored;
            self->acceptor.close(ignored);
            for (auto& [relayID, session] : self->sessions) {
                session->open = false;
                session->socket.close(ignored);
            }
            self->sessions.clear();
        });
        thread.join();
    }

    std::int32_t allocateRelayID()
    {
        for (;;) {
            const std::int32_t relayID = nextRelayID;
            nextRelayID = nextRelayID >= network::maxRelayID ? 0 : nextRelayID + 1;
            if (!sessions.count(relayID)) {
                return relayID;
            }
        }
    }

    void accept()
    {
        auto session = std::make_shared<Session>(context);
        acceptor.async_accept(session->socket, [self = shared_from_this(), session](const boost::system::error_code& error) {
            if (error) {
                return;
            }
            {
                std::lock_guard<std::mutex> lock(self->mutex);
                boost::system::error_code ignored;
                session->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
                const asio::ip::tcp::endpoint remote = session->socket.remote_endpoint(ignored);
                session->link.relayID = self->allocateRelayID();
                session->link.publicHost = remote.address().to_string();
                session->link.publicPort = remote.port();
                self->sessions[session->link.relayID] = session;
            }
            self->read(session);
            self->accept();
        });
    }

    // Reads what has arrived and handles every whole frame in it.
    void read(const std::shared_ptr<Session>& session)
    {
        // Straight behind what is already there.
        constexpr std::size_t chunk = 64 * 1024;
        const std::size_t before = session->input.size();
        session->input.resizeForOverwrite(before + chunk);
        session->socket.async_read_some(
            asio::buffer(session->input.data() + before, chunk),
            [self = shared_from_this(), session, before](const boost::system::error_code& error, std::size_t count) {
                if (error) {
                    self->close(session);
                    return;
                }
                core::PacketBuffer& input = session->input;
                input.resizeForOverwrite(before + count);
                std::size_t& at = session->consumed;
                {
                    std::lock_guard<std::mutex> lock(self->mutex);
                    while (input.size() - at >= 4) {
                        std::uint32_t length = 0;
                        std::memcpy(&length, input.data() + at, 4);
                        if (length > frameLimit) {
                            self->closeLocked(session);
                            return;
                        }
                        if (input.size() - at - 4 < length) {
                            break;
                        }
                        if (length >= 2 && session->open) {
                            self->handle(*session, input.data() + at + 4, length);
                        }
                        at += 4 + length;
                    }
                }
                if (at == input.size()) {
                    input.clear();
                    at = 0;
                } else if (at >= compactionStep) {
                    input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(at));
                    at = 0;
                }
                self->read(session);
            });
    }

    // A frame of the id and body for a link.
    void sendLocked(Session& session, std::uint16_t id, const std::string& body)
    {
        const std::uint32_t length = static_cast<std::uint32_t>(2 + body.size());
        char* at = append(session, 4 + length);
        std::memcpy(at, &length, 4);
        std::memcpy(at + 4, &id, 2);
        std::memcpy(at + 6, body.data(), body.size());
        startWrite(session);
    }

    // Room for count more bytes of frames at the end of what waits to be written.
    static char* append(Session& session, std::size_t count)
    {
        const std::size_t at = session.outgoing.size();
        session.outgoing.resizeForOverwrite(at + count);
        return session.outgoing.data() + at;
    }

    // Writes everything that waits, unless a write is under way (its completion writes the rest).
    void startWrite(Session& session)
    {
        if (!session.open || !session.writing.empty() || session.outgoing.empty()) {
            return;
        }
        session.writing.swap(session.outgoing);
        const std::shared_ptr<Session> owner = sessions.at(session.link.relayID);
        asio::async_write(session.socket, asio::buffer(session.writing),
                          [self = shared_from_this(), owner](const boost::system::error_code& error, std::size_t) {
                              if (error) {
                                  self->close(owner);
                                  return;
                              }
                              std::lock_guard<std::mutex> lock(self->mutex);
                              owner->writing.clear();
                              self->startWrite(*owner);
                          });
    }

    void close(const std::shared_ptr<Session>& session)
    {
        std::lock_guard<std::mutex> lock(mutex);
        closeLocked(session);
    }

    void closeLocked(const std::shared_ptr<Session>& session)
    {
        if (!session->open) {
            return;
        }
        session->open = false;
        boost::system::error_code ignored;
        session->socket.close(ignored);
        const std::int32_t relayID = session->link.relayID;
        // Every session through this link ends for the other side too.
        for (const std::int32_t peer : session->peers) {
            const auto other = sessions.find(peer);
            if (other != sessions.end()) {
                other->second->peers.erase(relayID);
                sendLocked(*other->second, MessageID::relaySessionEnd, encodeRelayID(relayID));
            }
        }
        servers.erase(relayID);
        sessions.erase(relayID);
    }

    static std::string encodeRelayID(std::int32_t relayID)
    {
        core::Packet body;
        body.encode(relayID);
        return bytesOf(body);
    }

    Session* find(std::int32_t relayID)
    {
        const auto found = sessions.find(relayID);
        return found == sessions.end() ? nullptr : found->second.get();
    }

    void handle(Session& from, const char* frame, std::size_t size)
    {
        std::uint16_t id = 0;
        std::memcpy(&id, frame, 2);
        if (id == MessageID::relayData) {
            if (recordRelayData) {
                messages.push_back({from.link.relayID, id, std::string(frame + 2, frame + size)});
            }
            forward(from, frame, size);
            return;
        }
        messages.push_back({from.link.relayID, id, std::string(frame + 2, frame + size)});
        core::Packet body;
        body.encodeData(frame + 2, size - 2);
        switch (id) {
        case MessageID::announce: {
            std::string host;
            std::uint16_t port = 0;
            body.decode(host);
            body.decode(port);
            if (body.isValid()) {
                from.link.privateHost = host;
                from.link.privatePort = port;
                from.link.announced = true;
            }
            break;
        }
        case MessageID::serverInfo: {
            network::ServerInfoMessage record;
            if (record.decode(body)) {
                record.connectionIDOnRelay = from.link.relayID;
                if (record.address.empty()) {
                    record.address = from.link.publicHost;
                }
                servers[from.link.relayID] = record;
            }
            break;
        }
        case MessageID::removeServerInfo:
            servers.erase(from.link.relayID);
            break;
        case MessageID::getServers: {
            network::GetServersMessage request;
            request.deserialize(body);
            network::ServersMessage answer;
            for (const auto& [relayID, record] : servers) {
                if (request.projectName.empty() || record.projectName == request.projectName) {
                    answer.servers.push_back(record);
                }
            }
            core::Packet packet;
            answer.serialize(packet);
            sendLocked(from, MessageID::servers, bytesOf(packet));
            break;
        }
        case MessageID::punchHoleRequest: {
            std::int32_t hostID = network::noRelayID;
            body.decode(hostID);
            if (body.isValid()) {
                introduce(from, hostID);
            }
            break;
        }
        case MessageID::relaySessionStart: {
            std::int32_t hostID = network::noRelayID;
            body.decode(hostID);
            if (body.isValid()) {
                startRelay(from, hostID);
            }
            break;
        }
        case MessageID::relaySessionEnd: {
            std::int32_t peerID = network::noRelayID;
            body.decode(peerID);
            if (!body.isValid() || !from.peers.erase(peerID)) {
                break;
            }
            if (Session* peer = find(peerID)) {
                peer->peers.erase(from.link.relayID);
                sendLocked(*peer, MessageID::relaySessionEnd, encodeRelayID(from.link.relayID));
            }
            break;
        }
        default:
            break;
        }
    }

    std::string introduction(const Link& other, std::uint8_t nonce, bool challenger) const
    {
        core::Packet body;
        if (punchMode == PunchMode::unreachable) {
            body.encode("127.0.0.1");
            body.encode(unreachablePort);
            body.encode("127.0.0.1");
            body.encode(unreachablePort);
        } else {
            body.encode(other.publicHost);
            body.encode(other.publicPort);
            body.encode(other.privateHost);
            body.encode(other.privatePort);
        }
        body.encode(nonce);
        body.encode(static_cast<std::uint8_t>(challenger ? 1 : 0));
        return bytesOf(body);
    }

    void introduce(Session& from, std::int32_t hostID)
    {
        if (punchMode == PunchMode::ignore) {
            return;
        }
        Session* host = find(hostID);
        if (punchMode == PunchMode::refuse || !host || host == &from) {
            sendLocked(from, MessageID::punchHoleCancel, "");
            return;
        }
        // A different nonce for every introduction, never the same twice in a row.
        nonce = static_cast<std::uint8_t>(nonce * 5 + 77);
        sendLocked(from, MessageID::punchHoleStart, introduction(host->link, nonce, true));
        sendLocked(*host, MessageID::punchHoleStart, introduction(from.link, nonce, false));
    }

    void startRelay(Session& from, std::int32_t hostID)
    {
        Session* host = find(hostID);
        if (!host || host == &from) {
            sendLocked(from, MessageID::relaySessionEnd, encodeRelayID(hostID));
            return;
        }
        from.peers.insert(hostID);
        host->peers.insert(from.link.relayID);
        const auto established = [](const Link& other) {
            core::Packet body;
            body.encode(other.publicHost);
            body.encode(other.publicPort);
            body.encode(other.relayID);
            return bytesOf(body);
        };
        sendLocked(from, MessageID::relaySessionEstablished, established(host->link));
        sendLocked(*host, MessageID::relaySessionEstablished, established(from.link));
    }

    // Relay data goes to the other end of a session with the sender's relay id in place of the
    // receiver's; for a link without such a session the sender hears that it has ended.
    void forward(Session& from, const char* frame, std::size_t size)
    {
        if (size < 6) {
            return;
        }
        std::int32_t peerID = network::noRelayID;
        std::memcpy(&peerID, frame + 2, 4);
        Session* peer = from.peers.count(peerID) ? find(peerID) : nullptr;
        if (!peer) {
            sendLocked(from, MessageID::relaySessionEnd, encodeRelayID(peerID));
            return;
        }
        // The frame goes on as it came, with the sender's relay id in place of the receiver's.
        if (!peer->open) {
            return;
        }
        const std::uint32_t length = static_cast<std::uint32_t>(size);
        char* at = append(*peer, 4 + size);
        std::memcpy(at, &length, 4);
        std::memcpy(at + 4, frame, size);
        std::memcpy(at + 6, &from.link.relayID, 4);
        startWrite(*peer);
    }

    asio::io_context context;
    asio::ip::tcp::acceptor acceptor;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::int32_t, std::shared_ptr<Session>> sessions;
    std::map<std::int32_t, network::ServerInfoMessage> servers;
    std::vector<Message> messages;
    PunchMode punchMode = PunchMode::introduce;
    std::int32_t nextRelayID = 0;
    std::uint8_t nonce = 0;
    std::uint16_t unreachablePort = 0;
    bool recordRelayData = true;
};

MasterServer::MasterServer(const std::string& host, std::uint16_t port) : state(std::make_shared<State>(host, port))
{
    state->start();
}

MasterServer::~MasterServer() { state->stop(); }

std::uint16_t MasterServer::getPort() const { return state->acceptor.local_endpoint().port(); }

void MasterServer::setPunchMode(PunchMode mode)
{
    std::lock_guard<std::mutex> lock(state->mutex);
    state->punchMode = mode;
}

void MasterServer::setRecordRelayData(bool record)
{
    std::lock_guard<std::mutex> lock(state->mutex);
    state->recordRelayData = record;
}

void MasterServer::setNextRelayID(std::int32_t relayID)
{
    std::lock_guard<std::mutex> lock(state->mutex);
    state->nextRelayID = relayID;
}

std::vector<MasterServer::Message> MasterServer::getMessages(std::uint16_t id) const
{
    std::lock_guard<std::mutex> lock(state->mutex);
    std::vector<Message> result;
    for (const Message& message : state->messages) {
        if (id == 0 || message.id == id) {
            result.push_back(message);
        }
    }
    return result;
}

std::size_t MasterServer::count(std::uint16_t id) const { return getMessages(id).size(); }

std::vector<MasterServer::Link> MasterServer::getLinks() const
{
    std::lock_guard<std::mutex> lock(state->mutex);
    std::vector<Link> links;
    for (const auto& [relayID, session] : state->sessions) {
        links.push_back(session->link);
    }
    return links;
}

std::optional<MasterServer::Link> MasterServer::findLink(std::uint16_t publicPort) const
{
    for (const Link& link : getLinks()) {
        if (link.publicPort == publicPort) {
            return link;
        }
    }
    return std::nullopt;
}

std::vector<network::ServerInfoMessage> MasterServer::getServers() const
{
    std::lock_guard<std::mutex> lock(state->mutex);
    std::vector<network::ServerInfoMessage> result;
    for (const auto& [relayID, record] : state->servers) {
        result.push_back(record);
    }
    return result;
}

std::uint8_t MasterServer::getLastNonce() const
{
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->nonce;
}

void MasterServer::send(std::int32_t relayID, std::uint16_t id, const std::string& body)
{
    asio::post(state->context, [state = state, relayID, id, body] {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (State::Session* session = state->find(relayID)) {
            state->sendLocked(*session, id, body);
        }
    });
}

void MasterServer::dropLink(std::int32_t relayID)
{
    asio::post(state->context, [state = state, relayID] {
        std::lock_guard<std::mutex> lock(state->mutex);
        const auto found = state->sessions.find(relayID);
        if (found != state->sessions.end()) {
            state->closeLocked(std::shared_ptr<State::Session>(found->second));
        }
    });
}

bool MasterServer::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) const
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace ferun::test
