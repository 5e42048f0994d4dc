#include "Brennix/GUI/Tip/Reclamation.h"

#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Map/Tile.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

std::string Reclamation::getActionName() const
{
    return "Morvrins/ReclaimUnit";
}

ferun::gui::Component* Reclamation::getTargetComponent(const world::SelectionController&) const
{
    return findCityBuildingsButton(getActionName());
}

bool Reclamation::isApplicableToCity(const bw::City&) const
{
    const world::ActionButton* button = findCityBuildingsButton(getActionName());
    if (button == nullptr || button->getAction() == nullptr) {
        return false;
    }
    const bw::action::Action& action = *button->getAction();
    const std::vector<bw::Tile*> candidates = action.getTargetTiles();
    return getBestTarget(action, std::vector<const bw::Tile*>(candidates.begin(), candidates.end())) != nullptr;
}

} // namespace brennix::gui::tip
