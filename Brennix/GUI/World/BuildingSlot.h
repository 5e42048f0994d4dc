#pragma once

#include "Brennix/GUI/World/Overlay.h"

namespace ferun::gui {
class Image;
}
namespace brennix::world {
class Building;
}

namespace brennix::gui::world {

// One building slot of a tile: the icon of a finished building, a dimmed empty frame for a
// building under construction or a free slot. Releasing the mouse on a built slot selects the
// building's group.
class Overlay::BuildingSlot : public ferun::gui::Container {
public:
    explicit BuildingSlot(Overlay& overlay);
    ~BuildingSlot() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentReleasedMessage& message) override;

    // Shows the building when it is still the world's building of its id; otherwise the slot
    // is empty.
    void setBuilding(const brennix::world::Building* next);

    const brennix::world::Building* getBuilding() const { return building; }
    ferun::gui::Image* getIcon() const { return icon; }

private:
    Overlay& overlay;
    const brennix::world::Building* building = nullptr;
    ferun::gui::Container* contentContainer = nullptr;
    ferun::gui::Image* icon = nullptr;
};

} // namespace brennix::gui::world
