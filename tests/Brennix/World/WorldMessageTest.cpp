#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/Action/Actions.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/RaiseGround.h"
#include "Brennix/World/GenericNotification.h"
#include "Brennix/World/NotificationManager.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/PlayerLostNotification.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/QuestTypeManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/UnitListener.h"
#include "Brennix/World/UnitManager.h"
#include "Brennix/World/UnitKilledNotification.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// One side of a game in this process: the same map and players on the host and on a client.
struct Side {
    explicit Side(const DataDirectory& data, bool host) : world(TestMap::makeWorld(data)), map(world->get(), 8, 8)
    {
        player = &map.addPlayer("Testers");
        enemy = &map.addPlayer("Testers");
        map.finish();
        world->get().setAuthoritative(host);
        world->get().setSerializerState(1, ferun::core::Version("1.7.8"));
    }

    World& get() const { return world->get(); }

    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
};

// The entity's record over the five passes.
template <typename E>
std::vector<char> record(World& world, const E& unit)
{
    ferun::core::Packet packet;
    for (int pass = 1; pass <= 5; ++pass) {
        world.setSerializerState(pass, world.getSerializerVersion());
        unit.serialize(packet);
    }
    world.setSerializerState(1, world.getSerializerVersion());
    return packet.getData();
}

// Where two records part, for the failure message.
std::string firstDifference(const std::vector<char>& left, const std::vector<char>& right)
{
    std::size_t index = 0;
    while (index < left.size() && index < right.size() && left[index] == right[index]) {
        ++index;
    }
    return "sizes " + std::to_string(left.size()) + " and " + std::to_string(right.size()) + ", first difference at " +
           std::to_string(index);
}

template <typename M, typename... Arguments>
ferun::core::Packet encode(Arguments&&... arguments)
{
    ferun::core::Packet packet;
    M(std::forward<Arguments>(arguments)...).serialize(packet);
    return packet;
}

class WorldMessageTest : public testing::Test {
protected:
    WorldMessageTest() : host(data, true), client(data, false) {}

    DataDirectory data;
    Side host;
    Side client;
};

} // namespace

TEST_F(WorldMessageTest, AddedUpdatedAndRemovedUnitsReachTheClientWhole)
{
    Unit& unit = host.map.addUnit(3, 3, *host.player, "Trooper");
    unit.setName("Iron Vow");
    ferun::core::Packet added = encode<UnitAddedMessage>(unit, host.get());
    UnitAddedMessage addedCopy(client.get());
    addedCopy.deserialize(added);
    ASSERT_TRUE(added.isValid());
    EXPECT_EQ(added.getRemainingSize(), 0u);
    Unit& replica = addedCopy.getEntity();
    EXPECT_EQ(replica.getID(), unit.getID());
    EXPECT_EQ(client.get().getUnitManager().find(unit.getID()), &replica);
    EXPECT_EQ(record(client.get(), replica), record(host.get(), unit));

    unit.setMovement(1.0);
    unit.setName("Stone Vow");
    ferun::core::Packet updated = encode<UnitUpdatedMessage>(unit, host.get());
    UnitUpdatedMessage updatedCopy(client.get());
    updatedCopy.deserialize(updated);
    ASSERT_TRUE(updated.isValid());
    EXPECT_EQ(&updatedCopy.getEntity(), &replica);
    const std::vector<char> replicaRecord = record(client.get(), replica);
    const std::vector<char> hostRecord = record(host.get(), unit);
    EXPECT_TRUE(replicaRecord == hostRecord) << firstDifference(replicaRecord, hostRecord);
    EXPECT_EQ(replica.getOwnName(), "Stone Vow");

    ferun::core::Packet removed = encode<UnitRemovedMessage>(unit, host.get());
    UnitRemovedMessage removedCopy(client.get());
    removedCopy.deserialize(removed);
    EXPECT_EQ(&removedCopy.getEntity(), &replica);

    // An id nobody holds: the client is out of step, the host ignores a stale request.
    ferun::core::Packet stale;
    stale.encode(std::uint32_t(7));
    ferun::core::Packet staleOnHost = stale;
    UnitRemovedMessage missing(client.get());
    try {
        missing.deserialize(stale);
        ADD_FAILURE() << "a client must not miss an entity";
    } catch (const ferun::core::Exception& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("Assertion \"entity\" failed: 7"), std::string::npos) << text;
    }
    UnitRemovedMessage missingOnHost(host.get());
    EXPECT_NO_THROW(missingOnHost.deserialize(staleOnHost));
    EXPECT_EQ(missingOnHost.findEntity(), nullptr);
}

