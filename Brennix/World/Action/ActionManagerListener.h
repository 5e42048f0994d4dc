#pragma once

#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Entity/EntityRemovedMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world::action {

class Action;
class ActionManagerListener;

// Named by the action's prototype, which a peer copies before it reads the record.
using ActionAddedMessage =
    NamedEntityAddedMessage<Action, ActionManagerListener, EntityMessage<Action, ActionManagerListener>>;
using ActionRemovedMessage = EntityRemovedMessage<Action, ActionManagerListener>;
using ActionUpdatedMessage = EntityUpdatedMessage<Action, ActionManagerListener>;

// Hears the actions that join, change in and leave the world's action manager (the host forwards
// them to its clients, the panels refresh); every handler does nothing unless overridden.
class ActionManagerListener : public ferun::core::Listener {
public:
    virtual void onMessage(const ActionAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ActionRemovedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ActionUpdatedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world::action
