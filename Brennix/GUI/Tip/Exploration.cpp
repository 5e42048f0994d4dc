#include "Brennix/GUI/Tip/Exploration.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Ferun/GUI/List.h"

namespace brennix::gui::tip {

ferun::gui::Component* Exploration::getTargetComponent(const world::SelectionController&) const
{
    return findHUDMember("notificationList");
}

bool Exploration::isApplicable() const
{
    if (!getWorldHUD().isVisible() || !isShown(5) || getSelectionController().getSelectedCity() != nullptr) {
        return false;
    }
    const auto* list = dynamic_cast<const ferun::gui::List*>(findHUDMember("notificationList"));
    return list != nullptr && list->getItemCount() > 0;
}

} // namespace brennix::gui::tip
