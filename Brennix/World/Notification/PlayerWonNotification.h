#pragma once

#include "Brennix/World/Notification/Notification.h"

namespace brennix::world {

// The player won the game; the kinds say how. The report ends the game for that player.
class PlayerWonNotification : public Notification {
public:
    using Notification::Notification;

    // "Images/<faction>/Won".
    std::string getImage() const override;
    std::string getInfoTitle() const override { return getTitle(); }
    std::string getInfoIcon() const override { return getIcon(); }
    std::string getSummary() const override { return formatPlayerSummary(); }
    bool isFinal() const override { return true; }
    bool isRecent() const override { return Notification::isRecent(); }
};

} // namespace brennix::world
