#pragma once

#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Entity/EntityRemovedMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class Building;
class BuildingListener;

using BuildingAddedMessage = EntityAddedMessage<Building, BuildingListener>;
using BuildingUpdatedMessage = EntityUpdatedMessage<Building, BuildingListener>;
using BuildingRemovedMessage = EntityRemovedMessage<Building, BuildingListener>;

// A building's construction is complete: it now belongs to its city and its group.
class BuildingConstructedMessage : public EntityMessage<Building, BuildingListener> {
public:
    using EntityMessage<Building, BuildingListener>::EntityMessage;
};

// Hears the changes of the world's building entities; every handler does nothing unless overridden.
class BuildingListener : public ferun::core::Listener {
public:
    virtual void onMessage(const BuildingAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const BuildingUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const BuildingRemovedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const BuildingConstructedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
