#include "Brennix/World/Quest/Objective/Player/ResearchUpgradeTier.h"

#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/LexicalCast.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ResearchUpgradeTier::ResearchUpgradeTier(Stage& stage) : ResearchObjective(stage), data(std::make_shared<Data>()) {}

void ResearchUpgradeTier::deserializeNode(const Node& node)
{
    if (node.first == "tier") {
        data->tier = readValue<std::uint32_t>(node.second);
    } else {
        Objective::deserializeNode(node);
    }
}

bool ResearchUpgradeTier::isSatisfiedBy(const Upgrade& upgrade) const
{
    return upgrade.getPosition() >= static_cast<double>(data->tier);
}

std::string ResearchUpgradeTier::getSubject() const { return ferun::core::toString(data->tier); }

} // namespace brennix::world::quest::objective
