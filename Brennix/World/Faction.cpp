#include "Brennix/World/Faction.h"

#include "Ferun/Core/XMLLoader.h"
#include "Brennix/World/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

Faction::Faction(World& world, const std::string& name, const std::filesystem::path& path)
    : ActorType(world, name, path)
{
}

Faction::~Faction() = default;

void Faction::load()
{
    ferun::core::XMLLoader("faction").load(*this);
    ActorType::load();
}

void Faction::deserializeNode(const Node& node)
{
    if (node.first == "auxiliary") {
        auxiliary = readValue<bool>(node.second);
    } else {
        ActorType::deserializeNode(node);
    }
}

bool Faction::isListedBefore(const Faction& other) const
{
    if (auxiliary != other.auxiliary) {
        return !auxiliary;
    }
    return compareByName(other);
}

} // namespace brennix::world
