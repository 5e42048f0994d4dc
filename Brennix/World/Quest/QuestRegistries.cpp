#include "Brennix/World/QuestRegistries.h"

#include "Brennix/World/EntityManagerSerialization.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/QuestTypeManager.h"
#include "Brennix/World/UpdateEntry.h"
#include "Ferun/Core/Packet.h"

#include <string>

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
}

} // namespace brennix::world
