#include "Brennix/World/NotificationManager.h"

namespace brennix::world {

NotificationManager::~NotificationManager() = default;

void NotificationManager::addNotification(std::unique_ptr<Notification> notification)
{
    EntityManager<Notification>::add(std::move(notification));
}

void NotificationManager::enqueue(std::unique_ptr<Notification> notification) { pending.push_back(std::move(notification)); }

void NotificationManager::notifyAll(NotificationListener& listener) const
{
    forEach([&listener](Notification& notification) { notification.notifyOccured(listener); });
}

void NotificationManager::update(double elapsedTime)
{
    // Announcements may queue more: those wait for the next update.
    std::vector<std::unique_ptr<Notification>> queued = std::move(pending);
    pending.clear();
    for (std::unique_ptr<Notification>& notification : queued) {
        Notification& stored = *notification;
        addNotification(std::move(notification));
        stored.broadcastOccured(getListeners());
    }
    EntityManager<Notification>::update(elapsedTime);
}

} // namespace brennix::world
