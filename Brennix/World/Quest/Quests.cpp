#include "Brennix/World/Quest/Quests.h"

#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/QuestTypeManager.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace brennix::world::quest {

namespace {

void encodeQuests(ferun::core::Packet& packet, const std::vector<Quest*>& quests)
{
    if (quests.size() > std::numeric_limits<std::uint32_t>::max()) {
        FERUN_THROW("Vector contains too many elements.");
    }
    packet.encode(static_cast<std::uint32_t>(quests.size()));
    for (const Quest* quest : quests) {
        packet.encodeEntityID(quest);
    }
}

// Ids that name no quest are dropped: a list never holds a null quest.
std::vector<Quest*> decodeQuests(ferun::core::Packet& packet, const QuestManager& manager)
{
    std::vector<Quest*> quests;
    const std::uint32_t count = packet.readCount(sizeof(std::uint32_t));
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        Quest* quest = nullptr;
        packet.decodeEntity(quest, manager);
        if (quest != nullptr) {
            quests.push_back(quest);
        }
    }
    return quests;
}

template <typename F>
void forEachListeningObjective(const std::vector<Quest*>& quests, F function)
{
    for (Quest* quest : quests) {
        Stage* stage = quest->getCurrentStage();
        if (stage == nullptr) {
            continue;
        }
        for (const auto& objective : stage->getObjectives()) {
            if (!objective->isCompleted()) {
                function(*objective);
            }
        }
    }
}

} // namespace

Quests::Quests(Player& player) : player(player) {}

Quests::~Quests()
{
    if (!player.getWorld().isLive()) {
        return;
    }
    // remove takes every entry of a quest out of both lists before it is freed, so a quest a
    // damaged record lists twice is met once.
    while (!activeQuests.empty()) {
        remove(*activeQuests.front());
    }
    while (!completedQuests.empty()) {
        remove(*completedQuests.front());
    }
}

void Quests::processTurn()
{
    World& world = player.getWorld();
    if (player.isLost() || player.getCities().empty() || !world.getWorldParameters().quests) {
        return;
    }
    updateSchedule();
    // Each quest active when the turn begins takes its turn once, even when one completes and
    // leaves the list meanwhile.
    const std::vector<Quest*> running = activeQuests;
    for (Quest* quest : running) {
        quest->processTurn();
    }
    const std::uint32_t turn = world.getWorldParameters().getTurn();
    for (auto entry = schedule.begin(); entry != schedule.end();) {
        if (entry->turn <= turn) {
            const Quest* due = entry->quest;
            entry = schedule.erase(entry);
            if (due != nullptr) {
                startScheduled(*due);
            }
        } else {
            ++entry;
        }
    }
}

Quest& Quests::startQuest(const Quest& templateQuest)
{
    QuestManager& manager = player.getWorld().getQuestManager();
    Quest& quest = *manager.add(std::make_unique<Quest>(templateQuest));
    quest.setQuests(*this);
    activeQuests.push_back(&quest);
    quest.start();
    return quest;
}

void Quests::startScheduled(const Quest& templateQuest)
{
    const std::size_t running = activeQuests.size();
    try {
        startQuest(templateQuest);
    } catch (const std::exception& error) {
        // A start that the map cannot satisfy must not end the game in the middle of a turn:
        // the quest is dropped (data errors are refused when the quests load).
        FERUN_LOG_WARNING("Quest \"" + templateQuest.getData().name + "\" could not start: " + error.what());
        if (activeQuests.size() > running) {
            drop(*activeQuests.back());
        }
    }
}

void Quests::drop(Quest& quest)
{
    const auto found = std::find(activeQuests.begin(), activeQuests.end(), &quest);
    if (found == activeQuests.end()) {
        return;
    }
    activeQuests.erase(found);
    if (Stage* stage = quest.getCurrentStage()) {
        for (const auto& objective : stage->getObjectives()) {
            objective->removeFromListeners();
        }
    }
}

void Quests::remove(Quest& quest)
{
    for (std::vector<Quest*>* list : {&activeQuests, &completedQuests}) {
        list->erase(std::remove(list->begin(), list->end(), &quest), list->end());
    }
    World& world = player.getWorld();
    QuestManager& manager = world.getQuestManager();
    if (manager.find(quest.getID()) != &quest) {
        return;
    }
    std::unique_ptr<Quest> owned = manager.take(quest.getID());
    manager.getListeners().send(QuestRemovedMessage(*owned, world));
    // Its start and stage notifications stay for good (queued ones are announced later still):
    // they must not read it once it is freed.
    world.getNotificationManager().forgetQuest(*owned);
}

