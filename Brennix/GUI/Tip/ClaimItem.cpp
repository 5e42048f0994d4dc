#include "Brennix/GUI/Tip/ClaimItem.h"

#include "Brennix/GUI/World/UnclaimedItemsPanel.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/GUI/ImageButton.h"

namespace brennix::gui::tip {

ferun::gui::Component* ClaimItem::getTargetComponent(const world::SelectionController&) const
{
    const auto* panel = dynamic_cast<const world::UnclaimedItemsPanel*>(findHUDMember("unclaimedItemsPanel"));
    if (panel == nullptr || panel->getEntries().empty()) {
        return nullptr;
    }
    return panel->getEntries().front().first.get();
}

bool ClaimItem::isApplicableToUnit(const bw::Unit& unit) const
{
    return isOwnUnit(unit) && isHUDMemberVisible("unclaimedItemsPanel") && unit.getItems().hasFreeSlot();
}

} // namespace brennix::gui::tip
