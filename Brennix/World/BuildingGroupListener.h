#pragma once

#include "Brennix/World/EntityRemovedMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class BuildingGroup;
class BuildingGroupListener;

using BuildingGroupRemovedMessage = EntityRemovedMessage<BuildingGroup, BuildingGroupListener>;

// Hears the changes of the world's building groups; every handler does nothing unless overridden.
class BuildingGroupListener : public ferun::core::Listener {
public:
    virtual void onMessage(const BuildingGroupRemovedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
