#include "Brennix/GUI/Tip/ItemShopScreen.h"

namespace brennix::gui::tip {

bool ItemShopScreen::isApplicable() const
{
    return isScreenMemberVisible("itemShopHUD");
}

} // namespace brennix::gui::tip
