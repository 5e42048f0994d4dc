#include "Brennix/World/Quest/Stage.h"

#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Rewards.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest {

Stage::Data::Data() = default;

Stage::Data::~Data() = default;

Stage::Stage(Quest& quest, std::uint32_t number) : data(std::make_shared<Data>()), quest(quest)
{
    data->number = number;
    data->name = quest.getName() + "Stage" + ferun::core::toString(number);
}

Stage::~Stage() = default;

void Stage::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "rewards" || key == "startRewards") {
        auto& list = key == "rewards" ? data->rewards : data->startRewards;
        for (const Node& child : node.second) {
            if (child.first != "<xmlattr>") {
                list.push_back(RewardFactory::create(quest.getWorld(), child));
            }
        }
    } else if (key == "reportSound") {
        data->reportSound = node.second.data();
    } else {
        ferun::core::Serializable::deserializeNode(node);
    }
}

} // namespace brennix::world::quest
