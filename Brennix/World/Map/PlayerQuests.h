#pragma once

#include "Ferun/Core/Serializable.h"

#include <memory>
#include <string>
#include <vector>

namespace brennix::world {

class Faction;
class Player;

// What a player, the world and the rules below the quests ask of a player's quests, which stand
// above the world object: each player owns its quests and keeps them with its record, the map and
// the units start and read them, the conditions ask which are completed. The quests' folder
// defines the factory below, so no source below it includes the quests.
class PlayerQuests : public ferun::core::Serializable {
public:
    static std::unique_ptr<PlayerQuests> create(Player& player);

    // Gives each running quest its turn and starts what is due.
    virtual void processTurn() = 0;
    // From within the turn, starts each of the faction's quest templates of the name (the
    // template's own name, not its full one).
    virtual void startFactionQuests(const Faction& faction, const std::string& name) = 0;
    // The uncompleted objectives of each running quest's current stage start or stop hearing the
    // world.
    virtual void addToListeners() = 0;
    virtual void removeFromListeners() = 0;

    // The names of the running quests, in the order they started.
    virtual std::vector<std::string> getActiveQuestNames() const = 0;
    virtual bool hasCompleted(const std::string& name) const = 0;
};

} // namespace brennix::world
