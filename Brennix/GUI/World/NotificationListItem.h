#pragma once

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
class NotificationListItem : public ferun::gui::ListItem {
public:
    NotificationListItem(WorldHUD& worldHUD, brennix::world::Notification& notification);
    ~NotificationListItem() override;

    void onBlueprintBuilt() override;

    brennix::world::Notification& getNotification() const { return notification; }
    ferun::gui::Image* getImage() const { return image; }
    ferun::gui::Label* getLabel() const { return label; }

private:
    brennix::world::Notification& notification;
    ferun::gui::Image* image = nullptr;
    ferun::gui::Label* label = nullptr;
};

} // namespace brennix::gui::world
