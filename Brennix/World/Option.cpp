#include "Brennix/World/Option.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::parameter {

ModifierOption::ModifierOption(std::uint32_t id, std::string name, const ferun::core::Serializable::Node& node)
    : Option(id), name(std::move(name)), modifier(node.second.get<double>("<xmlattr>.modifier"))
{
}

Difficulty::Difficulty(std::uint32_t id, const ferun::core::Serializable::Node& node)
    : Option(id), levelModifier(node.second.get<double>("<xmlattr>.levelModifier", 0.0)),
      loyaltyModifier(node.second.get<double>("<xmlattr>.loyaltyModifier", 0.0))
{
}

Size::Size(std::uint32_t id, const ferun::core::Serializable::Node& node)
    : Option(id), recommendedPlayers(0)
{
    dimension = node.second.get<std::string>("<xmlattr>.dimension");
    recommendedPlayers = node.second.get<std::uint32_t>("<xmlattr>.recommendedPlayers");
}

} // namespace brennix::world::parameter
