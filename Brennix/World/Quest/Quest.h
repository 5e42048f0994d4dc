#pragma once

#include "Brennix/World/Entity/Entity.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {
class Conditions;
class Player;
}

namespace brennix::world::quest {

class Quests;
class Stage;

// A sequence of stages with their objectives and rewards. The same class serves as template and
// as running quest: factions read templates from their files and register them under their full
// name ("Factions/<faction>/<quest>"); a player's quest is a copy that shares the template's
// data, belongs to one player's quest list and lives in the world's quest manager.
class Quest : public Entity, public ferun::core::Serializable {
public:
    struct Data {
        explicit Data(World& world);
        ~Data();

        std::unique_ptr<Conditions> conditions;
        std::string endingReportSound;
        std::int32_t firstTurn = -1;
        // The name the template is registered under.
        std::string fullName;
        std::string icon;
        std::int32_t lastTurn = -1;
        // The key of the quest's texts.
        std::string name;
        bool repeatable = false;
        World& world;
    };

    explicit Quest(World& world);
    // A running copy: no id yet, the same data, stages copied with their objectives' state.
    Quest(const Quest& other);
    Quest& operator=(const Quest&) = delete;
    ~Quest() override;

    // "conditions", "endingReportSound", "firstTurn", "icon", "lastTurn", "name",
    // "repeatable", "stages" (one stage per "stage" child); other keys are ignored.
    void deserializeNode(const Node& node) override;
    using ferun::core::Serializable::deserialize;
    // Pass 1 the completed stages, pass 2 the player's id; then every pass each stage's form.
    void deserialize(ferun::core::Packet& packet) override;
    void serialize(ferun::core::Packet& packet) const override;
    // A template's own checks, run once its element is read: the last turn not before the
    // first, at least one stage.
    void validate() const;

    // Queues the added notification, starts the current stage and announces the quest.
    // Asserts "!stages.empty()".
    void start();
    // Moves on to the next stage (or completes the quest), then delivers the finished stage's
    // rewards. Asserts "completedStages < stages.size()".
    void onStageComplete();
    void processTurn();
    // 0 while the paced window of the template has not begun or when the draw fails; rises
    // towards 2 at its end. Asserts "data->lastTurn >= data->firstTurn".
    double getScheduleScore() const;

    // Asserts "player".
    Player& getPlayer() const;
    Player* findPlayer() const { return player; }
    Quests* getQuests() const { return quests; }
    // The owner, whose player becomes the quest's.
    void setQuests(Quests& next);
    // The current stage; null once every stage is completed.
    Stage* getCurrentStage() const;
    bool isCompleted() const { return completedStages >= stages.size(); }

    // Sends the QuestUpdatedMessage when the world is live.
    void onUpdated() override;

    // Texts of "Quests/<name>", its beginning and ending descriptions.
    std::string getName() const;
    std::string getBeginningDescription() const;
    std::string getEndingDescription() const;
    // A texture path: "Icons/" and the icon, or "Icons/Quests/<name>".
    std::string getIcon() const;
    std::string getImage() const;
    // The beginning, every stage up to the current one and, once completed, the ending.
    std::string getDescription() const;

    const Data& getData() const { return *data; }
    const std::string& getFullName() const { return data->fullName; }
    void setFullName(const std::string& name) { data->fullName = name; }
    const std::vector<std::unique_ptr<Stage>>& getStages() const { return stages; }
    // Also the index of the current stage.
    std::uint32_t getCompletedStages() const { return completedStages; }

private:
    std::uint32_t completedStages = 0;
    std::shared_ptr<Data> data;
    Player* player = nullptr;
    Quests* quests = nullptr;
    std::vector<std::unique_ptr<Stage>> stages;
};

} // namespace brennix::world::quest
