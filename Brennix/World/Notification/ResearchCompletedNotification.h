#pragma once

#include "Brennix/World/Notification/Notification.h"

namespace brennix::world {

class Upgrade;

// A technology of the player's research completed: the player and its upgrade.
class ResearchCompletedNotification : public Notification {
public:
    ResearchCompletedNotification(Player& player, const Upgrade& upgrade);
    explicit ResearchCompletedNotification(World& world);

    std::string getName() const override;
    // The upgrade's report: its picture (the faction's research picture when it has none of its
    // own), its info text, name, icon and sound.
    std::string getImage() const override;
    std::string getInfo() const override;
    std::string getInfoTitle() const override;
    std::string getInfoIcon() const override;
    std::string getSound() const override;
    bool isRecent() const override { return Notification::isRecent() && isControlled(findPlayer()); }

    // Null after reading a name the upgrade registry does not know.
    const Upgrade* getUpgrade() const { return upgrade; }

    // The upgrade travels by name.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    const Upgrade* upgrade = nullptr;
};

} // namespace brennix::world
