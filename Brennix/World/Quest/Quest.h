#pragma once

#include "Brennix/World/Entity.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {
class Conditions;
}

namespace brennix::world::quest {

class Stage;

// A sequence of stages with their rewards. The same class serves as template and as running
// quest: factions read templates from their files and register them under their full name
// ("Factions/<faction>/<quest>"); a player's quest is a copy that shares the template's data.
// Here the template side; the running quests, their objectives and schedule join with the
// quest rules.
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
    ~Quest() override;

    // "conditions", "endingReportSound", "firstTurn", "icon", "lastTurn", "name",
    // "repeatable", "stages" (one stage per "stage" child); other keys are ignored.
    void deserializeNode(const Node& node) override;

    const Data& getData() const { return *data; }
    const std::string& getName() const { return data->name; }
    const std::string& getFullName() const { return data->fullName; }
    void setFullName(const std::string& name) { data->fullName = name; }
    const std::vector<std::unique_ptr<Stage>>& getStages() const { return stages; }
    // Also the index of the current stage.
    std::uint32_t getCompletedStages() const { return completedStages; }

private:
    std::uint32_t completedStages = 0;
    std::shared_ptr<Data> data;
    std::vector<std::unique_ptr<Stage>> stages;
};

} // namespace brennix::world::quest
