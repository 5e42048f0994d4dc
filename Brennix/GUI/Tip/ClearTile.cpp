#include "Brennix/GUI/Tip/ClearTile.h"

#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"

#include <algorithm>

namespace bw = brennix::world;

namespace brennix::gui::tip {

std::string ClearTile::getActionName() const
{
    return "ClearTile";
}

ferun::gui::Component* ClearTile::getTargetComponent(const world::SelectionController&) const
{
    return findCityBuildingsButton(getActionName());
}

const bw::Tile* ClearTile::getTargetTileForAction(const world::SelectionController& selection) const
{
    const bw::action::Action* action = findOwnSelectedAction(selection);
    if (action == nullptr) {
        return nullptr;
    }
    for (const bw::Tile* tile : action->getTargetTiles()) {
        if (tile->getFeatureByCategory(bw::FeatureCategory::WireWeed) != nullptr) {
            return tile;
        }
    }
    return nullptr;
}

bool ClearTile::isApplicableToCity(const bw::City& city) const
{
    const std::vector<bw::Tile*>& tiles = city.getTiles();
    return std::any_of(tiles.begin(), tiles.end(), [](const bw::Tile* tile) {
        return tile->getFeatureByCategory(bw::FeatureCategory::WireWeed) != nullptr;
    });
}

} // namespace brennix::gui::tip
