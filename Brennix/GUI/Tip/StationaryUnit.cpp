#include "Brennix/GUI/Tip/StationaryUnit.h"

#include "Brennix/World/Unit/Unit.h"

namespace brennix::gui::tip {

bool StationaryUnit::isApplicableToUnit(const bw::Unit& unit) const
{
    return unit.isImmobile();
}

} // namespace brennix::gui::tip
