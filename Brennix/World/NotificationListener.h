#pragma once

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Message.h"

namespace brennix::world {

class PlayerLostNotification;
class PlayerWonEliminationNotification;
class ResearchCompletedNotification;
class ResourcesGainedTileNotification;
class TileCapturedNotification;
class CityGrownNotification;
class World;

template <typename X>
class SpecificNotificationListener;

// A message about one stored notification of kind X; it never owns the notification.
template <typename X>
class NotificationMessage : public ferun::core::Message<SpecificNotificationListener<X>> {
public:
    explicit NotificationMessage(X& notification) : notification(&notification), world(notification.getWorld()) {}
    explicit NotificationMessage(World& world) : world(world) {}

    // Asserts "notification".
    X& getNotification() const
    {
        FERUN_ASSERT(notification);
        return *notification;
    }
    World& getWorld() const { return world; }

private:
    X* notification = nullptr;
    World& world;
};

// The notification occurred (or is replayed to a listener that came late).
template <typename X>
class NotificationOccuredMessage : public NotificationMessage<X> {
public:
    using NotificationMessage<X>::NotificationMessage;
};

// The player pressed the notification's entry; it stays on this machine.
template <typename X>
class NotificationPressedMessage : public NotificationMessage<X> {
public:
    using NotificationMessage<X>::NotificationMessage;
};

// The two handlers of one kind; both do nothing unless overridden.
template <typename X>
class SpecificNotificationListener {
public:
    virtual ~SpecificNotificationListener() = default;
    virtual void onMessage(const NotificationPressedMessage<X>& message) { static_cast<void>(message); }
    virtual void onMessage(const NotificationOccuredMessage<X>& message) { static_cast<void>(message); }
};

// Hears the notifications of every kind, each typed: a listener overrides the kinds it uses.
class NotificationListener : public ferun::core::Listener,
                             public SpecificNotificationListener<ResourcesGainedTileNotification>,
                             public SpecificNotificationListener<TileCapturedNotification>,
                             public SpecificNotificationListener<CityGrownNotification>,
                             public SpecificNotificationListener<ResearchCompletedNotification>,
                             public SpecificNotificationListener<PlayerLostNotification>,
                             public SpecificNotificationListener<PlayerWonEliminationNotification> {
public:
    using SpecificNotificationListener<CityGrownNotification>::onMessage;
    using SpecificNotificationListener<PlayerLostNotification>::onMessage;
    using SpecificNotificationListener<PlayerWonEliminationNotification>::onMessage;
    using SpecificNotificationListener<ResearchCompletedNotification>::onMessage;
    using SpecificNotificationListener<ResourcesGainedTileNotification>::onMessage;
    using SpecificNotificationListener<TileCapturedNotification>::onMessage;
};

} // namespace brennix::world
