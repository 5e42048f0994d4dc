#pragma once

#include "Ferun/Network/ServerInfoMessage.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ferun::test {

// A master server of our own, for tests: a small real TCP service on its own thread that speaks
// the game's framing (a 32-bit length, the 16-bit id, the body). Every connection is a link with a
// relay id of its own (0 to 65534; 65535 means none and is never handed out). It
// - records the private endpoint a link announces (id 9) beside its public one as seen here;
// - stores a link's game record (15) with the link's relay id, removes it (17), and answers a
//   list request (6) with the records of that project (16);
// - answers a punch request (10) by introducing the two links to each other (13 to both, with the
//   same nonce and the challenger flag for the asking side only), or refuses it (14);
// - answers a relay request (21) by starting a session (20 to both), or refuses it (19), forwards
//   relay data (18) between the two ends of a session with the sender's relay id, passes a session's
//   end (19) on, and ends every session of a link that goes.
// Whatever reaches it is recorded for the test to look at.
class MasterServer {
public:
    enum class PunchMode {
        // Introduce with the endpoints as seen and as announced.
        introduce,
        // Introduce with endpoints where nothing listens: no punch can complete.
        unreachable,
        // Answer 14.
        refuse,
        // Answer nothing.
        ignore,
    };

    // One message that reached the master server: the relay id of the link it came on, its id and
    // the body after the id.
    struct Message {
        std::int32_t relayID;
        std::uint16_t id;
        std::string body;
    };

    struct Link {
        std::int32_t relayID;
        std::string publicHost;
        std::uint16_t publicPort;
        std::string privateHost;
        std::uint16_t privatePort;
        bool announced;
    };

    // Listens on the host and port (0: one chosen by the system).
    explicit MasterServer(const std::string& host = "127.0.0.1", std::uint16_t port = 0);
    MasterServer(const MasterServer&) = delete;
    MasterServer& operator=(const MasterServer&) = delete;
    ~MasterServer();

    std::uint16_t getPort() const;

    void setPunchMode(PunchMode mode);
    // Whether the bodies of relay data are recorded (a benchmark's traffic need not be).
    void setRecordRelayData(bool record);
    // The relay id the next link gets (ids in use are skipped; after 65534 comes 0).
    void setNextRelayID(std::int32_t relayID);

    // Recorded messages of one id (all for 0).
    std::vector<Message> getMessages(std::uint16_t id = 0) const;
    std::size_t count(std::uint16_t id) const;
    std::vector<Link> getLinks() const;
    // The link whose far end uses this local port.
    std::optional<Link> findLink(std::uint16_t publicPort) const;
    std::vector<network::ServerInfoMessage> getServers() const;
    // The nonce of the latest introduction.
    std::uint8_t getLastNonce() const;

    // Sends a message of the master server's to a link.
    void send(std::int32_t relayID, std::uint16_t id, const std::string& body = {});
    // Closes a link as if its connection were lost.
    void dropLink(std::int32_t relayID);
    // Waits until the condition holds; false when the limit passed first.
    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) const;

private:
    struct State;
    std::shared_ptr<State> state;
};

} // namespace ferun::test
