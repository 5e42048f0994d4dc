#include "Brennix/World/Notification/NotificationManager.h"

#include "Brennix/World/Type/EntityManagerSerialization.h"
#include "Brennix/World/Notification/NotificationFactory.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Notification/QuestNotification.h"

namespace brennix::world {

void storeReceivedNotification(World& world, std::unique_ptr<Notification> notification, std::uint32_t id)
{
    notificationManagerOf(world).add(std::move(notification), id);
}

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

void NotificationManager::forgetQuest(const quest::Quest& quest)
{
    const auto forget = [&quest](Notification& notification) {
        if (auto* about = dynamic_cast<QuestNotification*>(&notification)) {
            about->forgetQuest(quest);
        }
    };
    for (const std::unique_ptr<Notification>& notification : pending) {
        forget(*notification);
    }
    forEach(forget);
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

namespace brennix::world {

void NotificationManager::serialize(ferun::core::Packet& packet, int pass) const
{
    serializeEntityManager<Notification>(packet, *this, notificationFactoryOf(world), pass);
}

bool NotificationManager::deserialize(ferun::core::Packet& packet, int pass)
{
    if (pass == 1) {
        pending.clear();
        clearRemovals();
        static_cast<ferun::core::EntityManager<Notification>&>(*this) = ferun::core::EntityManager<Notification>();
    }
    return deserializeEntityManager<Notification>(packet, *this, notificationFactoryOf(world), world, pass);
}

} // namespace brennix::world