TEST_F(WorldMessageTest, AnAddedMessageKeepsItsIdAndRefusesBadOnes)
{
    Unit& unit = host.map.addUnit(3, 3, *host.player, "Trooper");
    const ferun::core::Packet good = encode<UnitAddedMessage>(unit, host.get());
    const auto withID = [&good](std::uint32_t id) {
        ferun::core::Packet packet;
        packet.getData() = good.getData();
        std::memcpy(packet.getData().data(), &id, sizeof(id));
        return packet;
    };

    ferun::core::Packet far = withID(12);
    UnitAddedMessage farCopy(client.get());
    farCopy.deserialize(far);
    ASSERT_TRUE(far.isValid());
    EXPECT_EQ(client.get().getUnitManager().getAllocatedSize(), 13u);
    EXPECT_EQ(client.get().getUnitManager().find(12), &farCopy.getEntity());

    ferun::core::Packet taken = withID(12);
    UnitAddedMessage takenCopy(client.get());
    EXPECT_THROW(takenCopy.deserialize(taken), ferun::core::Exception);

    struct Case {
        const char* name;
        std::uint32_t id;
        std::size_t cut;
    };
    for (const Case& bad : {Case{"none", ferun::core::Entity::noID, 0}, Case{"beyond the cap", 1u << 23, 0},
                            Case{"a record cut short", 14, 9}}) {
        SCOPED_TRACE(bad.name);
        ferun::core::Packet packet = withID(bad.id);
        if (bad.cut != 0) {
            packet.getData().resize(bad.cut);
        }
        UnitAddedMessage copy(client.get());
        EXPECT_NO_THROW(copy.deserialize(packet));
        EXPECT_FALSE(packet.isValid());
        EXPECT_EQ(copy.findEntity(), nullptr);
        EXPECT_EQ(client.get().getUnitManager().find(14), nullptr) << "a failed record is taken out again";
    }
}

