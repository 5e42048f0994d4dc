#include "Brennix/GUI/Tip/ColonizationHalvorenites.h"

#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

std::string ColonizationHalvorenites::getActionName() const
{
    return "DeployCity";
}

ferun::gui::Component* ColonizationHalvorenites::getTargetComponent(const world::SelectionController&) const
{
    return findPlayerActionsButton(getActionName());
}

const bw::Tile* ColonizationHalvorenites::getTargetTileForAction(const world::SelectionController& selection) const
{
    return getVisibleSetTarget(selection);
}

bool ColonizationHalvorenites::isApplicable() const
{
    const bw::Player* player = getWorld().findControlledPlayer();
    return player != nullptr && player->getCities().empty() && isFaction("Halvorenites") &&
           getSelectionController().getSelectedUnit() == nullptr;
}

} // namespace brennix::gui::tip
