#pragma once

#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Entity/EntityRemovedMessage.h"
#include "Brennix/World/Unit/OrderMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class City;
class CityListener;

using CityAddedMessage = ActorAddedMessage<City, CityListener>;
using CityUpdatedMessage = ActorUpdatedMessage<City, CityListener>;
using CityRemovedMessage = ActorRemovedMessage<City, CityListener>;
class CityFoundedMessage : public EntityMessage<City, CityListener> {
public:
    using EntityMessage<City, CityListener>::EntityMessage;
};
class CityPopulationChangedMessage : public EntityMessage<City, CityListener> {
public:
    using EntityMessage<City, CityListener>::EntityMessage;
};
using CityOrderBegunMessage = ActorOrderBegunMessage<City, CityListener>;
using CityOrderEndedMessage = ActorOrderEndedMessage<City, CityListener>;
using CityOrderCanceledMessage = ActorOrderCanceledMessage<City, CityListener>;
using CityOrderEnqueuedMessage = ActorOrderEnqueuedMessage<City, CityListener>;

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
