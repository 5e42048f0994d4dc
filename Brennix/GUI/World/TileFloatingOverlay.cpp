#include "Brennix/GUI/World/TileFloatingOverlay.h"

#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"

namespace brennix::gui::world {

Overlay::TileFloatingOverlay::TileFloatingOverlay(Overlay& overlay, brennix::world::Tile& tile)
    : FloatingOverlay(overlay, tile.getID()), tile(tile)
{
}

Overlay::TileFloatingOverlay::~TileFloatingOverlay() = default;

bool Overlay::TileFloatingOverlay::isShown() const
{
    const brennix::world::Player* player = overlay.getWorld().findControlledPlayer();
    return player != nullptr && player->isVisible(tile);
}

ferun::gui::Container* Overlay::TileFloatingOverlay::getContainer() const
{
    return overlay.getTileFloatingOverlayContainer();
}

void Overlay::TileFloatingOverlay::updateScreenPosition() { placeAt(tile.getPosition(), true, true, -16); }

} // namespace brennix::gui::world
