#pragma once

#include "Brennix/World/EntityRemovedMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class City;
class CityListener;

using CityRemovedMessage = EntityRemovedMessage<City, CityListener>;

// Hears the changes of the world's city entities; every handler does nothing unless overridden.
class CityListener : public ferun::core::Listener {
public:
    virtual void onMessage(const CityRemovedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
