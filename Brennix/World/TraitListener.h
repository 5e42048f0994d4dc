#pragma once

#include "Brennix/World/EntityRemovedMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class Trait;
class TraitListener;

using TraitRemovedMessage = EntityRemovedMessage<Trait, TraitListener>;

// Hears the changes of the world's trait entities; every handler does nothing unless overridden.
class TraitListener : public ferun::core::Listener {
public:
    virtual void onMessage(const TraitRemovedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
