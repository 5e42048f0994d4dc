// The world's records that come from saves and peers: a player's researched upgrades and the
// first pass of an entity manager (actions, re-created from their template names). Every input
// must end in a rejected packet, an engine exception (a template name nobody knows) or a
// well-formed result; never in a crash, a leak or an unbounded allocation.
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Sleep.h"
#include "Brennix/World/Type/ClonedEntityTypeSerializer.h"
#include "Brennix/World/Type/EntityManagerSerialization.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

#include <cstddef>
#include <cstdint>

namespace {

brennix::world::World& getWorld()
{
    static brennix::world::World* const world = [] {
        ferun::core::Core::setUTF8Locale();
        static brennix::world::HeadlessApplication application({BRENNIX_DATA_DIRECTORY});
        auto* created = new brennix::world::World(application);
        created->addDataDirectory(std::filesystem::path(BRENNIX_DATA_DIRECTORY) / "World");
        created->computeDataChecksum(1);
        // Two templates, so that streams naming them are re-created ("Units/Fuzz/Sleep").
        static brennix::world::action::Actions prototypes(*created);
        for (const char* owner : {"Units/Fuzz", "Cities/Fuzz"}) {
            prototypes.add(std::make_unique<brennix::world::action::GenericAction<brennix::world::action::Sleep>>(*created),
                           owner);
        }
        return created;
    }();
    return *world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    brennix::world::World& world = getWorld();
    if (size == 0) {
        return 0;
    }
    ferun::core::Packet packet;
    packet.encodeData(data + 1, size - 1);
    try {
        if (data[0] % 2 == 0) {
            brennix::world::Upgrades upgrades(world);
            upgrades.deserialize(packet);
            if (packet.isValid()) {
                ferun::core::Packet again(upgrades);
            }
        } else {
            using Serializer =
                brennix::world::ClonedEntityTypeSerializer<brennix::world::action::Action,
                                                           brennix::world::action::ActionTypeManager>;
            const Serializer serializer(world.getActionTypeManager());
            brennix::world::action::ActionManager actions(world);
            brennix::world::deserializeEntityManager<brennix::world::action::Action>(packet, actions, serializer,
                                                                                      world, 1);
        }
    } catch (const ferun::core::Exception&) {
        // A name that no registry knows: the record is refused.
    }
    return 0;
}