TEST_F(WorldMessageTest, TheHostCarriesOutOnlyTheOrdersASenderMayGive)
{
    Unit& unit = host.map.addUnit(3, 3, *host.player, "Trooper");
    Unit& other = host.map.addUnit(5, 5, *host.enemy, "Trooper");
    const action::Action& prototype = *host.get().getActionTypeManager().getAll().front();
    brennix::test::adoptAction(unit, prototype);
    brennix::test::adoptAction(other, prototype);
    ferun::core::Packet added = encode<UnitAddedMessage>(unit, host.get());
    UnitAddedMessage addedCopy(client.get());
    addedCopy.deserialize(added);
    Unit& replica = addedCopy.getEntity();

    // The client's request, as its network session writes it.
    action::Action& move = *replica.getActions().getActions().front();
    const Order request(move, &client.map.tile(4, 4));
    EXPECT_EQ(request.id, 0u) << "a replica does not number orders";
    ferun::core::Packet packet = encode<UnitOrderEnqueuedMessage>(replica, request, client.get());
    UnitOrderEnqueuedMessage received(host.get());
    received.deserialize(packet);
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(&received.getEntity(), &unit);
    EXPECT_EQ(received.getOrder().action, unit.getActions().getActions().front());
    EXPECT_EQ(received.getOrder().target, &host.map.tile(4, 4));
    EXPECT_TRUE(received.isAllowedFor(*host.player));
    EXPECT_FALSE(received.isAllowedFor(*host.enemy)) << "another player's unit";

    // Another unit's action, an action nobody has, a tile that does not exist.
    const auto tampered = [&](std::uint32_t actionID, std::uint32_t targetID) {
        ferun::core::Packet forged;
        forged.encode(unit.getID());
        forged.encode(actionID);
        forged.encode(targetID);
        auto message = std::make_unique<UnitOrderEnqueuedMessage>(host.get());
        message->deserialize(forged);
        return std::make_pair(forged.isValid(), std::move(message));
    };
    const auto [foreignRead, foreign] = tampered(other.getActions().getActions().front()->getID(), 0);
    EXPECT_TRUE(foreignRead);
    EXPECT_FALSE(foreign->isAllowedFor(*host.player));
    EXPECT_FALSE(tampered(999999, 0).first);
    EXPECT_FALSE(tampered(move.getID(), 5000).first);
    const auto [untargetedRead, untargeted] = tampered(move.getID(), ferun::core::Entity::noID);
    EXPECT_TRUE(untargetedRead);
    EXPECT_EQ(untargeted->getOrder().target, nullptr);

    // Cancelling: the order id travels as it is.
    ferun::core::Packet cancel = encode<UnitOrderCanceledMessage>(replica, 42u, client.get());
    UnitOrderCanceledMessage cancelCopy(host.get());
    cancelCopy.deserialize(cancel);
    EXPECT_EQ(cancelCopy.getOrderID(), 42u);
    EXPECT_TRUE(cancelCopy.isAllowedFor(*host.player));
    EXPECT_FALSE(cancelCopy.isAllowedFor(*host.enemy));

    // The map tools wait for the game's multiplayer map editor.
    auto tool = std::make_unique<action::GenericAction<action::RaiseGround>>(host.get());
    tool->setActor(&unit);
    action::Action& raise = *host.get().getActionManager().add(std::move(tool));
    unit.getActions().insert(raise);
    const Order editing(raise, &host.map.tile(2, 2));
    EXPECT_FALSE(isOrderRequestAllowed(unit, editing, *host.player, false));
    host.get().getWorldParameters().multiplayerMapEditor = true;
    EXPECT_TRUE(isOrderRequestAllowed(unit, editing, *host.player, false));
}

TEST_F(WorldMessageTest, ANotificationIsStoredOnTheClientOnlyOnceItsRecordWasRead)
{
    NotificationManager& hostNotifications = host.get().getNotificationManager();
    auto& lost = hostNotifications.add(std::make_unique<GenericNotification<PlayerLostNotification>>(*host.enemy));
    hostNotifications.add(std::make_unique<GenericNotification<PlayerLostNotification>>(*host.player));
    auto& second = hostNotifications.get(1);
    ferun::core::Packet packet = encode<NotificationOccuredMessage<PlayerLostNotification>>(
        static_cast<PlayerLostNotification&>(second));
    EXPECT_EQ(packet.getSize(), 4u + 4u + 1u + 2u);

    NotificationManager& clientNotifications = client.get().getNotificationManager();
    ferun::core::Packet cut = packet;
    cut.getData().resize(6);
    NotificationOccuredMessage<PlayerLostNotification> failed(client.get());
    failed.deserialize(cut);
    EXPECT_FALSE(cut.isValid());
    EXPECT_EQ(failed.findNotification(), nullptr);
    EXPECT_EQ(clientNotifications.getAllocatedSize(), 0u);

    NotificationOccuredMessage<PlayerLostNotification> received(client.get());
    received.deserialize(packet);
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(received.getNotification().getID(), 1u);
    EXPECT_EQ(received.getNotification().findPlayer(), client.player);
    EXPECT_EQ(clientNotifications.find(1), &received.getNotification());
    EXPECT_EQ(lost.getID(), 0u);

    ferun::core::Packet pressed;
    NotificationPressedMessage<PlayerLostNotification>(lost).serialize(pressed);
    EXPECT_EQ(pressed.getSize(), 0u);
}

