#pragma once

#include "Brennix/World/EntityRemovedMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class Building;
class BuildingListener;

using BuildingRemovedMessage = EntityRemovedMessage<Building, BuildingListener>;

// Hears the changes of the world's building entities; every handler does nothing unless overridden.
class BuildingListener : public ferun::core::Listener {
public:
    virtual void onMessage(const BuildingRemovedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
