#include "Brennix/GUI/World/NotificationListItem.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/World/Notification/Notification.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"

namespace brennix::gui::world {

NotificationListItem::NotificationListItem(WorldHUD& worldHUD, brennix::world::Notification& notification)
    : ferun::gui::ListItem(worldHUD.getGameGUI(), WithoutBlueprint{}), notification(notification)
{
    registerComponent("image", image);
    registerComponent("label", label);
    applyOwnBlueprint(&getGUI().getBlueprintManager().get("World/NotificationListItem", true));
}

NotificationListItem::~NotificationListItem() = default;

void NotificationListItem::onBlueprintBuilt()
{
    ferun::gui::ListItem::onBlueprintBuilt();
    image->setInteractive(false);
    label->setInteractive(false);
    image->setTexture(notification.getIcon());
    if (notification.isAlert()) {
        image->setColor(getCore().getColorManager().get("GUI/Red", true));
    }
    label->setCaption(ferun::core::UTF32String(notification.getSummary()));
}

} // namespace brennix::gui::world
