#pragma once

#include "Brennix/World/Entity.h"

#include <cstdint>
#include <string>

namespace ferun::core {
class Packet;
template <typename T>
class Listeners;
} // namespace ferun::core

namespace brennix::world {

class NotificationListener;
class Player;

// The world's record of one event that one player should learn of. The notification manager
// owns it; its listeners hear it when it occurs, typed by its kind (GenericNotification<X>).
// A notification never owns what it names: players, tiles and types may be null after reading.
class Notification : public Entity {
public:
    // For the player, stamped with the current turn group and turn.
    explicit Notification(Player& player);
    // Empty, to be read from a stream.
    explicit Notification(World& world);
    ~Notification() override;

    // A notification has no updated message: the step only clears the flag.
    void onUpdated() override { updated = false; }

    // The kind's type name, also the key of its texts.
    virtual std::string getName() const = 0;
    // "Notifications/" + name, looked up with fallback.
    virtual std::string getTitle() const;
    // "Notifications/" + name + "Summary", looked up with fallback.
    virtual std::string getSummary() const;
    virtual bool isAlert() const { return false; }
    // Recent from its turn until the controlled player's turn group comes round again.
    virtual bool isRecent() const;

    virtual void notifyOccured(NotificationListener& listener) = 0;
    virtual void broadcastOccured(ferun::core::Listeners<NotificationListener>& listeners) = 0;
    virtual void notifyPressed(NotificationListener& listener) = 0;

    // Asserts "player".
    Player& getPlayer() const;
    Player* findPlayer() const { return player; }
    std::int32_t getTurnGroup() const { return turnGroup; }
    std::int32_t getTurn() const { return turn; }

    // The player's id, the low byte of the turn group and the low 16 bits of the turn; each
    // kind appends its own fields. A player id that names nobody reads as no player.
    virtual void serialize(ferun::core::Packet& packet) const;
    virtual void deserialize(ferun::core::Packet& packet);

private:
    Player* player = nullptr;
    std::int32_t turnGroup = 0;
    std::int32_t turn = 0;
};

} // namespace brennix::world
