#pragma once

#include "Brennix/World/EntityMessage.h"
#include "Brennix/World/EntityRemovedMessage.h"
#include "Brennix/World/OrderMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class City;
class CityListener;

using CityAddedMessage = EntityAddedMessage<City, CityListener>;
using CityUpdatedMessage = EntityUpdatedMessage<City, CityListener>;
using CityRemovedMessage = EntityRemovedMessage<City, CityListener>;
class CityFoundedMessage : public EntityUpdatedMessage<City, CityListener> {
public:
    using EntityUpdatedMessage<City, CityListener>::EntityUpdatedMessage;
};
class CityPopulationChangedMessage : public EntityUpdatedMessage<City, CityListener> {
public:
    using EntityUpdatedMessage<City, CityListener>::EntityUpdatedMessage;
};
using CityOrderBegunMessage = EntityOrderEventMessage<City, CityListener, order_message::begun>;
using CityOrderEndedMessage = EntityOrderEventMessage<City, CityListener, order_message::ended>;
using CityOrderCanceledMessage = EntityOrderCanceledMessage<City, CityListener>;
using CityOrderEnqueuedMessage = EntityOrderRecordMessage<City, CityListener, order_message::enqueued>;

// Hears the changes of the world's city entities; every handler does nothing unless overridden.
class CityListener : public ferun::core::Listener {
public:
    virtual void onMessage(const CityAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const CityUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const CityRemovedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const CityFoundedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const CityPopulationChangedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const CityOrderBegunMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const CityOrderEndedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const CityOrderCanceledMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const CityOrderEnqueuedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
