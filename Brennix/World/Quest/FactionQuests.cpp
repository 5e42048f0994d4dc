// A faction's quest templates are read with the quests, which stand above the types: the faction
// lists them, the world's template registry owns them.
#include "Brennix/World/Type/Faction/Faction.h"

#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

#include <memory>
#include <string>

namespace brennix::world {

void Faction::readQuests(const Node& node)
{
    quest::QuestTypeManager& templates = world.getQuestTypeManager();
    for (const Node& child : node.second) {
        if (child.first != "quest") {
            continue;
        }
        auto quest = std::make_unique<quest::Quest>(world);
        quest->deserialize(child);
        quest->validate();
        const std::string fullName = "Factions/" + getName() + "/" + quest->getData().name;
        // The registry keeps one template per name: a second quest of the same name would free
        // the first while this faction still listed it.
        if (templates.contains(fullName)) {
            FERUN_THROW("Quest \"" + fullName + "\" is defined twice.");
        }
        quest->setFullName(fullName);
        quests.push_back(templates.insert(fullName, std::move(quest)));
    }
}

} // namespace brennix::world
