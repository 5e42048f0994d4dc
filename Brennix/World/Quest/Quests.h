#pragma once

#include "Brennix/World/Map/PlayerQuests.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace brennix::world {
class Player;
}

namespace brennix::world::quest {

class Quest;

// A player's quests: those it follows, those it completed (both in the order they got there;
// the quests themselves live in the world's quest manager), and, within a turn, the templates
// due to start. Each turn of the player it advances the running quests and may start one
// quest of the faction for a human player.
class Quests : public PlayerQuests {
public:
    struct ScheduleEntry {
        std::uint32_t turn = 0;
        const Quest* quest = nullptr;
    };

    explicit Quests(Player& player);
    Quests(const Quests&) = delete;
    Quests& operator=(const Quests&) = delete;
    // On a live world the player's quests leave the quest manager with QuestRemovedMessage, one
    // by one through remove; while the world is torn down they are left to the manager.
    ~Quests() override;

    // Nothing for a player that lost, has no city or plays with quests off; otherwise picks a
    // scheduled quest (human players only), gives each running quest its turn and starts what
    // is due.
    void processTurn() override;
    // A copy of the template, added to the quest manager, owned here and started.
    Quest& startQuest(const Quest& templateQuest);
    // The same from within the turn (the schedule, a world event): a quest whose start the map
    // cannot satisfy is logged and dropped instead of ending the game.
    void startScheduled(const Quest& templateQuest);
    void startFactionQuests(const Faction& faction, const std::string& name) override;
    // The faction's quest of the name (its template "Factions/<faction>/<name>"); null when the
    // faction has none.
    Quest* startQuest(const std::string& name);
    // The uncompleted objectives of each running quest's current stage start or stop hearing the
    // world (after a load; when the player loses or the world is cleared).
    void addToListeners() override;
    void removeFromListeners() override;
    // The quest completed its last stage: it moves to the completed list.
    void onQuestCompleted(Quest& quest);
    // A quest that cannot go on (a stage found no place on the map) leaves the list and stops
    // listening; it stays in the quest manager until the world is cleared, since the
    // notifications of its start and stages, which the game keeps for good and saves by the
    // quest's id, name it.
    void drop(Quest& quest);
    // The quest leaves both lists first, then the quest manager with QuestRemovedMessage, and is
    // destroyed: the message's listeners still read it whole but no longer meet it in the lists,
    // and nothing here, nor any of its notifications, points at it once it is freed. A quest the
    // manager does not hold only leaves the lists.
    void remove(Quest& quest);

    // Pass 1 the spare value; pass 2 both lists and the schedule by entity id. The schedule is
    // always written empty and what a packet holds of it is skipped.
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;
    void serialize(ferun::core::Packet& packet) const override;

    const std::vector<Quest*>& getActiveQuests() const { return activeQuests; }
    const std::vector<Quest*>& getCompletedQuests() const { return completedQuests; }
    std::vector<std::string> getActiveQuestNames() const override;
    bool hasCompleted(const std::string& name) const override;
    Player& getPlayer() const { return player; }

private:
    void updateSchedule();

    std::vector<Quest*> activeQuests;
    std::vector<Quest*> completedQuests;
    Player& player;
    std::list<ScheduleEntry> schedule;
    std::int32_t spareValue = 0;
};

} // namespace brennix::world::quest
