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
#include "Ferun/GUI/Surface.h"

namespace brennix::gui::world {

NotificationListItem::NotificationListItem(WorldHUD& worldHUD, brennix::world::Notification& notification)
    : ferun::gui::ListItem(worldHUD.getGameGUI(), WithoutBlueprint{}), notification(notification), worldHUD(worldHUD)
{
    // The notification's own hint; the summary only where the entry's label has to end it in
    // "..." (see showLabel): beside the whole summary the same text would cover the entry.
    setHint(notification.getHint());
    registerComponent("image", image);
    registerComponent("label", label);
    applyOwnBlueprint(&getGUI().getBlueprintManager().get("World/NotificationListItem", true));
    getListeners().add(*this);
    worldHUD.getListeners().add(*this);
}

NotificationListItem::~NotificationListItem() = default;

void NotificationListItem::showLabel(bool shown)
{
    // The entry keeps its size, so that nothing moves under the pointer: without its summary it
    // shows its icon alone, not an empty bar.
    label->setVisible(shown, true, true);
    if (ferun::gui::Surface* ground = getSurface()) {
        ground->setVisible(shown, true, true);
    }
    if (shown && notification.getHint().empty()) {
        setHint(label->isCut() ? notification.getSummary() : std::string());
    }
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
