#include "Brennix/GUI/Tip/EndTurnButton.h"

#include "Brennix/GUI/World/WorldHUD.h"

namespace brennix::gui::tip {

bool EndTurnButton::isApplicable() const
{
    return getWorldHUD().isVisible();
}

} // namespace brennix::gui::tip
