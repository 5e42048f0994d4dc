#pragma once

#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Entity/EntityRemovedMessage.h"
#include "Brennix/World/Unit/OrderMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class BuildingGroup;
class BuildingGroupListener;

using BuildingGroupAddedMessage = ActorAddedMessage<BuildingGroup, BuildingGroupListener>;
using BuildingGroupUpdatedMessage = ActorUpdatedMessage<BuildingGroup, BuildingGroupListener>;
using BuildingGroupRemovedMessage = ActorRemovedMessage<BuildingGroup, BuildingGroupListener>;
using BuildingGroupExecuteOrderMessage = ActorExecuteOrderMessage<BuildingGroup, BuildingGroupListener>;
using BuildingGroupOrderCanceledMessage = ActorOrderCanceledMessage<BuildingGroup, BuildingGroupListener>;
using BuildingGroupOrderEnqueuedMessage = ActorOrderEnqueuedMessage<BuildingGroup, BuildingGroupListener>;
using BuildingGroupOrderExecutedMessage = ActorOrderExecutedMessage<BuildingGroup, BuildingGroupListener>;
// The group's current order began or ended (the message carries only the group).
using BuildingGroupOrderBegunMessage = ActorOrderBegunMessage<BuildingGroup, BuildingGroupListener>;
using BuildingGroupOrderEndedMessage = ActorOrderEndedMessage<BuildingGroup, BuildingGroupListener>;

// Hears the changes of the world's building groups; every handler does nothing unless overridden.
class BuildingGroupListener : public ferun::core::Listener {
public:
    virtual void onMessage(const BuildingGroupAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const BuildingGroupUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const BuildingGroupRemovedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const BuildingGroupExecuteOrderMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const BuildingGroupOrderCanceledMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const BuildingGroupOrderEnqueuedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const BuildingGroupOrderExecutedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const BuildingGroupOrderBegunMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const BuildingGroupOrderEndedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
