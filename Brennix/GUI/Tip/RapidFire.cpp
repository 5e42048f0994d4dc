#include "Brennix/GUI/Tip/RapidFire.h"

#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"

#include <algorithm>

namespace bw = brennix::world;

namespace brennix::gui::tip {

ferun::gui::Component* RapidFire::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMemberOf("selectionPanel", "weaponsLabel");
}

bool RapidFire::isApplicableToUnit(const bw::Unit& unit) const
{
    if (!isOwnUnit(unit) || !isShown(8)) {
        return false;
    }
    const std::vector<bw::Weapon*>& weapons = unit.getEnabledWeapons();
    return std::any_of(weapons.begin(), weapons.end(),
                       [](const bw::Weapon* weapon) { return weapon->getTraits().get("RapidFire") != nullptr; }) &&
           findEnemyInRange(unit) != nullptr;
}

} // namespace brennix::gui::tip
