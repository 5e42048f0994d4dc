#include "Brennix/GUI/World/RegionOverlay.h"

#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"

namespace brennix::gui::world {

Overlay::RegionOverlay::RegionOverlay(Overlay& overlay, brennix::world::Tile& tile)
    : OverlayEntity(overlay, tile.getID()), tile(tile)
{
    registerComponent("label", label);
    setBlueprint(&gui.getBlueprintManager().get("World/RegionOverlay", true));
}

Overlay::RegionOverlay::~RegionOverlay() = default;

void Overlay::RegionOverlay::onBlueprintBuilt()
{
    OverlayEntity::onBlueprintBuilt();
    setInteractive(false);
    refresh();
}

bool Overlay::RegionOverlay::isShown() const
{
    const brennix::world::Player* player = overlay.getWorld().findControlledPlayer();
    return !tile.getLabel().empty() && player != nullptr && player->hasExplored(tile);
}

ferun::gui::Container* Overlay::RegionOverlay::getContainer() const { return overlay.getRegionOverlayContainer(); }

void Overlay::RegionOverlay::updateScreenPosition() { placeAt(tile.getPosition(), true, false, 32); }

void Overlay::RegionOverlay::refresh() { label->setCaption(ferun::core::UTF32String(tile.getLabel())); }

} // namespace brennix::gui::world
