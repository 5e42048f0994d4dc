#pragma once

#include "Brennix/World/Notification/Notification.h"

namespace brennix::world {

namespace quest {
class Quest;
}

// About one quest of the player; its report shows the quest. The kinds say what happened. This
// class and its kinds are defined with the quests, whose texts they read.
class QuestNotification : public Notification {
public:
    QuestNotification(Player& player, quest::Quest& quest);
    explicit QuestNotification(World& world);

    // The quest's name; empty without a quest.
    std::string getSummary() const override;
    std::string getInfoTitle() const override;
    // The quest's image and icon; empty without a quest.
    std::string getImage() const override;
    std::string getInfoIcon() const override;
    bool isRecent() const override { return Notification::isRecent() && isControlled(findPlayer()); }

    // Asserts "quest".
    quest::Quest& getQuest() const;
    quest::Quest* findQuest() const { return quest; }
    // The quest leaves the world: the notification, which the game keeps, no longer names it.
    void forgetQuest(const quest::Quest& gone)
    {
        if (quest == &gone) {
            quest = nullptr;
        }
    }

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

protected:
    // "<br/>", the heading style, the text of the key and the default style again.
    std::string getHeading(const std::string& key) const;
    // The completed objectives of the stage and, when it has any, the rewards received.
    std::string getCompletedStageText(std::size_t stage) const;

private:
    quest::Quest* quest = nullptr;
};

} // namespace brennix::world
