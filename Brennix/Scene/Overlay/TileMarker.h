#pragma once

#include "Brennix/Scene/Overlay/OverlayModel.h"
#include "Ferun/Core/Vector.h"

namespace brennix::world {
class Tile;
}

namespace brennix::scene::overlay {

// A marker that drops onto a tile with a sound, bobs above it and, once removed, sinks away
// fading before the scene deletes it. It hangs on layer 0 of the tile's scene tile.
class TileMarker : public OverlayModel {
public:
    enum State : int { appearing = 0, idle = 1, disappearing = 2, finished = 3 };

    // A tile without a scene tile fails with "Entity does not exist.".
    TileMarker(Overlay& root, const world::Tile& tile, const ferun::core::Vector& color);

    // Starts sinking from wherever the marker is; the owner then hands it to the scene's
    // deletion list.
    void remove();
    void update(double frameTime) override;
    // Only once it has sunk away.
    bool isDeletable() const override { return state == finished; }

    // A new colour to fade to or keep.
    void setTargetColor(const ferun::core::Vector& value);
    int getState() const { return state; }
    const ferun::core::Vector& getRestPosition() const { return restPosition; }

private:
    ferun::core::Vector targetColor{1, 1, 1, 1};
    float restHeight = 0;
    ferun::core::Vector restPosition{0, 0, 0, 1};
    int state = appearing;
    float time = 0;
};

} // namespace brennix::scene::overlay
