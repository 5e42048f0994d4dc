#include "Brennix/GUI/Tip/Operations.h"

#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/World.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

std::string Operations::getActionName() const
{
    return "DeployFortress";
}

ferun::gui::Component* Operations::getTargetComponent(const world::SelectionController&) const
{
    return findPlayerActionsButton(getActionName());
}

const bw::Tile* Operations::getTargetTileForAction(const world::SelectionController& selection) const
{
    return getVisibleSetTarget(selection);
}

bool Operations::isApplicable() const
{
    if (!isHUDMemberVisible("playerActionsPanel") || !isHUDMemberHidden("reportPanel") || getTurn() <= 1) {
        return false;
    }
    const bw::Player* player = getWorld().findControlledPlayer();
    if (player == nullptr || player->getCities().empty()) {
        return false;
    }
    const bw::action::Action* deploy = player->getActions().find("DeployFortress");
    if (deploy == nullptr || !deploy->isUsable()) {
        return false;
    }
    for (const bw::Tile* tile : getVisibleTiles(*player)) {
        if (tile->getFeatureByCategory(bw::FeatureCategory::Resource) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace brennix::gui::tip
