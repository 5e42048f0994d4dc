#pragma once

#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {
class RewardType;
}

namespace brennix::world::quest {

class Quest;
namespace objective {
class Objective;
}

// One stage of a quest: its objectives, the rewards delivered when it starts and when it
// completes, and the sound of its report. A template's stages share their data with the running
// copies; each copy clones the objectives, which count their own progress.
class Stage : public ferun::core::Serializable {
public:
    struct Data {
        Data();
        ~Data();

        // The quest's name, "Stage" and the number.
        std::string name;
        std::uint32_t number = 0;
        std::string reportSound;
        std::vector<std::unique_ptr<RewardType>> rewards;
        std::vector<std::unique_ptr<RewardType>> startRewards;
    };

    Stage(Quest& quest, std::uint32_t number);
    // Shares the data and clones the objectives into this stage; the quest's copy re-points it.
    Stage(const Stage& other);
    Stage& operator=(const Stage&) = delete;
    ~Stage() override;

    // "objectives" (one objective per child, made by its element name), "rewards",
    // "startRewards", "reportSound"; any other key is only a warning.
    void deserializeNode(const Node& node) override;
    using ferun::core::Serializable::deserialize;
    // Pass 1 the spare value, then every pass each objective's form.
    void deserialize(ferun::core::Packet& packet) override;
    void serialize(ferun::core::Packet& packet) const override;

    // Delivers the start rewards, starts the objectives and marks the quest updated.
    void start();
    // When no required objective is left, completes the optional ones (again, if they were)
    // and tells the quest.
    void onObjectiveComplete();
    // The per-turn step of every uncompleted objective.
    void processTurn();
    // Completes the first uncompleted objective (the debug panel's shortcut).
    void completeNextObjective();
    void setUpdated();

    // "Quests/<name>Description".
    std::string getDescriptionText() const;
    // A bulleted line per visible objective.
    std::string getObjectivesText() const;
    // A bulleted line per completion reward, with its rounded amount when that is not 1.
    std::string getRewardsText() const;
    // The description, the objectives and (when there are any) the rewards under headings.
    std::string getDescription() const;

    Quest& getQuest() const { return *quest; }
    void setQuest(Quest& next) { quest = &next; }
    const std::vector<std::unique_ptr<objective::Objective>>& getObjectives() const { return objectives; }
    const Data& getData() const { return *data; }

private:
    std::int32_t spareValue = 0;
    std::shared_ptr<Data> data;
    std::vector<std::unique_ptr<objective::Objective>> objectives;
    Quest* quest;
};

} // namespace brennix::world::quest
