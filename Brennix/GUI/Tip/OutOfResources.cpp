#include "Brennix/GUI/Tip/OutOfResources.h"

#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

ferun::gui::Component* OutOfResources::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMemberOf("topBar", "resourcesLabel");
}

bool OutOfResources::isApplicable() const
{
    const bw::Player* player = getWorld().findControlledPlayer();
    if (player == nullptr) {
        return false;
    }
    // Biomass and research are left out: the factions that use biomass run it down on purpose.
    const bw::resource::PlayerResources& stock = player->getResources();
    return stock.getEnergy() < 0.0 || stock.getFood() < 0.0 || stock.getInfluence() < 0.0 || stock.getOre() < 0.0 ||
           stock.getRequisitions() < 0.0;
}

} // namespace brennix::gui::tip
