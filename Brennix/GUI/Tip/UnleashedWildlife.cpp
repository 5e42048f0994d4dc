#include "Brennix/GUI/Tip/UnleashedWildlife.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/Unit/Unit.h"

namespace bw = brennix::world;

namespace brennix::gui::tip {

const bw::Tile* UnleashedWildlife::findTile(const bw::Unit*) const { return nullptr; }

const bw::Tile* UnleashedWildlife::getTargetTile(const world::SelectionController& selection) const
{
    return findTile(selection.getSelectedUnit());
}

bool UnleashedWildlife::isApplicableToUnit(const bw::Unit& unit) const
{
    return findTile(&unit) != nullptr;
}

} // namespace brennix::gui::tip
