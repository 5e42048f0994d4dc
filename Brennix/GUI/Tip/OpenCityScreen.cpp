#include "Brennix/GUI/Tip/OpenCityScreen.h"

#include "Brennix/GUI/World/CityOverlay.h"
#include "Brennix/GUI/World/Overlay.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/GUI/Container.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

ferun::gui::Component* OpenCityScreen::getTargetComponent(const world::SelectionController&) const
{
    const bw::World& world = getWorld();
    const bw::Player* player = world.isGameLoaded() ? world.findControlledPlayer() : nullptr;
    world::Overlay* overlay = getWorldHUD().getOverlay();
    if (player == nullptr || overlay == nullptr) {
        return nullptr;
    }
    const std::vector<bw::City*> cities = player->getCities();
    if (cities.empty()) {
        return nullptr;
    }
    world::Overlay::CityOverlay* cityOverlay = overlay->findCityOverlay(cities.front()->getID());
    return cityOverlay != nullptr ? cityOverlay->getContentContainer() : nullptr;
}

bool OpenCityScreen::isApplicable() const
{
    const bw::Player* player = getWorld().findControlledPlayer();
    return getWorldHUD().isVisible() && isHUDMemberHidden("cityResourcesPanel") &&
           getSelectionController().getSelectedUnit() == nullptr && player != nullptr && !player->getCities().empty();
}

} // namespace brennix::gui::tip
