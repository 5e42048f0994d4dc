#pragma once

#include "Brennix/World/Type/EntityTypeSerializer.h"
#include "Brennix/World/Notification/Notification.h"
#include "Ferun/Core/Factory.h"

#include <memory>

namespace brennix::world {

// Re-creates the notifications of a save by their type names ("CityGrown", "FactionDiscovered"
// ...), each empty and ready to read its record, and writes the name in front of each.
class NotificationFactory : public ferun::core::Factory<Notification, World&>,
                            public EntityTypeSerializer<Notification> {
public:
    // Registers the kinds under their names.
    explicit NotificationFactory(World& world);
    NotificationFactory(const NotificationFactory&) = delete;
    NotificationFactory& operator=(const NotificationFactory&) = delete;
    ~NotificationFactory() override;

    // Reads a type name and makes the empty notification of that kind; throws "Invalid
    // notification: \"<name>\"." for a name no kind has (a short packet reads as the empty name).
    std::unique_ptr<Notification> deserialize(ferun::core::Packet& packet, World& world) const;
    // Writes the notification's type name.
    void serializeType(ferun::core::Packet& packet, const Notification& notification) const;

    std::unique_ptr<Notification> create(ferun::core::Packet& packet, World& world) const override
    {
        return deserialize(packet, world);
    }
    void writeType(ferun::core::Packet& packet, const Notification& notification) const override
    {
        serializeType(packet, notification);
    }

private:
    World& world;
};

} // namespace brennix::world
