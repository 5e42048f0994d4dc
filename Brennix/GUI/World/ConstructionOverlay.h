#pragma once

#include "Brennix/GUI/World/OverlayEntity.h"

namespace ferun::gui {
class ImageButton;
}
namespace brennix::world {
class City;
class Order;
} // namespace brennix::world

namespace brennix::gui::world {

// The building the selected city is constructing, over the tile it is constructed on.
class Overlay::ConstructionOverlay : public Overlay::OverlayEntity {
public:
    ConstructionOverlay(Overlay& overlay, brennix::world::City& city);
    ~ConstructionOverlay() override;

    void onBlueprintBuilt() override;
    bool isShown() const override;
    ferun::gui::Container* getContainer() const override;
    brennix::world::Tile& getTile() const override;
    // Stays where it was while the city constructs nothing on a tile.
    void updateScreenPosition() override;
    // The order button from the current order of the city's construction group.
    void refresh() override;

    brennix::world::City& getCity() const { return city; }
    ferun::gui::ImageButton* getOrderButton() const { return orderButton; }

private:
    // The construction group's current order when it has an action and a target; null
    // otherwise. Looked up anew each time: the group and its order may be gone since the last
    // refresh, so no pointer into them is kept.
    const brennix::world::Order* findConstructionOrder() const;

    brennix::world::City& city;
    ferun::gui::ImageButton* orderButton = nullptr;
};

} // namespace brennix::gui::world
