#pragma once

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Message.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <string>

namespace brennix::world {

class Player;
class World;
class WorldListener;

// A message about the world as a whole. Its own network form is empty; the kinds below add
// theirs.
class WorldMessage : public ferun::core::Message<WorldListener>, public ferun::core::Serializable {
public:
    explicit WorldMessage(World& world) : world(world) {}

    World& getWorld() const { return world; }

    void serialize(ferun::core::Packet&) const override {}
    void deserialize(ferun::core::Packet&) override {}

private:
    World& world;
};

// About a save file: its path, which stays on this machine.
class GameSaveFileMessage : public WorldMessage {
public:
    GameSaveFileMessage(World& world, std::string path) : WorldMessage(world), path(std::move(path)) {}
    explicit GameSaveFileMessage(World& world) : WorldMessage(world) {}

    const std::string& getPath() const { return path; }

private:
    std::string path;
};

// The processing of one player's turn: the player's id in one byte (a player above 255 cannot be
// described and is refused when written). Reading resolves it in the player manager (throws
// "Entity does not exist." for an id nobody holds).
class WorldProcessingMessage : public WorldMessage {
public:
    explicit WorldProcessingMessage(Player& player);
    explicit WorldProcessingMessage(World& world) : WorldMessage(world) {}

    // Asserts "player".
    Player& getPlayer() const
    {
        FERUN_ASSERT(player);
        return *player;
    }

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    Player* player = nullptr;
};

// Control of this machine passed to another human player of a hotseat game.
class ControllerChangedMessage : public WorldMessage {
public:
    using WorldMessage::WorldMessage;
};

class GameLoadedMessage : public GameSaveFileMessage {
public:
    using GameSaveFileMessage::GameSaveFileMessage;
};

class GameSavedMessage : public GameSaveFileMessage {
public:
    using GameSaveFileMessage::GameSaveFileMessage;
};

// A save that was started could not be written (the disk, the folder or the compressor
// failed); the previous file at the path, if any, is unchanged. Sent on the main thread once the
// writer has ended, so the game can tell the player.
class GameSaveFailedMessage : public GameSaveFileMessage {
public:
    GameSaveFailedMessage(World& world, std::string path, std::string reason)
        : GameSaveFileMessage(world, std::move(path)), reason(std::move(reason))
    {
    }

    const std::string& getReason() const { return reason; }

private:
    std::string reason;
};

class LoadingGameMessage : public GameSaveFileMessage {
public:
    using GameSaveFileMessage::GameSaveFileMessage;
};

// Bracket the added messages of every entity that the world sends when a scene is built for it.
class SendingCreationMessagesCompleteMessage : public WorldMessage {
public:
    using WorldMessage::WorldMessage;
};

class SendingCreationMessagesStartedMessage : public WorldMessage {
public:
    using WorldMessage::WorldMessage;
};

// A hotseat game passes the turn to the human player whose turn it is.
class ShowHotseatMenuMessage : public WorldMessage {
public:
    ShowHotseatMenuMessage(World& world, Player& player) : WorldMessage(world), player(player) {}

    Player& getPlayer() const { return player; }

private:
    Player& player;
};

class TurnEndedMessage : public WorldMessage {
public:
    using WorldMessage::WorldMessage;
};

// The turn timer changed: its whole state (42 bytes), which a client takes over.
class TurnTimerUpdatedMessage : public WorldMessage {
public:
    using WorldMessage::WorldMessage;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
};

// A turn group started: the current turn group, which a client takes over.
class TurnStartedMessage : public WorldMessage {
public:
    using WorldMessage::WorldMessage;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
};

// A new game was made or a game loaded. Its network form is a save without the file: the save's
// header, then the world in its five passes. Reading it loads that world into the receiving one
// as loading a save does; a world that cannot be read (a version this program does not support,
// a damaged record) makes the packet invalid and leaves the receiving world cleared.
class WorldCreatedMessage : public WorldMessage {
public:
    using WorldMessage::WorldMessage;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
};

class WorldDestroyedMessage : public WorldMessage {
public:
    using WorldMessage::WorldMessage;
};

// The options of the game changed (or a new turn began): the parameters in the five passes of
// the world's serializer, which a client reads into its own.
class WorldParametersUpdatedMessage : public WorldMessage {
public:
    using WorldMessage::WorldMessage;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
};

class WorldProcessingCompleteMessage : public WorldProcessingMessage {
public:
    using WorldProcessingMessage::WorldProcessingMessage;
};

// Reading it also makes the player's turn group the current one.
class WorldProcessingStartedMessage : public WorldProcessingMessage {
public:
    using WorldProcessingMessage::WorldProcessingMessage;

    void deserialize(ferun::core::Packet& packet) override;
};

} // namespace brennix::world
