#pragma once

#include "Ferun/Core/Version.h"

#include <cstdint>

namespace ferun::core {
class Packet;
class Serializable;
} // namespace ferun::core

namespace brennix::world {

class Player;
class World;

// Drives every write and read of the world and of its entities in five passes over the same
// object: entities are created in the first pass only, and references between them are written
// and read from the second on, when everything they can point to exists on the reading side.
// It also carries what versioned and network readers ask: the version of the data and the
// connection and player a received message came from. One per world; main thread only.
class Serializer {
public:
    static constexpr int passCount = 5;

    explicit Serializer(World& world, const ferun::core::Version& version = ferun::core::Version::getRunning())
        : world(world), version(version)
    {
    }

    // Calls the object's serialize once per pass, 1 to 5.
    void serialize(ferun::core::Packet& packet, const ferun::core::Serializable& object);
    // Calls the object's deserialize once per pass, 1 to 5; a pass that leaves the packet
    // invalid ends the read (what follows would be read out of step).
    void deserialize(ferun::core::Packet& packet, ferun::core::Serializable& object);

    // The pass in progress (1 to 5); after a run, the pass it found.
    int getPass() const { return pass; }
    void setPass(int next) { pass = next; }
    // The version of the data being read or written: the running one unless a save or a joined
    // world is being read.
    const ferun::core::Version& getVersion() const { return version; }
    void setVersion(const ferun::core::Version& next) { version = next; }

    // Where the network message being read came from: -1 when unknown or not a player.
    std::int32_t getSenderConnectionID() const { return senderConnectionID; }
    void setSenderConnectionID(std::int32_t next) { senderConnectionID = next; }
    std::int32_t getSenderPlayerID() const { return senderPlayerID; }
    void setSenderPlayerID(std::int32_t next) { senderPlayerID = next; }
    // The message being read came from that player.
    bool isPlayer(const Player& player) const;

    World& getWorld() const { return world; }

private:
    World& world;
    // Starts at 1: the lobby encodings and single-entity readers outside a five-pass run read
    // their first-pass records.
    int pass = 1;
    std::int32_t senderConnectionID = -1;
    std::int32_t senderPlayerID = -1;
    ferun::core::Version version;
};

} // namespace brennix::world
