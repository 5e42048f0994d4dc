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

// One stage of a quest: the rewards delivered when it starts and when it completes, and the
// sound of its report. A template's stages share their data with the running copies.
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
    ~Stage() override;

    // "rewards", "startRewards", "reportSound"; any other key is only a warning.
    void deserializeNode(const Node& node) override;

    const Data& getData() const { return *data; }

private:
    std::int32_t spareValue = 0;
    std::shared_ptr<Data> data;
    Quest& quest;
};

} // namespace brennix::world::quest
