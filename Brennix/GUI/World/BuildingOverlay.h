#pragma once

#include "Brennix/GUI/World/OverlayEntity.h"

#include <memory>
#include <vector>

namespace brennix::world {
class Building;
}

namespace brennix::gui::world {

// The building slots of a tile with the buildings in them, while the tile's city is selected.
class Overlay::BuildingOverlay : public Overlay::OverlayEntity {
public:
    BuildingOverlay(Overlay& overlay, brennix::world::Tile& tile);
    ~BuildingOverlay() override;

    void onBlueprintBuilt() override;
    bool isShown() const override;
    ferun::gui::Container* getContainer() const override;
    brennix::world::Tile& getTile() const override { return tile; }
    void updateScreenPosition() override;

    // The slots made again when their number changed (none while no game is held), then
    // filled from the tile's buildings.
    void refresh() override;
    // Each building in as many slots as it needs, in the tile's order; the rest empty.
    void assignBuildings();
    // The slots that show the building read it again.
    void updateBuilding(const brennix::world::Building& building);

    const std::vector<std::unique_ptr<BuildingSlot>>& getSlots() const { return slots; }

private:
    void dropSlots();

    brennix::world::Tile& tile;
    // Children of the overlay while they exist.
    std::vector<std::unique_ptr<BuildingSlot>> slots;
};

} // namespace brennix::gui::world
