#include "Brennix/GUI/World/YieldOverlay.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/Player/DeployCity.h"
#include "Brennix/World/Action/Player/DeployUnit.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/FoundCity.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Unit/Unit.h"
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
    if (player == nullptr) {
        return false;
    }
    const bool explored = player->hasExplored(tile);
    if (overlay.isShowYields() && explored) {
        return true;
    }
    // Otherwise only while a target is chosen, where the chosen action tells something here.
    const SelectionController& controller = overlay.getSelectionController();
    const brennix::world::action::Action* action = controller.getSelectedAction();
    if (!controller.isSelectingTarget() || action == nullptr) {
        return false;
    }
    if (action->hasTileHint() && player->isVisible(tile) && action->isValidTarget(&tile)) {
        return true;
    }
    // A city's site: its yields around the hovered tile.
    const brennix::world::Tile* hovered = controller.getHoveredTile();
    if ((dynamic_cast<const brennix::world::action::DeployCity*>(action) != nullptr ||
         dynamic_cast<const brennix::world::action::FoundCity*>(action) != nullptr) &&
        explored && tile.getLevel() >= 2 && hovered != nullptr && (hovered == &tile || tile.getDistance(*hovered) < 2)) {
        return true;
    }
    // What the unit's consumption would take, within the reach of the action's first target.
    if (dynamic_cast<const brennix::world::action::ConsumeTile*>(action) != nullptr) {
        const brennix::world::Unit* unit = controller.getSelectedUnit();
        if (unit != nullptr && unit->findTile() != nullptr && !action->getBeginTargets().empty()) {
            const brennix::world::Tile& own = *unit->findTile();
            const std::uint32_t distance = &own == &tile ? 0 : own.getDistance(tile);
            if (distance <= action->getBeginTarget(0).getRangeMax() && action->isValid(&tile)) {
                return true;
            }
        }
    }
    if (controller.getSelectedCity() != nullptr && action->isValid(&tile)) {
        return true;
    }
    // A fortress's site: the resources it would hold.
    return dynamic_cast<const brennix::world::action::DeployFortress*>(action) != nullptr && explored &&
           tile.getFeatureByCategory(brennix::world::FeatureCategory::Resource) != nullptr;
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
    const brennix::world::action::Action* action = overlay.getSelectionController().getSelectedAction();
    if (action != nullptr && action->hasTileHint()) {
        outputLabel->setCaption(ferun::core::UTF32String(action->getTileHint(&tile)));
        return;
    }
    outputLabel->setCaption(ferun::core::UTF32String(tile.getYieldText(*player, true)));
}

} // namespace brennix::gui::world
