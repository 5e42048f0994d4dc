#include "Brennix/GUI/Tip/ConsumingTiles.h"

namespace brennix::gui::tip {

bool ConsumingTiles::isApplicable() const
{
    return isHUDMemberVisible("cityResourcesPanel") && isShown(19) && isFaction("Morvrins");
}

} // namespace brennix::gui::tip
