#pragma once

#include "Brennix/World/EntityMessage.h"
#include "Brennix/World/EntityRemovedMessage.h"
#include "Brennix/World/OrderMessage.h"
#include "Brennix/World/UnitMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class Unit;
class UnitListener;

using UnitAddedMessage = EntityAddedMessage<Unit, UnitListener>;
using UnitRemovedMessage = EntityRemovedMessage<Unit, UnitListener>;
using UnitUpdatedMessage = EntityUpdatedMessage<Unit, UnitListener>;
using UnitOrderBegunMessage = EntityOrderEventMessage<Unit, UnitListener, order_message::begun>;
using UnitOrderEndedMessage = EntityOrderEventMessage<Unit, UnitListener, order_message::ended>;
using UnitOrderEnqueuedMessage = EntityOrderRecordMessage<Unit, UnitListener, order_message::enqueued>;
using UnitExecuteOrderMessage = EntityOrderRecordMessage<Unit, UnitListener, order_message::execute>;
using UnitOrderCanceledMessage = EntityOrderCanceledMessage<Unit, UnitListener>;
// An upgrade of the unit's player reached the unit.
class UnitUpgradeAddedMessage : public EntityUpdatedMessage<Unit, UnitListener> {
public:
    using EntityUpdatedMessage<Unit, UnitListener>::EntityUpdatedMessage;
};

// Hears the changes of the world's units; every handler does nothing unless overridden.
class UnitListener : public ferun::core::Listener {
public:
    virtual void onMessage(const UnitAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitRemovedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitOrderBegunMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitOrderEndedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitOrderEnqueuedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitExecuteOrderMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitOrderCanceledMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitAttributeUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitHitpointsChangedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitKilledMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitUpgradeAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitOwnerUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitPlayerUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const UnitTraitAddedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
