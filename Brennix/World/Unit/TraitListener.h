#pragma once

#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Entity/EntityRemovedMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class Trait;
class TraitListener;

using TraitAddedMessage = EntityAddedMessage<Trait, TraitListener>;
using TraitRemovedMessage = EntityRemovedMessage<Trait, TraitListener>;
using TraitUpdatedMessage = EntityUpdatedMessage<Trait, TraitListener>;

// Hears the changes of the world's trait entities; every handler does nothing unless overridden.
class TraitListener : public ferun::core::Listener {
public:
    virtual void onMessage(const TraitAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const TraitRemovedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const TraitUpdatedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
