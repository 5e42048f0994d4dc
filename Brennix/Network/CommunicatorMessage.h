#pragma once

#include "Ferun/Core/Message.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <string>

namespace ferun::core {
class Packet;
}

namespace brennix::world {
class Player;
class World;
} // namespace brennix::world

namespace brennix::network {

class Client;
class CommunicatorListener;
class Server;

// A game message of the session. Each class writes its body and reads it back; on the host,
// reading a client's message also applies it for the sending player, once the whole body has
// been read (a body that ends early leaves the packet invalid and applies nothing).
//
// connectionID: on the host the player the message is for (-1: every player), except a refusal
// LeaveMessage, which names the raw connection of a peer without a player; elsewhere the
// connection the message came on or goes to.
class CommunicatorMessage : public ferun::core::Message<CommunicatorListener>, public ferun::core::Serializable {
public:
    explicit CommunicatorMessage(std::int32_t connectionID = -1) : connectionID(connectionID) {}
    CommunicatorMessage(Server* server, std::int32_t connectionID) : connectionID(connectionID), server(server) {}
    CommunicatorMessage(Client* client, std::int32_t connectionID) : connectionID(connectionID), client(client) {}

    std::int32_t getConnectionID() const { return connectionID; }
    void setConnectionID(std::int32_t next) { connectionID = next; }
    // Asserts "server".
    Server& getServer() const;
    Server* findServer() const { return server; }
    // Asserts "client".
    Client& getClient() const;
    Client* findClient() const { return client; }
    void setClient(Client* next) { client = next; }
    // The client's replica when the message is bound to a client, else the host's world (asserts
    // "server").
    world::World& getWorld() const;
    // Who sent the message being applied, as the host's dispatch recorded it: the connection and
    // the player that connection holds (-1 when it holds none).
    std::int32_t getSenderConnectionID() const;
    std::int32_t getSenderPlayerID() const;
    // Null when the sender holds no player the world knows (always on a client).
    world::Player* getSenderPlayer() const;
    // Whether the body read whole and ended there; bytes past its end make it malformed (the
    // packet is then invalid, with a warning).
    static bool isWhole(ferun::core::Packet& packet);
    // The player's own update notice on the player list (the server forwards it to everyone).
    void publishPlayer(world::Player& player) const;
    // A name a peer gives a player or a unit: the host logs it and every screen shows it, so one
    // longer than a user name, holding a control character (a line break would forge lines of
    // the log and the chat) or no UTF-8 text makes the packet invalid with a warning that leaves
    // the text out. "what" names the name in that warning ("player", "unit").
    static void checkName(ferun::core::Packet& packet, const std::string& name, const char* what);
    // Whether a text from a peer holds a control character (C0, DEL, C1) or a line or paragraph
    // separator: written to the log, a line break would forge lines of it.
    static bool holdsControlCharacter(const std::string& text);
    // Whether the bytes are UTF-8 throughout.
    static bool isUTF8(const std::string& text);
    // Whether the text has the form of a seat's key: seatKeyLength hexadecimal digits.
    static bool isSeatKey(const std::string& key);

protected:
    // The player a client's message is applied for: on the host, once the body read whole (see
    // isWhole), the sending player. Null on a client, for a malformed body and for a sender
    // without a player.
    world::Player* findApplyingSender(ferun::core::Packet& packet) const;
    // The same, but only in the lobby: the seats are settled when the game starts, and a running
    // game keeps them.
    world::Player* findSeatSender(ferun::core::Packet& packet) const;

private:
    std::int32_t connectionID;
    Server* server = nullptr;
    Client* client = nullptr;
};

} // namespace brennix::network
