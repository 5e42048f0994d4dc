#include "Brennix/World/Type/ActorResponses.h"

#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

ActorResponses::ActorResponses() = default;

ActorResponses::~ActorResponses() = default;

void ActorResponses::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const auto read = [&node]() {
        auto response = std::make_unique<ActorResponse>();
        response->deserialize(node);
        return response;
    };
    if (key == "action") {
        std::unique_ptr<ActorResponse> response = read();
        const std::string name = node.second.get<std::string>("<xmlattr>.name");
        // A name given twice keeps its first response.
        actionResponses.emplace(name, std::move(response));
    } else if (key == "attack") {
        replace(attack, node);
    } else if (key == "move") {
        replace(move, node);
    } else if (key == "productionCompleted") {
        replace(productionCompleted, node);
    } else if (key == "select") {
        replace(select, node);
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

// The new response takes the place of an earlier one of the name, then reads its element.
void ActorResponses::replace(std::unique_ptr<ActorResponse>& field, const Node& node)
{
    field = std::make_unique<ActorResponse>();
    field->deserialize(node);
}

const ActorResponse* ActorResponses::getActionResponse(const std::string& actionName) const
{
    const auto found = actionResponses.find(actionName);
    return found != actionResponses.end() ? found->second.get() : nullptr;
}

} // namespace brennix::world
