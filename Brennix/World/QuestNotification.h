#pragma once

#include "Brennix/World/Notification.h"

namespace brennix::world {

namespace quest {
class Quest;
}

// About one quest of the player; its report shows the quest. The kinds say what happened.
class QuestNotification : public Notification {
public:
    QuestNotification(Player& player, quest::Quest& quest);
    explicit QuestNotification(World& world);

    // The quest's name; empty without a quest.
    std::string getSummary() const override;
    std::string getInfoTitle() const override;
    bool isRecent() const override { return Notification::isRecent() && isControlled(findPlayer()); }

    // Asserts "quest".
    quest::Quest& getQuest() const;
    quest::Quest* findQuest() const { return quest; }

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    quest::Quest* quest = nullptr;
};

} // namespace brennix::world
