#include "Brennix/World/QuestRegistries.h"

#include "Brennix/World/Type/EntityManagerSerialization.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/QuestTypeManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/UpdateEntry.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace brennix::world {

namespace {

// A running quest is a copy of its faction's template, named before its id; a template this
// data no longer holds gives the registry's fallback.
class QuestTypeSerializer : public EntityTypeSerializer<quest::Quest> {
public:
    explicit QuestTypeSerializer(const quest::QuestTypeManager& templates) : templates(templates) {}

    std::unique_ptr<quest::Quest> create(ferun::core::Packet& packet, World&) const override
    {
        std::string name;
        packet.decode(name);
        if (!packet.isValid()) {
            return nullptr;
        }
        return std::make_unique<quest::Quest>(templates.get(name, true));
    }

    void writeType(ferun::core::Packet& packet, const quest::Quest& quest) const override
    {
        packet.encode(quest.getFullName());
    }

private:
    const quest::QuestTypeManager& templates;
};

// A quest is listed once, by the player whose quest it is: a list that names another player's
// quest, or a quest twice, would keep it after the list that owns it frees it (its player goes,
// and a list still names the freed quest). Checked once every quest has read its player; the
// set only answers whether a quest was met, so its order reaches nothing.
void refuseForeignListings(ferun::core::Packet& packet, World& world)
{
    std::unordered_set<const quest::Quest*> listed;
    world.getPlayerManager().forEach([&packet, &listed](Player& player) {
        const quest::Quests& quests = player.getQuests();
        for (const std::vector<quest::Quest*>* list : {&quests.getActiveQuests(), &quests.getCompletedQuests()}) {
            for (const quest::Quest* quest : *list) {
                if (!packet.isValid()) {
                    return;
                }
                if (quest->getQuests() != &quests) {
                    packet.invalidate("Corrupt stream: quest " + std::to_string(quest->getID()) +
                                      " is listed by a player it does not belong to.");
                } else if (!listed.insert(quest).second) {
                    packet.invalidate("Corrupt stream: quest " + std::to_string(quest->getID()) + " is listed twice.");
                }
            }
        }
    });
}

} // namespace

void QuestRegistries::Deleter::operator()(quest::QuestTypeManager* templates) const noexcept { delete templates; }

void QuestRegistries::Deleter::operator()(quest::QuestManager* running) const noexcept { delete running; }

QuestRegistries::TemplatesPointer QuestRegistries::createTemplates()
{
    return TemplatesPointer(new quest::QuestTypeManager());
}

QuestRegistries::RunningPointer QuestRegistries::createRunning() { return RunningPointer(new quest::QuestManager()); }

void QuestRegistries::publish(quest::QuestTypeManager& templates) { templates.publish(); }

void QuestRegistries::appendUpdatables(quest::QuestManager& running, std::vector<UpdateEntry>& list)
{
    world::appendUpdatables(running, list);
}

void QuestRegistries::announceAdded(World& world, quest::QuestManager& running)
{
    running.forEach([&world, &running](quest::Quest& quest) {
        running.getListeners().send(quest::QuestAddedMessage(quest, world));
    });
}

void QuestRegistries::announceAll(quest::QuestManager& running) { running.announceAll(); }

void QuestRegistries::clearEntities(quest::QuestManager& running) { running.clearEntities(); }

void QuestRegistries::serialize(ferun::core::Packet& packet, const quest::QuestManager& running,
                                const quest::QuestTypeManager& templates, int pass)
{
    serializeEntityManager<quest::Quest>(packet, running, QuestTypeSerializer(templates), pass);
}

void QuestRegistries::deserialize(ferun::core::Packet& packet, quest::QuestManager& running,
                                  const quest::QuestTypeManager& templates, World& world, int pass)
{
    if (packet.isValid()) {
        deserializeEntityManager<quest::Quest>(packet, running, QuestTypeSerializer(templates), world, pass);
    }
    // The players' lists were read before the quests, which read their player in this pass.
    if (pass == 2 && packet.isValid()) {
        refuseForeignListings(packet, world);
    }
}

} // namespace brennix::world
