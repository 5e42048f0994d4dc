#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Sleep.h"
#include "Brennix/World/Type/ClonedEntityTypeSerializer.h"
#include "Brennix/World/Entity/EntityManager.h"
#include "Brennix/World/Type/EntityManagerSerialization.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Ferun/Core/Limits.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace brennix::world;
using ferun::core::Packet;

namespace {

using ActionSerializer = ClonedEntityTypeSerializer<action::Action, action::ActionTypeManager>;

// An entity made from the world alone, with a first-pass record of one byte.
class Marker : public Entity {
public:
    explicit Marker(World& world) : Entity(world) {}
    void serialize(Packet& packet) const { packet.encode(value); }
    void deserialize(Packet& packet) { packet.decode(value); }
    std::uint8_t value = 0;
};

class EntityManagerSerializationTest : public testing::Test {
protected:
    EntityManagerSerializationTest() : world(options()), prototypes(world.get())
    {
        prototypes.add(std::make_unique<action::GenericAction<action::Sleep>>(world.get()), "Units/Scout");
        prototypes.add(std::make_unique<action::GenericAction<action::Sleep>>(world.get()), "Cities/Town");
    }

    static brennix::test::TestWorld::Options options()
    {
        brennix::test::TestWorld::Options result;
        result.withBaseData = false;
        result.load = false;
        return result;
    }

    action::Action& addCopy(const std::string& typeName, std::uint32_t id)
    {
        return *world->getActionManager().add(world->getActionTypeManager().get(typeName, false).clone(), id);
    }

    brennix::test::TestWorld world;
    action::Actions prototypes;
};

Packet markerStream(std::uint32_t count, const std::vector<std::uint32_t>& ids)
{
    Packet packet;
    packet.encode(count);
    for (const std::uint32_t id : ids) {
        packet.encode(id);
        packet.encode(std::uint8_t(7));
    }
    return packet;
}

} // namespace

TEST_F(EntityManagerSerializationTest, ActionsTravelWithTheirTemplateNameBeforeTheirId)
{
    addCopy("Cities/Town/Sleep", 3);
    addCopy("Units/Scout/Sleep", 0);
    const ActionSerializer serializer(world->getActionTypeManager());
    Packet packet;
    serializeEntityManager<action::Action>(packet, world->getActionManager(), serializer, 1);

    // Each action's own first-pass record follows its id: the id again, the cooldown, the switch,
    // the rank and the charges.
    const auto record = [](Packet& into, std::int32_t id) {
        into.encode(id);
        into.encode(0.0);
        into.encode(std::uint8_t(1));
        into.encode(std::int32_t(0));
        into.encode(std::int32_t(-1));
    };
    Packet expected;
    expected.encode(std::uint32_t(2));
    expected.encode("Units/Scout/Sleep");
    expected.encode(std::uint32_t(0));
    record(expected, 0);
    expected.encode("Cities/Town/Sleep");
    expected.encode(std::uint32_t(3));
    record(expected, 3);
    EXPECT_EQ(packet.getData(), expected.getData());
    // Later passes write only each entity's own record: no traits, no tiles, no item.
    Packet later;
    world->setSerializerState(2, world->getSerializerVersion());
    serializeEntityManager<action::Action>(later, world->getActionManager(), serializer, 2);
    world->setSerializerState(1, world->getSerializerVersion());
    EXPECT_EQ(later.getSize(), 24u);

    action::ActionManager copies(world.get());
    ASSERT_TRUE(deserializeEntityManager<action::Action>(packet, copies, serializer, world.get(), 1));
    EXPECT_EQ(packet.getRemainingSize(), 0u);
    EXPECT_EQ(copies.get(0).getRegisteredName(), "Units/Scout/Sleep");
    EXPECT_EQ(copies.get(3).getRegisteredName(), "Cities/Town/Sleep");
    EXPECT_EQ(&copies.get(3).getData(), &world->getActionTypeManager().get("Cities/Town/Sleep", false).getData());
    EXPECT_EQ(copies.find(1), nullptr);

    // A template that no longer exists: the registry has no fallback, so the read fails.
    Packet gone;
    gone.encode(std::uint32_t(1));
    gone.encode("Units/Gone/Sleep");
    gone.encode(std::uint32_t(0));
    action::ActionManager none(world.get());
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] {
                                          deserializeEntityManager<action::Action>(gone, none, serializer, world.get(), 1);
                                      }),
                                      "\"Units/Gone/Sleep\" does not exist."));
}

TEST_F(EntityManagerSerializationTest, CorruptStreamsAddNothing)
{
    ferun::test::LogCapture log;
    const DefaultEntityTypeSerializer<Marker> serializer;
    const std::uint32_t none = ferun::core::Entity::noID;
    struct Case {
        std::string what;
        Packet packet;
    };
    std::vector<Case> cases;
    cases.push_back({"count beyond the bytes", markerStream(1000, {0, 1})});
    cases.push_back({"the id that means none", markerStream(2, {0, none})});
    cases.push_back({"an id beyond the cap", markerStream(2, {0, ferun::core::limits::maxEntityID + 1})});
    cases.push_back({"an id given twice", markerStream(3, {4, 2, 4})});
    cases.push_back({"an id taken already", markerStream(1, {9})});
    cases.push_back({"cut in a record", [] {
                         Packet packet = markerStream(2, {0});
                         packet.encode(std::uint16_t(1));
                         return packet;
                     }()});
    for (Case& testCase : cases) {
        EntityManager<Marker> manager;
        manager.add(std::make_unique<Marker>(world.get()), 9);
        EXPECT_FALSE(deserializeEntityManager<Marker>(testCase.packet, manager, serializer, world.get(), 1))
            << testCase.what;
        EXPECT_FALSE(testCase.packet.isValid()) << testCase.what;
        EXPECT_EQ(manager.getAllocatedSize(), 10u) << testCase.what;
    }

    EntityManager<Marker> manager;
    Packet good = markerStream(2, {5, 1});
    ASSERT_TRUE(deserializeEntityManager<Marker>(good, manager, serializer, world.get(), 1));
    EXPECT_EQ(manager.get(5).value, 7);
    Packet again;
    serializeEntityManager<Marker>(again, manager, serializer, 1);
    EXPECT_EQ(again.getData(), markerStream(2, {1, 5}).getData());
}
