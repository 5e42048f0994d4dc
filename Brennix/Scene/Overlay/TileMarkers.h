#pragma once

#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/PlayerListener.h"
#include "Ferun/Scene/Container.h"

#include <map>
#include <memory>

namespace brennix::world {
class Tile;
}

namespace brennix::scene::overlay {

class Overlay;
class TileMarker;

// Markers on the tiles the controlled player and its allies marked, in the colour of the last
// allied player (in the player manager's order) that marked the tile. Enabled once the world
// has announced its entities; emptied when the world goes.
class TileMarkers : public world::PlayerListener, public world::WorldListener, public ferun::scene::Container {
public:
    explicit TileMarkers(Overlay& root);
    ~TileMarkers() override;

    void onMessage(const world::PlayerUpdatedMessage& message) override;
    void onMessage(const world::SendingCreationMessagesCompleteMessage& message) override;
    void onMessage(const world::WorldDestroyedMessage& message) override;
    using world::PlayerListener::onMessage;
    using world::WorldListener::onMessage;

    // Every marker goes at once.
    void clear();

    bool isEnabled() const { return enabled; }
    const std::map<const world::Tile*, std::unique_ptr<TileMarker>>& getMarkers() const { return markers; }

private:
    bool enabled = false;
    std::map<const world::Tile*, std::unique_ptr<TileMarker>> markers;
    Overlay& root;
};

} // namespace brennix::scene::overlay
