#include "Brennix/GUI/Tip/ChampionOfEclipse.h"

#include "Brennix/World/Unit/Unit.h"

namespace brennix::gui::tip {

ferun::gui::Component* ChampionOfEclipse::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMemberOf("selectionPanel", "traitsContainer");
}

bool ChampionOfEclipse::isApplicableToUnit(const bw::Unit& unit) const
{
    return isOwnUnit(unit) && unit.getExperience() > 0.0 && unit.hasTrait("EclipseHalvorenites/ChampionOfEclipse");
}

} // namespace brennix::gui::tip
