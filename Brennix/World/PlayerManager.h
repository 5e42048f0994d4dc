#pragma once

#include "Brennix/World/Entity/EntityManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Ferun/Core/Listenable.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brennix::world {

class Faction;

// The players of the game, the neutral one among them, and the turn order: which turn group acts
// now, the end of a group and the start of the next with its players' turn processing. Every
// query runs over the players in id order.
class PlayerManager : public EntityManager<Player>, public ferun::core::Listenable<PlayerListener> {
public:
    explicit PlayerManager(World& world) : world(world) {}

    // Every player recomputes what it sees.
    void invalidateAllPlayersVisibility()
    {
        forEach([](Player& player) { player.setVisibilityOutOfDate(true); });
    }

    // The first player in id order that carries the neutral flag; null before the map exists.
    Player* findNeutral() const
    {
        Player* found = nullptr;
        forEach([&found](Player& player) {
            if (found == nullptr && player.isNeutral()) {
                found = &player;
            }
        });
        return found;
    }

    // The turn group whose turn it is.
    std::int32_t getCurrentTurnGroup() const { return currentTurnGroup; }
    void setCurrentTurnGroup(std::int32_t next) { currentTurnGroup = next; }

    // Ends the current turn group and begins the next higher one present, or group 0 of a new
    // turn; the players of the new group get their turn processing in id order.
    void endTurn();
    // One player's processing at the start of its group.
    void processPlayer(Player& player);
    // Players get their turn processing when their group begins (cleared only between a switch
    // of simultaneous turns in mid-turn and the next new turn).
    bool isTurnProcessing() const { return turnProcessing; }
    void setTurnProcessing(bool next) { turnProcessing = next; }

    // Every player of the current group has ended its turn (true for a group without players).
    bool isTurnGroupDone() const;
    void setCurrentGroupTurnEnded(bool value);
    // Every human player is ready (the lobby's test); true without humans.
    bool areHumanPlayersReady() const;
    std::uint64_t getHumanPlayerCount() const;
    // The most cities and units one human player owns (0 without humans).
    std::uint64_t getMaxHumanCityCount() const;
    std::uint64_t getMaxHumanUnitCount() const;
    bool hasWinner() const;
    // True without humans.
    bool haveAllHumansLost() const;
    Player* findByFaction(const Faction& faction) const;
    // The player of the faction "Neutral"; throws "No neutral player." before the map exists.
    Player& getNeutral() const;

    // The colour list's entries whose name no player but the one ignored uses, in list order,
    // at most that many.
    std::vector<FactionManager::Color> getAvailableColors(const Player* ignored,
                                                         std::uint32_t maximum = 0xFFFFFFFF) const;
    // The first free entry for a lobby seat; asserts "!colors.empty()" when every one is taken.
    FactionManager::Color getAvailableColor(const Player& player) const;

    World& getWorld() const { return world; }

protected:
    void announceRemoval(Player& entity) override { getListeners().send(PlayerRemovedMessage(entity, world)); }

private:
    World& world;
    std::int32_t currentTurnGroup = 0;
    bool turnProcessing = true;
};

} // namespace brennix::world
