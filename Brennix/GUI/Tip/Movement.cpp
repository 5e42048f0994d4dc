#include "Brennix/GUI/Tip/Movement.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::gui::tip {

bool Movement::isApplicableToUnit(const bw::Unit& unit) const
{
    return !unit.isImmobile() &&
           (isFaction("EclipseHalvorenites") ||
            (unit.getActions().find("FoundCity") == nullptr && unit.getActions().find("FoundCityOssurns") == nullptr));
}

} // namespace brennix::gui::tip
