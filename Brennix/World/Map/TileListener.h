#pragma once

#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Entity/EntityRemovedMessage.h"
#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Message.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

class Player;
class Tile;
class TileListener;
class World;

using TileAddedMessage = EntityAddedMessage<Tile, TileListener>;
using TileRemovedMessage = EntityRemovedMessage<Tile, TileListener>;
using TileUpdatedMessage = EntityUpdatedMessage<Tile, TileListener>;

// An outpost changed hands: the new owner and the previous one (null for an unowned outpost).
// Over the network it travels as the tile's id.
class TileCapturedMessage : public EntityMessage<Tile, TileListener> {
public:
    TileCapturedMessage(Tile& tile, World& world, Player& owner, Player* previousOwner)
        : EntityMessage<Tile, TileListener>(tile, world), owner(owner), previousOwner(previousOwner)
    {
    }

    Tile& getTile() const { return getEntity(); }
    Player& getOwner() const { return owner; }
    Player* getPreviousOwner() const { return previousOwner; }

private:
    Player& owner;
    Player* previousOwner;
};

// Hears the tiles' messages; every handler does nothing unless overridden.
class TileListener : public ferun::core::Listener {
public:
    virtual void onMessage(const TileUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const TileRemovedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const TileCapturedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const TileAddedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world
