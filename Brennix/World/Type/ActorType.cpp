#include "Brennix/World/Type/ActorType.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/ActorResponses.h"
#include "Brennix/World/Type/TypeActions.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

ActorType::ActorType(World& world, const std::string& name, const std::filesystem::path& path)
    : BuildableResource(world, name, path), actions(std::make_unique<action::Actions>(world)),
      responses(std::make_unique<ActorResponses>())
{
}

ActorType::~ActorType()
{
    responses.reset();
    actions.reset();
}

void ActorType::deserializeNode(const Node& node)
{
    if (node.first == "actions") {
        actions->loadFromNode(node, getActionPrefix());
    } else if (node.first == "responses") {
        responses->deserialize(node);
    } else {
        BuildableResource::deserializeNode(node);
    }
}

void ActorType::load()
{
    if (actions->getIdle() == nullptr) {
        action::addIdleAction(*actions, world, getActionPrefix());
    }
    ferun::core::Resource::load();
}

bool ActorType::hasFoundCityAction() const { return actions->getFoundCity() != nullptr; }

} // namespace brennix::world
