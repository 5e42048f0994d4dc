#include "Brennix/World/Conditions.h"

#include "Brennix/World/ConditionParameters.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

Conditions::Conditions(World& world) : Condition(world) {}

Conditions::~Conditions() = default;

void Conditions::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "match") {
        setMatch(getNodeText(node));
    } else {
        FERUN_THROW("Invalid condition \"" + key + "\".");
    }
}

bool Conditions::matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const
{
    return evaluate([&](const Condition& child) { return child.matchesPlayer(parameters, askingPlayer); });
}

bool Conditions::matches(const ConditionParameters& parameters, const Player* askingPlayer) const
{
    return parameters.matches(*this, askingPlayer);
}

void Conditions::setMatch(const std::string& text)
{
    if (text == "All") {
        match = Match::All;
    } else if (text == "Any") {
        match = Match::Any;
    } else {
        FERUN_THROW("Invalid match=\"" + text + "\".");
    }
}

void Conditions::addChild(std::unique_ptr<Condition> child, const Node& node)
{
    child->deserialize(node);
    children.push_back(std::move(child));
}

} // namespace brennix::world