TEST_F(WorldMessageTest, ActionsAndQuestsTravelNamedByThePrototypeTheyCopy)
{
    const std::string templateName = "Factions/Alpha/AlphaFoundations";
    quest::Quest& quest =
        host.player->getQuests().startQuest(host.get().getQuestTypeManager().get(templateName, false));
    ferun::core::Packet packet = encode<quest::QuestAddedMessage>(quest, host.get());
    ferun::core::Packet peek = packet;
    std::string name;
    peek.decode(name);
    EXPECT_EQ(name, templateName);
    quest::QuestAddedMessage questCopy(client.get());
    questCopy.deserialize(packet);
    ASSERT_TRUE(packet.isValid());
    quest::Quest& replica = questCopy.getEntity();
    EXPECT_EQ(client.get().getQuestManager().find(quest.getID()), &replica);
    EXPECT_EQ(replica.getFullName(), templateName);
    EXPECT_EQ(record(client.get(), replica), record(host.get(), quest));

    Unit& unit = host.map.addUnit(3, 3, *host.player, "Trooper");
    action::Action& action = brennix::test::adoptAction(unit, *host.get().getActionTypeManager().getAll().front());
    ferun::core::Packet actionPacket = encode<action::ActionAddedMessage>(action, host.get());
    action::ActionAddedMessage actionCopy(client.get());
    actionCopy.deserialize(actionPacket);
    ASSERT_TRUE(actionPacket.isValid());
    EXPECT_EQ(actionCopy.getEntity().getRegisteredName(), action.getRegisteredName());
    EXPECT_EQ(client.get().getActionManager().find(action.getID()), &actionCopy.getEntity());
    EXPECT_EQ(record(client.get(), actionCopy.getEntity()), record(host.get(), action));

    // A name nothing answers to, the "none" id, a record cut short: refused, nothing kept.
    struct Case {
        std::string name;
        std::uint32_t id;
    };
    for (const Case& bad : {Case{"Factions/Alpha/Nothing", 77}, Case{templateName, ferun::core::Entity::noID},
                            Case{templateName, 78}}) {
        ferun::core::Packet forged;
        forged.encode(bad.name);
        forged.encode(bad.id);
        quest::QuestAddedMessage refused(client.get());
        refused.deserialize(forged);
        EXPECT_FALSE(forged.isValid()) << bad.name << " " << bad.id;
        EXPECT_EQ(refused.findEntity(), nullptr);
    }
    EXPECT_EQ(client.get().getQuestManager().find(77), nullptr);
    EXPECT_EQ(client.get().getQuestManager().find(78), nullptr);
}

TEST_F(WorldMessageTest, PlayersPingsAndCancelRequestsCrossToTheirSide)
{
    host.player->setPing(0.125);
    ferun::core::Packet ping = encode<PlayerPingUpdatedMessage>(*host.player, host.get());
    EXPECT_EQ(ping.getSize(), 4u + 8u);
    PlayerPingUpdatedMessage pingCopy(client.get());
    pingCopy.deserialize(ping);
    ASSERT_TRUE(ping.isValid());
    EXPECT_EQ(&pingCopy.getEntity(), client.player);
    EXPECT_EQ(client.player->getPing(), 0.125);

    // A cancel request names the player and the order; the host asks who sent it.
    ferun::core::Packet cancel = encode<PlayerOrderCanceledMessage>(*client.player, 9u, client.get());
    PlayerOrderCanceledMessage cancelCopy(host.get());
    cancelCopy.deserialize(cancel);
    EXPECT_EQ(&cancelCopy.getEntity(), host.player);
    EXPECT_EQ(cancelCopy.getOrderID(), 9u);
    EXPECT_TRUE(cancelCopy.isAllowedFor(*host.player));
    EXPECT_FALSE(cancelCopy.isAllowedFor(*host.enemy));
}
