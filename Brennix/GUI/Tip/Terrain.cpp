#include "Brennix/GUI/Tip/Terrain.h"

namespace brennix::gui::tip {

bool Terrain::isApplicableToUnit(const bw::Unit& unit) const
{
    return getTurn() > 1 && isHUDMemberHidden("reportPanel") && isShown(5) && findEnemyInRange(unit) != nullptr;
}

} // namespace brennix::gui::tip
