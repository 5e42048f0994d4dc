#pragma once

#include "Brennix/World/Notification/Notification.h"

namespace brennix::world {

// The player lost the game: for that player. Its report is the end of the game on the machine
// of the player who lost, and the news of a defeated faction everywhere else.
class PlayerLostNotification : public Notification {
public:
    using Notification::Notification;

    std::string getName() const override;
    std::string getTitle() const override;
    std::string getImage() const override;
    std::string getInfo() const override;
    ferun::core::Color getColor() const override;
    std::string getInfoTitle() const override;
    std::string getInfoIcon() const override;
    std::string getSound() const override;
    std::string getSummary() const override { return formatPlayerSummary(); }
    bool isFinal() const override { return isControlled(findPlayer()); }

private:
    // "Factions/" + controlled faction + "Defeated" + lost faction.
    std::string getDefeatedKey() const;
};

} // namespace brennix::world
