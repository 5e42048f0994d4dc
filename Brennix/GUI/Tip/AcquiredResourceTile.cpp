#include "Brennix/GUI/Tip/AcquiredResourceTile.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

const bw::Tile* AcquiredResourceTile::findResourceTile(const bw::City& city)
{
    for (const bw::Tile* tile : city.getTiles()) {
        if (tile->getFeatureByCategory(bw::FeatureCategory::Resource) != nullptr) {
            return tile;
        }
    }
    return nullptr;
}

const bw::Tile* AcquiredResourceTile::getTargetTile(const world::SelectionController& selection) const
{
    const bw::City* city = selection.getSelectedCity();
    return city != nullptr ? findResourceTile(*city) : nullptr;
}

bool AcquiredResourceTile::isApplicableToCity(const bw::City& city) const
{
    return findResourceTile(city) != nullptr;
}

} // namespace brennix::gui::tip
