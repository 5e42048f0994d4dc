#include "Brennix/GUI/Tip/WeakUnits.h"

#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::gui::tip {

bool WeakUnits::isApplicableToUnit(const bw::Unit& unit) const
{
    if (!isOwnUnit(unit)) {
        return false;
    }
    const std::string& type = unit.getType().getName();
    return type == "Brannockhelder/Guardsman" || type == "EclipseHalvorenites/EclipseCultist" ||
           type == "Morvrins/Chitterin";
}

} // namespace brennix::gui::tip
