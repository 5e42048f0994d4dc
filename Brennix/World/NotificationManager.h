#pragma once

#include "Brennix/World/EntityManager.h"
#include "Brennix/World/Notification.h"
#include "Brennix/World/NotificationListener.h"
#include "Ferun/Core/Listenable.h"

#include <memory>
#include <vector>

namespace brennix::world {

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
    // Stored and announced at the next update, in the order queued.
    void enqueue(std::unique_ptr<Notification> notification);
    // Replays every stored notification, in id order, to one listener that came late.
    void notifyAll(NotificationListener& listener) const;

    void update(double elapsedTime) override;

    World& getWorld() const { return world; }

private:
    void addNotification(std::unique_ptr<Notification> notification);

    std::vector<std::unique_ptr<Notification>> pending;
    World& world;
};

} // namespace brennix::world
