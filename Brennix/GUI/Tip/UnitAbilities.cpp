#include "Brennix/GUI/Tip/UnitAbilities.h"

#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/UseWeapon.h"
#include "Brennix/World/Unit/Unit.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

const bw::action::Action* UnitAbilities::findAbility(const bw::Unit& unit)
{
    for (const bw::action::Action* action : unit.getActions().getActions()) {
        if (action->isVisible() && action->isUnlocked() && action->isUsable() && !action->isPassive() &&
            dynamic_cast<const bw::action::UseWeapon*>(action) != nullptr) {
            return action;
        }
    }
    return nullptr;
}

std::string UnitAbilities::getActionName() const
{
    const bw::Unit* unit = getSelectionController().getSelectedUnit();
    const bw::action::Action* ability = unit != nullptr ? findAbility(*unit) : nullptr;
    return ability != nullptr ? ability->getData().getName() : std::string();
}

ferun::gui::Component* UnitAbilities::getTargetComponent(const world::SelectionController&) const
{
    return findSelectionPanelButton(getActionName());
}

bool UnitAbilities::isApplicableToUnit(const bw::Unit& unit) const
{
    return isHUDMemberHidden("reportPanel") && isShown(6) && unit.getActionPoints() > 0.0 && isOwnUnit(unit) &&
           findAbility(unit) != nullptr;
}

} // namespace brennix::gui::tip
