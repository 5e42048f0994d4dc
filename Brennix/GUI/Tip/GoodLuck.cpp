#include "Brennix/GUI/Tip/GoodLuck.h"

#include "Brennix/GUI/World/WorldHUD.h"

namespace brennix::gui::tip {

bool GoodLuck::isApplicable() const
{
    return getWorldHUD().isVisible() && isShown(21) && isShown(8) && isShown(6);
}

} // namespace brennix::gui::tip
