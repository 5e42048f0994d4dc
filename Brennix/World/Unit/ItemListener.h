#pragma once

#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Entity/EntityRemovedMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class Item;
class ItemListener;

// An item entity joined the world (a reward or a purchase); over the network, its id and record.
class ItemAddedMessage : public EntityAddedMessage<Item, ItemListener> {
public:
    using EntityAddedMessage<Item, ItemListener>::EntityAddedMessage;
};
using ItemRemovedMessage = EntityRemovedMessage<Item, ItemListener>;
using ItemUpdatedMessage = EntityUpdatedMessage<Item, ItemListener>;

// Hears the changes of the world's item entities; every handler does nothing unless overridden.
class ItemListener : public ferun::core::Listener {
public:
    virtual void onMessage(const ItemAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ItemRemovedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const ItemUpdatedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
