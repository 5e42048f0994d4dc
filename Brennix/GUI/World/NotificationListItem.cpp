#include "Brennix/GUI/World/NotificationListItem.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/World/Notification/Notification.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"

namespace brennix::gui::world {

NotificationListItem::NotificationListItem(WorldHUD& worldHUD, brennix::world::Notification& notification)
    : ferun::gui::ListItem(worldHUD.getGameGUI(), WithoutBlueprint{}), notification(notification), worldHUD(worldHUD)
{
    // The notification's own hint, else its summary, which the entry's label may end in "...".
    const std::string hint = notification.getHint();
    setHint(hint.empty() ? notification.getSummary() : hint);
    registerComponent("image", image);
    registerComponent("label", label);
    applyOwnBlueprint(&getGUI().getBlueprintManager().get("World/NotificationListItem", true));
    getListeners().add(*this);
    worldHUD.getListeners().add(*this);
}

NotificationListItem::~NotificationListItem() = default;

void NotificationListItem::showLabel(bool shown)
{
    label->setVisible(shown, true, true);
    // The entry draws in to its icon without its summary and takes the summary's lines with it.
    // A frame lays out one changed part: the entry and the column around it are laid out at
    // once, so that the summary never shows squeezed into the room the bare icon had.
    setRearrangeRequired(true);
    rearrange();
}

void NotificationListItem::onBlueprintBuilt()
{
    ferun::gui::ListItem::onBlueprintBuilt();
    image->setInteractive(false);
    image->setTexture(notification.getIcon());
    if (notification.isAlert()) {
        image->setColor(getCore().getColorManager().get("GUI/Red", true));
    }
    label->setInteractive(false);
    label->setCaption(ferun::core::UTF32String(notification.getSummary()));
}

void NotificationListItem::update(double seconds)
{
    ferun::gui::ListItem::update(seconds);
    labelTimer.update(seconds);
    if (labelTimer.isTriggered()) {
        labelTimer.stop();
        showLabel(false);
        setProgressive(false);
    }
}

void NotificationListItem::onMessage(const ferun::gui::ComponentEffectEndedMessage& message)
{
    ferun::gui::ListItem::onMessage(message);
    if (&message.component == this && &message.effect == getShowEffect() && worldHUD.isVisible()) {
        setProgressive(true);
    }
}

void NotificationListItem::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    ferun::gui::ListItem::onMessage(message);
    if (&message.component == &worldHUD && labelTimer.isRunning()) {
        setProgressive(true);
    }
}

void NotificationListItem::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    ferun::gui::ListItem::onMessage(message);
    if (&message.component == &worldHUD) {
        setProgressive(false);
    }
}

void NotificationListItem::onMessage(const ferun::gui::ComponentHoveredMessage& message)
{
    ferun::gui::ListItem::onMessage(message);
    if (&message.component == this) {
        showLabel(true);
        setProgressive(false);
    }
}

void NotificationListItem::onMessage(const ferun::gui::ComponentUnhoveredMessage& message)
{
    ferun::gui::ListItem::onMessage(message);
    if (&message.component == this) {
        showLabel(false);
    }
}

} // namespace brennix::gui::world
