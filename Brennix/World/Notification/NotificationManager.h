#pragma once

#include "Brennix/World/Entity/EntityManager.h"
#include "Brennix/World/Notification/Notification.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Ferun/Core/Listenable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {

namespace quest {
class Quest;
}

// The notifications of all players, side by side; listeners filter by player. None is removed
// while the world lives.
class NotificationManager : public EntityManager<Notification>, public ferun::core::Listenable<NotificationListener> {
public:
    explicit NotificationManager(World& world) : world(world) {}
    ~NotificationManager() override;

    // Stores the notification (in the first free slot unless it carries an id) and returns it;
    // the caller announces it.
    template <typename N>
    N& add(std::unique_ptr<N> notification)
    {
        N& stored = *notification;
        addNotification(std::move(notification));
        return stored;
    }
    // Stores the notification under the id it came with (a save, a peer); throws "Entity
    // already exists." when the id is taken.
    template <typename N>
    N& add(std::unique_ptr<N> notification, std::uint32_t id)
    {
        N& stored = *notification;
        EntityManager<Notification>::add(std::move(notification), id);
        return stored;
    }
    // Stored and announced at the next update, in the order queued.
    void enqueue(std::unique_ptr<Notification> notification);
    // Replays every stored notification, in id order, to one listener that came late.
    void notifyAll(NotificationListener& listener) const;
    // The quest's notifications, stored and queued, let go of it before it is freed.
    void forgetQuest(const quest::Quest& quest);

    void update(double elapsedTime) override;

    // The save form of one pass, through the world's notification factory: the first pass
    // writes the count and each notification's type name, id and record, later passes only the
    // records again. Reading the first pass empties the manager first; a short or corrupt
    // stream leaves the packet invalid and the answer false.
    void serialize(ferun::core::Packet& packet, int pass) const;
    bool deserialize(ferun::core::Packet& packet, int pass);

    World& getWorld() const { return world; }

private:
    void addNotification(std::unique_ptr<Notification> notification);

    std::vector<std::unique_ptr<Notification>> pending;
    World& world;
};

} // namespace brennix::world
