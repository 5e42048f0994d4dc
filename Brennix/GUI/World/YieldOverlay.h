#pragma once

#include "Brennix/GUI/World/OverlayEntity.h"

namespace ferun::gui {
class Label;
}

namespace brennix::gui::world {

// The yields of a tile over the whole hex cell: on every explored tile while the player has
// switched yields on, and while a target is chosen on the tiles the chosen action tells
// something about (its own texts, a city's site around the hovered tile, the selected city's
// valid targets).
class Overlay::YieldOverlay : public Overlay::OverlayEntity {
public:
    YieldOverlay(Overlay& overlay, brennix::world::Tile& tile);
    ~YieldOverlay() override;

    void onBlueprintBuilt() override;
    bool isShown() const override;
    ferun::gui::Container* getContainer() const override;
    brennix::world::Tile& getTile() const override { return tile; }
    void updateScreenPosition() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    // The chosen action's text for the tile, else the tile's yields for the selected city's
    // owner or the controlled player.
    void refresh() override;

    ferun::gui::Label* getOutputLabel() const { return outputLabel; }

private:
    brennix::world::Tile& tile;
    ferun::gui::Label* outputLabel = nullptr;
};

} // namespace brennix::gui::world
