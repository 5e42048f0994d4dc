#pragma once

#include "Brennix/World/Notification/QuestNotification.h"

namespace brennix::world {

// The player's quest completed its last stage.
class QuestCompletedNotification : public QuestNotification {
public:
    using QuestNotification::QuestNotification;

    std::string getName() const override;
    std::string getInfo() const override;
    std::string getSound() const override;
};

} // namespace brennix::world
