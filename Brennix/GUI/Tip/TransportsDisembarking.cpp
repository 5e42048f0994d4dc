#include "Brennix/GUI/Tip/TransportsDisembarking.h"

#include "Brennix/GUI/World/CargoItem.h"
#include "Brennix/GUI/World/CargoPanel.h"

#include <algorithm>

namespace brennix::gui::tip {

ferun::gui::Component* TransportsDisembarking::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMember("cargoPanel");
}

bool TransportsDisembarking::isApplicableToUnit(const bw::Unit& unit) const
{
    if (!isOwnUnit(unit) || !isHUDMemberVisible("cargoPanel")) {
        return false;
    }
    const auto* panel = dynamic_cast<const world::CargoPanel*>(findHUDMember("cargoPanel"));
    if (panel == nullptr) {
        return false;
    }
    const std::vector<std::unique_ptr<world::CargoItem>>& slots = panel->getItems();
    return std::any_of(slots.begin(), slots.end(),
                       [](const std::unique_ptr<world::CargoItem>& slot) { return slot->getUnit() != nullptr; });
}

} // namespace brennix::gui::tip
