#pragma once

#include "Brennix/World/EntityRemovedMessage.h"
#include "Ferun/Core/Listener.h"

namespace brennix::world {

class Item;
class ItemListener;

using ItemRemovedMessage = EntityRemovedMessage<Item, ItemListener>;

// Hears the changes of the world's item entities; every handler does nothing unless overridden.
class ItemListener : public ferun::core::Listener {
public:
    virtual void onMessage(const ItemRemovedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
