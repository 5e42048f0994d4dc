#pragma once

#include "Brennix/World/Notification/QuestNotification.h"

#include <cstdint>

namespace brennix::world {

// A stage of the player's quest completed and the next one began: the new stage's index.
class QuestUpdatedNotification : public QuestNotification {
public:
    QuestUpdatedNotification(Player& player, quest::Quest& quest);
    explicit QuestUpdatedNotification(World& world);

    std::string getName() const override;
    std::string getInfo() const override;
    std::string getSound() const override;

    std::uint32_t getStage() const { return stage; }

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::uint32_t stage = 0;
};

} // namespace brennix::world
