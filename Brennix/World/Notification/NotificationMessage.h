#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Message.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <memory>

namespace brennix::world {

class Notification;
class World;

template <typename X>
class GenericNotification;
template <typename X>
class SpecificNotificationListener;

// Stores a notification read from a peer under the id it came with (throws "Entity already
// exists." when the id is taken). Kept out of line so this header needs no world.
void storeReceivedNotification(World& world, std::unique_ptr<Notification> notification, std::uint32_t id);

// A message about one stored notification of kind X; it never owns the notification.
template <typename X>
class NotificationMessage : public ferun::core::Message<SpecificNotificationListener<X>>,
                            public ferun::core::Serializable {
public:
    explicit NotificationMessage(X& notification) : notification(&notification), world(notification.getWorld()) {}
    // Empty, to be read from a peer.
    explicit NotificationMessage(World& world) : world(world) {}

    // Asserts "notification".
    X& getNotification() const
    {
        FERUN_ASSERT(notification);
        return *notification;
    }
    X* findNotification() const { return notification; }
    World& getWorld() const { return world; }

protected:
    void setNotification(X* next) { notification = next; }

private:
    X* notification = nullptr;
    World& world;
};

// The notification occurred (or is replayed to a listener that came late). Its network form
// is the notification's id and record: reading it makes the notification and stores it in the
// receiving world once the whole record was read.
template <typename X>
class NotificationOccuredMessage : public NotificationMessage<X> {
public:
    using NotificationMessage<X>::NotificationMessage;

    // Both are defined beside the kinds, once for each (NotificationFactory.cpp): a message of
    // one kind never needs the others complete.
    void serialize(ferun::core::Packet& packet) const override;
    // A record that is short or names a bad id stores nothing: the packet is invalid and the
    // message stays without notification.
    void deserialize(ferun::core::Packet& packet) override;
};

// The player pressed the notification's entry; it stays on this machine and carries nothing.
template <typename X>
class NotificationPressedMessage : public NotificationMessage<X> {
public:
    using NotificationMessage<X>::NotificationMessage;

    void serialize(ferun::core::Packet&) const override {}
    void deserialize(ferun::core::Packet&) override {}
};

// The two handlers of one kind; both do nothing unless overridden.
template <typename X>
class SpecificNotificationListener {
public:
    virtual ~SpecificNotificationListener() = default;
    virtual void onMessage(const NotificationPressedMessage<X>& message) { static_cast<void>(message); }
    virtual void onMessage(const NotificationOccuredMessage<X>& message) { static_cast<void>(message); }
};

} // namespace brennix::world
