#include "Brennix/World/Quest/Quest.h"

#include "Brennix/World/Conditions.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest {

Quest::Data::Data(World& world) : world(world) {}

Quest::Data::~Data() = default;

Quest::Quest(World& world) : Entity(world), data(std::make_shared<Data>(world)) {}

Quest::~Quest() = default;

void Quest::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const boost::property_tree::ptree& value = node.second;
    if (key == "conditions") {
        auto conditions = std::make_unique<Conditions>(data->world);
        conditions->deserialize(node);
        data->conditions = std::move(conditions);
    } else if (key == "endingReportSound") {
        data->endingReportSound = value.data();
    } else if (key == "firstTurn") {
        data->firstTurn = readValue<std::int32_t>(value);
    } else if (key == "icon") {
        data->icon = value.data();
    } else if (key == "lastTurn") {
        data->lastTurn = readValue<std::int32_t>(value);
    } else if (key == "name") {
        data->name = value.data();
    } else if (key == "repeatable") {
        data->repeatable = readValue<bool>(value);
    } else if (key == "stages") {
        for (const Node& child : value) {
            if (child.first != "stage") {
                continue;
            }
            auto stage = std::make_unique<Stage>(*this, static_cast<std::uint32_t>(stages.size()));
            stage->deserialize(child);
            stages.push_back(std::move(stage));
        }
    }
}

} // namespace brennix::world::quest
