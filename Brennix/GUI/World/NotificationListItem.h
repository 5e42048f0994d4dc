#pragma once

#include "Ferun/Core/Timer.h"
#include "Ferun/GUI/ListItem.h"

namespace ferun::gui {
class Image;
class Label;
} // namespace ferun::gui
namespace brennix::world {
class Notification;
}

namespace brennix::gui::world {

class WorldHUD;

// One entry of the notification list: the notification's icon, red for bad news, beside its
// one-line summary. It keeps the notification for the list's press.
//
// The summary shows for the first three seconds the entry is seen, and again while the pointer
// rests on it. Only time in which the entry counts (from the end of its show effect while the
// world HUD is up, or from the HUD's next showing, until the HUD goes or the pointer arrives)
// adds to the three seconds.
class NotificationListItem : public ferun::gui::ListItem {
public:
    static constexpr double labelSeconds = 3.0;

    NotificationListItem(WorldHUD& worldHUD, brennix::world::Notification& notification);
    ~NotificationListItem() override;

    void onBlueprintBuilt() override;
    // Counts the seen time while the entry is progressive.
    void update(double seconds) override;

    using ferun::gui::ListItem::onMessage;
    void onMessage(const ferun::gui::ComponentUnhoveredMessage& message) override;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentHoveredMessage& message) override;
    void onMessage(const ferun::gui::ComponentHiddenMessage& message) override;
    void onMessage(const ferun::gui::ComponentEffectEndedMessage& message) override;

    brennix::world::Notification& getNotification() const { return notification; }
    ferun::gui::Image* getImage() const { return image; }
    ferun::gui::Label* getLabel() const { return label; }
    const ferun::core::Timer& getLabelTimer() const { return labelTimer; }

private:
    void showLabel(bool shown);

    ferun::core::Timer labelTimer{labelSeconds};
    brennix::world::Notification& notification;
    WorldHUD& worldHUD;
    ferun::gui::Image* image = nullptr;
    ferun::gui::Label* label = nullptr;
};

} // namespace brennix::gui::world
