#pragma once

#include "Brennix/GUI/World/FloatingOverlay.h"

namespace brennix::gui::world {

// The floating texts of a tile (resources it yielded), while the player sees the tile.
class Overlay::TileFloatingOverlay : public Overlay::FloatingOverlay {
public:
    TileFloatingOverlay(Overlay& overlay, brennix::world::Tile& tile);
    ~TileFloatingOverlay() override;

    bool isShown() const override;
    ferun::gui::Container* getContainer() const override;
    brennix::world::Tile& getTile() const override { return tile; }
    void updateScreenPosition() override;

private:
    brennix::world::Tile& tile;
};

} // namespace brennix::gui::world
