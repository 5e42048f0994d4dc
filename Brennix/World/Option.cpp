#include "Brennix/World/Option.h"
#include "Brennix/World/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::parameter {

ModifierOption::ModifierOption(std::uint32_t id, std::string name, const ferun::core::Serializable::Node& node)
    : Option(id), name(std::move(name)), modifier(readAttribute<double>(node.second, "modifier"))
{
}

Difficulty::Difficulty(std::uint32_t id, const ferun::core::Serializable::Node& node)
    : Option(id), levelModifier(readAttribute<double>(node.second, "levelModifier", 0.0)),
      loyaltyModifier(readAttribute<double>(node.second, "loyaltyModifier", 0.0))
{
}

Size::Size(std::uint32_t id, const ferun::core::Serializable::Node& node)
    : Option(id), recommendedPlayers(0)
{
    dimension = node.second.get<std::string>("<xmlattr>.dimension");
    recommendedPlayers = readAttribute<std::uint32_t>(node.second, "recommendedPlayers");
}

} // namespace brennix::world::parameter
