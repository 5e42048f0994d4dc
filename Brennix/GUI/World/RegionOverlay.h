#pragma once

#include "Brennix/GUI/World/OverlayEntity.h"

namespace ferun::gui {
class Label;
}

namespace brennix::gui::world {

// The name of a region on the tile the generator labelled with it, once that tile is explored.
class Overlay::RegionOverlay : public Overlay::OverlayEntity {
public:
    RegionOverlay(Overlay& overlay, brennix::world::Tile& tile);
    ~RegionOverlay() override;

    void onBlueprintBuilt() override;
    bool isShown() const override;
    ferun::gui::Container* getContainer() const override;
    brennix::world::Tile& getTile() const override { return tile; }
    void updateScreenPosition() override;
    // The caption read again from the tile.
    void refresh() override;

    ferun::gui::Label* getLabel() const { return label; }

private:
    brennix::world::Tile& tile;
    ferun::gui::Label* label = nullptr;
};

} // namespace brennix::gui::world
