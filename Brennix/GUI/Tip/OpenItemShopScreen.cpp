#include "Brennix/GUI/Tip/OpenItemShopScreen.h"

#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Unit.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

std::string OpenItemShopScreen::getActionName() const
{
    return "Shop";
}

ferun::gui::Component* OpenItemShopScreen::getTargetComponent(const world::SelectionController&) const
{
    return findSelectionPanelButton(getActionName());
}

bool OpenItemShopScreen::isApplicableToUnit(const bw::Unit& unit) const
{
    const bw::action::Action* shop = unit.getActions().find("Shop");
    return shop != nullptr && shop->isUsable();
}

} // namespace brennix::gui::tip
