#include "Brennix/GUI/World/YieldOverlay.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"

namespace brennix::gui::world {

Overlay::YieldOverlay::YieldOverlay(Overlay& overlay, brennix::world::Tile& tile)
    : OverlayEntity(overlay, tile.getID()), tile(tile)
{
    registerComponent("outputLabel", outputLabel);
    setBlueprint(&gui.getBlueprintManager().get("World/YieldOverlay", true));
}

Overlay::YieldOverlay::~YieldOverlay() = default;

void Overlay::YieldOverlay::onBlueprintBuilt()
{
    OverlayEntity::onBlueprintBuilt();
    setInteractive(false);
    setPreferredSize(ferun::core::Vector(2 * width, 2 * height, 0, 1));
    getListeners().add(*this);
    refresh();
}

bool Overlay::YieldOverlay::isShown() const
{
    const brennix::world::Player* player = overlay.getWorld().findControlledPlayer();
    return overlay.isShowYields() && player != nullptr && player->hasExplored(tile);
}

ferun::gui::Container* Overlay::YieldOverlay::getContainer() const { return overlay.getYieldOverlayContainer(); }

void Overlay::YieldOverlay::updateScreenPosition() { placeAt(tile.getPosition(), true, false, -151.5f); }

void Overlay::YieldOverlay::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component == this) {
        refresh();
    }
}

void Overlay::YieldOverlay::refresh()
{
    brennix::world::World& world = overlay.getWorld();
    const brennix::world::City* selected = overlay.getSelectionController().getSelectedCity();
    brennix::world::Player* player = selected != nullptr ? &selected->getOwner() : world.findControlledPlayer();
    if (player == nullptr || !world.isGameLoaded()) {
        outputLabel->setCaption(ferun::core::UTF32String(std::string()));
        return;
    }
    outputLabel->setCaption(ferun::core::UTF32String(tile.getYieldText(*player, true)));
}

} // namespace brennix::gui::world
