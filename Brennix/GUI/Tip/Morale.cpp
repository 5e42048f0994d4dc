#include "Brennix/GUI/Tip/Morale.h"

#include "Brennix/World/Unit/Unit.h"

namespace brennix::gui::tip {

bool Morale::isApplicableToUnit(const bw::Unit& unit) const
{
    return isOwnUnit(unit) && isShakenOrBroken(unit);
}

} // namespace brennix::gui::tip
