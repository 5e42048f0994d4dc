#include "Brennix/GUI/Tip/HeavyWeapon.h"

#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"

#include <algorithm>

namespace bw = brennix::world;

namespace brennix::gui::tip {

ferun::gui::Component* HeavyWeapon::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMemberOf("selectionPanel", "weaponsLabel");
}

bool HeavyWeapon::isApplicableToUnit(const bw::Unit& unit) const
{
    if (!isOwnUnit(unit)) {
        return false;
    }
    const std::vector<bw::Weapon*>& weapons = unit.getEnabledWeapons();
    if (std::none_of(weapons.begin(), weapons.end(),
                     [](const bw::Weapon* weapon) { return weapon->getTraits().get("HeavyWeapon") != nullptr; })) {
        return false;
    }
    if (unit.isImmobile()) {
        return false;
    }
    for (const char* trait : {"Vehicle", "Flyer", "Relentless", "SlowAndPurposeful"}) {
        if (unit.hasTrait(trait)) {
            return false;
        }
    }
    return findEnemyInRange(unit) != nullptr;
}

} // namespace brennix::gui::tip
