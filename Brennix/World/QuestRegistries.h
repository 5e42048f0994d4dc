#pragma once

#include <memory>
#include <vector>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

struct UpdateEntry;
class World;

namespace quest {
class QuestManager;
class QuestTypeManager;
} // namespace quest

// What the world does with its quest registries, which stand above it: it owns the factions'
// quest templates and the running quests, publishes the templates once its data is loaded, lists
// the running quests for its updates, keeps them with its record, announces and empties them. The
// quests' folder defines these, so the world object includes none of the quests.
class QuestRegistries {
public:
    // Frees a registry where its type is known.
    struct Deleter {
        void operator()(quest::QuestTypeManager* templates) const noexcept;
        void operator()(quest::QuestManager* running) const noexcept;
    };
    using TemplatesPointer = std::unique_ptr<quest::QuestTypeManager, Deleter>;
    using RunningPointer = std::unique_ptr<quest::QuestManager, Deleter>;

    static TemplatesPointer createTemplates();
    static RunningPointer createRunning();

    // From here on the templates are only read, so their lookups by name take no lock.
    static void publish(quest::QuestTypeManager& templates);
    // The running quests, then their manager, as entries of the world's update list.
    static void appendUpdatables(quest::QuestManager& running, std::vector<UpdateEntry>& list);
    // Every running quest announced with QuestAddedMessage, in id order.
    static void announceAdded(World& world, quest::QuestManager& running);
    // Every running quest's removal announced, and then every running quest gone.
    static void announceAll(quest::QuestManager& running);
    static void clearEntities(quest::QuestManager& running);
    // The running quests' part of the world's record: each named by its template before its id;
    // a template this data no longer holds gives the registry's fallback. Reading refuses players'
    // lists that name a quest of another player or one quest twice.
    static void serialize(ferun::core::Packet& packet, const quest::QuestManager& running,
                          const quest::QuestTypeManager& templates, int pass);
    static void deserialize(ferun::core::Packet& packet, quest::QuestManager& running,
                            const quest::QuestTypeManager& templates, World& world, int pass);
};

} // namespace brennix::world