Quest* Quests::startQuest(const std::string& name)
{
    const Faction* faction = player.findFaction();
    if (faction == nullptr) {
        return nullptr;
    }
    for (const Quest* templateQuest : faction->getQuests()) {
        if (templateQuest->getData().name == name) {
            return &startQuest(*templateQuest);
        }
    }
    return nullptr;
}

void Quests::addToListeners()
{
    forEachListeningObjective(activeQuests, [](objective::Objective& objective) { objective.addToListeners(); });
}

void Quests::removeFromListeners()
{
    forEachListeningObjective(activeQuests, [](objective::Objective& objective) { objective.removeFromListeners(); });
}

void Quests::onQuestCompleted(Quest& quest)
{
    const auto found = std::find(activeQuests.begin(), activeQuests.end(), &quest);
    if (found != activeQuests.end()) {
        activeQuests.erase(found);
    }
    completedQuests.push_back(&quest);
}

void Quests::startFactionQuests(const Faction& faction, const std::string& name)
{
    for (const Quest* templateQuest : faction.getQuests()) {
        if (templateQuest != nullptr && templateQuest->getData().name == name) {
            startScheduled(*templateQuest);
        }
    }
}

std::vector<std::string> Quests::getActiveQuestNames() const
{
    std::vector<std::string> names;
    names.reserve(activeQuests.size());
    for (const Quest* quest : activeQuests) {
        names.push_back(quest->getData().name);
    }
    return names;
}

bool Quests::hasCompleted(const std::string& name) const
{
    return std::any_of(completedQuests.begin(), completedQuests.end(),
                       [&name](const Quest* quest) { return quest->getData().name == name; });
}

void Quests::deserialize(ferun::core::Packet& packet)
{
    World& world = player.getWorld();
    const int pass = world.getSerializerPass();
    if (pass == 1) {
        packet.decode(spareValue);
    } else if (pass == 2) {
        const QuestManager& manager = world.getQuestManager();
        std::vector<Quest*> active = decodeQuests(packet, manager);
        std::vector<Quest*> completed = decodeQuests(packet, manager);
        // Templates have no id, so a schedule could name none of them; it is always written
        // empty and whatever a packet holds is read past.
        const std::uint32_t count = packet.readCount(2 * sizeof(std::int32_t));
        for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
            std::uint32_t turn = 0;
            std::int32_t id = 0;
            packet.decodeRecord(turn, id);
        }
        if (packet.isValid()) {
            activeQuests = std::move(active);
            completedQuests = std::move(completed);
            schedule.clear();
        }
    }
}

void Quests::serialize(ferun::core::Packet& packet) const
{
    const int pass = player.getWorld().getSerializerPass();
    if (pass == 1) {
        packet.encode(spareValue);
    } else if (pass == 2) {
        encodeQuests(packet, activeQuests);
        encodeQuests(packet, completedQuests);
        packet.encode(std::uint32_t{0});
    }
}

void Quests::updateSchedule()
{
    if (!player.isHuman()) {
        return;
    }
    const Faction* faction = player.findFaction();
    if (faction == nullptr) {
        return;
    }
    const auto named = [](const std::vector<Quest*>& quests, const std::string& name) {
        return std::any_of(quests.begin(), quests.end(),
                           [&name](const Quest* quest) { return quest->getData().name == name; });
    };
    // Candidates in the faction's order; equal scores keep it, so the pick never depends on
    // where the templates happen to lie in memory.
    std::vector<std::pair<double, const Quest*>> candidates;
    for (const Quest* templateQuest : faction->getQuests()) {
        const Quest::Data& data = templateQuest->getData();
        if (named(activeQuests, data.name)) {
            continue;
        }
        if (!data.repeatable && named(completedQuests, data.name)) {
            continue;
        }
        if (data.conditions && !data.conditions->matchesQuests(*this)) {
            continue;
        }
        const double score = templateQuest->getScheduleScore();
        if (score > 0.0) {
            candidates.emplace_back(score, templateQuest);
        }
    }
    if (candidates.empty()) {
        return;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    schedule.push_back(ScheduleEntry{player.getWorld().getWorldParameters().getTurn(), candidates.back().second});
}

} // namespace brennix::world::quest

namespace brennix::world {

std::unique_ptr<PlayerQuests> PlayerQuests::create(Player& player) { return std::make_unique<quest::Quests>(player); }

// The player hands its quests out as what they are to the callers that include them.
quest::Quests& Player::getQuests() const { return static_cast<quest::Quests&>(*quests); }

} // namespace brennix::world
