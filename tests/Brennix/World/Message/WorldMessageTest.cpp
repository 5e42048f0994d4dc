#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/CycleWeapon.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Player/RaiseGround.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Notification/PlayerLostNotification.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/QuestTypeManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Notification/UnitKilledNotification.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/TraitListener.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Unit/WeaponListener.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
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

// The host's side of a network session: every added action, trait, weapon, unit and city the
// host announces, its weapons' changes and removals and its units' removals, encoded as they are
// sent, then read on a client in the order they were sent. A removal is carried out on the
// client as its session does: the entity is taken out and destroyed.
class MessageRelay : public action::ActionManagerListener,
                     public UnitListener,
                     public CityListener,
                     public TraitListener,
                     public WeaponListener {
public:
    using action::ActionManagerListener::onMessage;
    using CityListener::onMessage;
    using TraitListener::onMessage;
    using UnitListener::onMessage;
    using WeaponListener::onMessage;

    explicit MessageRelay(World& host) : host(host)
    {
        host.getActionManager().getListeners().add(static_cast<action::ActionManagerListener&>(*this));
        host.getUnitManager().getListeners().add(static_cast<UnitListener&>(*this));
        host.getCityManager().getListeners().add(static_cast<CityListener&>(*this));
        host.getTraitManager().getListeners().add(static_cast<TraitListener&>(*this));
        host.getWeaponManager().getListeners().add(static_cast<WeaponListener&>(*this));
    }
    MessageRelay(const MessageRelay&) = delete;
    MessageRelay& operator=(const MessageRelay&) = delete;
    ~MessageRelay() override
    {
        host.getActionManager().getListeners().remove(static_cast<action::ActionManagerListener&>(*this));
        host.getUnitManager().getListeners().remove(static_cast<UnitListener&>(*this));
        host.getCityManager().getListeners().remove(static_cast<CityListener&>(*this));
        host.getTraitManager().getListeners().remove(static_cast<TraitListener&>(*this));
        host.getWeaponManager().getListeners().remove(static_cast<WeaponListener&>(*this));
    }

    void onMessage(const action::ActionAddedMessage& message) override { capture(message, "action"); }
    void onMessage(const UnitAddedMessage& message) override { capture(message, "unit"); }
    void onMessage(const UnitRemovedMessage& message) override
    {
        capture(message, "unit removed", [](World& client, Unit& unit) { client.getUnitManager().take(unit.getID()); });
    }
    void onMessage(const CityAddedMessage& message) override { capture(message, "city"); }
    void onMessage(const TraitAddedMessage& message) override { capture(message, "trait"); }
    void onMessage(const WeaponAddedMessage& message) override { capture(message, "weapon"); }
    void onMessage(const WeaponUpdatedMessage& message) override { capture(message, "weapon updated"); }
    void onMessage(const WeaponRemovedMessage& message) override
    {
        capture(message, "weapon removed",
                [](World& client, Weapon& weapon) { client.getWeaponManager().take(weapon.getID()); });
    }

    // Reads what was sent since the last delivery; stops at the first message that fails.
    bool deliver(World& client)
    {
        const auto pending = std::move(sent);
        sent.clear();
        for (const auto& read : pending) {
            if (!read(client)) {
                return false;
            }
        }
        return true;
    }

    std::vector<std::string> kinds;

private:
    template <typename M>
    void capture(const M& message, const char* kind)
    {
        capture(message, kind, [](World&, auto&) {});
    }

    // The step runs on the entity the client's copy of the message resolved.
    template <typename M, typename Step>
    void capture(const M& message, const char* kind, Step step)
    {
        ferun::core::Packet packet;
        message.serialize(packet);
        kinds.emplace_back(kind);
        sent.emplace_back([packet, step](World& client) mutable {
            M copy(client);
            copy.deserialize(packet);
            if (!packet.isValid() || packet.getRemainingSize() != 0) {
                return false;
            }
            step(client, copy.getEntity());
            return true;
        });
    }

    World& host;
    std::vector<std::function<bool(World&)>> sent;
};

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
    // The host announces the actions before the unit whose record names them.
    for (action::Action* action : unit.getActions().getActions()) {
        ferun::core::Packet announced = encode<action::ActionAddedMessage>(*action, host.get());
        action::ActionAddedMessage announcedCopy(client.get());
        announcedCopy.deserialize(announced);
        ASSERT_TRUE(announced.isValid());
    }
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

// A unit and a city made as the game makes them: their actions are announced before they are,
// and a client that reads the announcements in order holds the host's actors, each naming and
// holding the same actions under the same ids.
TEST_F(WorldMessageTest, ActorsReachTheClientWithTheActionsAnnouncedBeforeThem)
{
    MessageRelay relay(host.get());
    UnitManager& units = host.get().getUnitManager();
    Unit& unit = *units.add(std::make_unique<Unit>(host.get().getUnitTypeManager().get("Trooper"), *host.player,
                                                   host.map.tile(3, 3), nullptr));
    units.getListeners().send(UnitAddedMessage(unit, host.get()));
    CityManager& cities = host.get().getCityManager();
    City& city = *cities.add(
        std::make_unique<City>(*host.player, host.map.tile(5, 5), &host.get().getFactionManager().get("Alpha")));
    cities.getListeners().send(CityAddedMessage(city, host.get()));
    ASSERT_GE(unit.getActions().getActions().size(), 2u);
    ASSERT_FALSE(city.getActions().getActions().empty());
    EXPECT_EQ(relay.kinds.front(), "action");
    EXPECT_EQ(relay.kinds[unit.getActions().getActions().size()], "unit") << "a unit's actions come before it";
    EXPECT_EQ(relay.kinds.back(), "city");
    ASSERT_TRUE(relay.deliver(client.get()));

    const auto compare = [&](const Actor& mine, const Actor& theirs, const auto& write) {
        const std::vector<char> replicaRecord = write(client.get(), theirs);
        const std::vector<char> hostRecord = write(host.get(), mine);
        EXPECT_TRUE(replicaRecord == hostRecord) << firstDifference(replicaRecord, hostRecord);
        const auto& own = mine.getActions().getActions();
        const auto& copies = theirs.getActions().getActions();
        ASSERT_EQ(copies.size(), own.size());
        for (std::size_t index = 0; index < own.size(); ++index) {
            EXPECT_EQ(copies[index]->getID(), own[index]->getID());
            EXPECT_EQ(copies[index]->getRegisteredName(), own[index]->getRegisteredName());
            EXPECT_EQ(copies[index]->findActor(), &theirs) << "the list that names an action binds it";
            EXPECT_EQ(record(client.get(), *copies[index]), record(host.get(), *own[index]));
        }
        EXPECT_EQ(theirs.getActions().getIdle() != nullptr, mine.getActions().getIdle() != nullptr);
        EXPECT_EQ(theirs.getActions().getMove() != nullptr, mine.getActions().getMove() != nullptr);
    };
    const Unit* replica = client.get().getUnitManager().find(unit.getID());
    ASSERT_NE(replica, nullptr);
    compare(unit, *replica, [](World& world, const Actor& actor) { return record(world, static_cast<const Unit&>(actor)); });
    const City* replicaCity = client.get().getCityManager().find(city.getID());
    ASSERT_NE(replicaCity, nullptr);
    compare(city, *replicaCity, [](World& world, const Actor& actor) { return record(world, static_cast<const City&>(actor)); });
    EXPECT_EQ(&replica->getCurrentOrder().getAction(), replica->getActions().getIdle());
}

// An actor's record names its actions by id in the second pass: a record cut inside that list
// changes nothing of it, and ids the client does not hold add no entry.
TEST_F(WorldMessageTest, ACutOrForeignActionListLeavesTheClientsListAsItWas)
{
    MessageRelay relay(host.get());
    UnitManager& units = host.get().getUnitManager();
    Unit& unit = *units.add(std::make_unique<Unit>(host.get().getUnitTypeManager().get("Trooper"), *host.player,
                                                   host.map.tile(3, 3), nullptr));
    units.getListeners().send(UnitAddedMessage(unit, host.get()));
    ASSERT_TRUE(relay.deliver(client.get()));
    Unit& replica = client.get().getUnitManager().get(unit.getID());
    const std::vector<action::Action*> before = replica.getActions().getActions();

    // The host gives the unit one more action; its announcement is held back.
    action::Action& extra = *host.get().getActionTypeManager().getAll().front();
    std::unique_ptr<action::Action> clone = extra.clone();
    clone->setActor(&unit);
    unit.getActions().add(std::move(clone));
    const std::size_t listed = unit.getActions().getActions().size();
    ASSERT_EQ(listed, before.size() + 1);
    const ferun::core::Packet whole = encode<UnitUpdatedMessage>(unit, host.get());
    ferun::core::Packet firstPass;
    host.get().setSerializerState(1, host.get().getSerializerVersion());
    unit.serialize(firstPass);
    // The message's id, the first pass, then the list: its count and one id per action.
    const std::size_t listStart = 4 + firstPass.getSize();
    const std::size_t listEnd = listStart + 4 + 4 * listed;
    ASSERT_LT(listEnd, whole.getSize());
    for (std::size_t cut = listStart; cut < listEnd; ++cut) {
        ferun::core::Packet packet;
        packet.encodeData(whole.getData().data(), cut);
        UnitUpdatedMessage copy(client.get());
        copy.deserialize(packet);
        EXPECT_FALSE(packet.isValid()) << cut;
        EXPECT_EQ(replica.getActions().getActions(), before) << cut;
    }

    // The whole record names an action the client was never told of: it adds no entry.
    ferun::core::Packet stale = whole;
    UnitUpdatedMessage staleCopy(client.get());
    staleCopy.deserialize(stale);
    ASSERT_TRUE(stale.isValid());
    EXPECT_EQ(replica.getActions().getActions(), before);
    // Once the announcement arrives, the next record takes it in.
    ASSERT_TRUE(relay.deliver(client.get()));
    ferun::core::Packet again = encode<UnitUpdatedMessage>(unit, host.get());
    UnitUpdatedMessage againCopy(client.get());
    againCopy.deserialize(again);
    ASSERT_TRUE(again.isValid());
    ASSERT_EQ(replica.getActions().getActions().size(), listed);
    EXPECT_EQ(replica.getActions().getActions().back()->findActor(), &replica);
    EXPECT_EQ(record(client.get(), replica), record(host.get(), unit));
}

// A player's order request: its ability reaches the client as the host announced it, and the
// host reads the client's request back into its own player's order.
TEST_F(WorldMessageTest, APlayersOrderRequestNamesItsOwnAbility)
{
    MessageRelay relay(host.get());
    const action::Action* rally = host.get().getFactionManager().get("Alpha").getActions().find("AlphaRally");
    ASSERT_NE(rally, nullptr);
    const auto give = [&](Player& player) -> action::Action& {
        std::unique_ptr<action::Action> clone = rally->clone();
        clone->setActor(&player);
        action::Action& given = *clone;
        player.getActions().add(std::move(clone));
        return given;
    };
    action::Action& own = give(*host.player);
    action::Action& foreign = give(*host.enemy);
    ASSERT_TRUE(relay.deliver(client.get()));
    ferun::core::Packet update = encode<PlayerUpdatedMessage>(*host.player, host.get());
    PlayerUpdatedMessage updateCopy(client.get());
    updateCopy.deserialize(update);
    ASSERT_TRUE(update.isValid());
    ASSERT_EQ(client.player->getActions().getActions().size(), 1u);
    action::Action& replicaAction = *client.player->getActions().getActions().front();
    EXPECT_EQ(replicaAction.getID(), own.getID());
    EXPECT_EQ(replicaAction.findActor(), client.player);

    const ferun::core::Packet request =
        encode<PlayerOrderEnqueuedMessage>(*client.player, Order(replicaAction, nullptr), client.get());
    EXPECT_EQ(request.getSize(), 4u + 4u + 4u);
    ferun::core::Packet packet = request;
    PlayerOrderEnqueuedMessage received(host.get());
    received.deserialize(packet);
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(&received.getEntity(), host.player);
    EXPECT_EQ(received.getOrder().action, &own);
    EXPECT_EQ(received.getOrder().target, nullptr);
    EXPECT_TRUE(received.isAllowedFor(*host.player));
    EXPECT_FALSE(received.isAllowedFor(*host.enemy)) << "another player's request";

    // Bad requests: cut short, the other player's ability, an action nobody holds.
    struct Case {
        const char* name;
        std::uint32_t actionID;
        std::size_t size;
        bool read;
    };
    for (const Case& bad : {Case{"cut", own.getID(), 10, false}, Case{"foreign", foreign.getID(), 12, true},
                            Case{"unknown", 4000, 12, false}}) {
        SCOPED_TRACE(bad.name);
        ferun::core::Packet forged = request;
        std::memcpy(forged.getData().data() + 4, &bad.actionID, sizeof(bad.actionID));
        forged.getData().resize(bad.size);
        PlayerOrderEnqueuedMessage copy(host.get());
        copy.deserialize(forged);
        EXPECT_EQ(forged.isValid(), bad.read);
        EXPECT_FALSE(copy.isAllowedFor(*host.player));
    }
}

namespace {

// The weapons' ids as the unit's record lists them: the count, then each id.
std::vector<char> weaponList(const Unit& unit)
{
    ferun::core::Packet list;
    list.encode(static_cast<std::uint32_t>(unit.getWeapons().size()));
    for (const Weapon* weapon : unit.getWeapons()) {
        list.encode(weapon->getID());
    }
    return list.getData();
}

// The unit's update with the first weapon id of its list replaced.
ferun::core::Packet withFirstWeapon(const ferun::core::Packet& update, const Unit& unit, std::uint32_t id)
{
    const std::vector<char> list = weaponList(unit);
    ferun::core::Packet forged;
    forged.getData() = update.getData();
    const auto found = std::search(forged.getData().begin(), forged.getData().end(), list.begin(), list.end());
    EXPECT_NE(found, forged.getData().end());
    if (found != forged.getData().end()) {
        std::memcpy(&*found + 4, &id, sizeof(id));
    }
    return forged;
}

} // namespace

// A trooper made as the game makes it: each weapon joins the weapon manager, which gives it its
// id, and is announced before the unit whose record names it. The client holds the same weapons
// under the same ids, each bound to its unit and sharing its template's entry; a weapon cycle and
// the unit's death reach it as they happen.
TEST_F(WorldMessageTest, ATroopersWeaponsReachTheClientUnderTheHostsIds)
{
    UnitManager& units = host.get().getUnitManager();
    // Another unit keeps the player in the game when the trooper dies.
    host.map.addUnit(6, 6, *host.player, "Trooper");
    MessageRelay relay(host.get());
    Unit& unit = *units.add(std::make_unique<Unit>(host.get().getUnitTypeManager().get("Alpha/Trooper"), *host.player,
                                                   host.map.tile(3, 3), nullptr));
    units.getListeners().send(UnitAddedMessage(unit, host.get()));
    const std::vector<Weapon*> own = unit.getWeapons();
    ASSERT_EQ(own.size(), unit.getType().getWeapons().size());
    ASSERT_GE(own.size(), 2u);
    WeaponManager& hostWeapons = host.get().getWeaponManager();
    for (const Weapon* weapon : own) {
        EXPECT_EQ(hostWeapons.find(weapon->getID()), weapon);
    }
    const auto unitAt = std::find(relay.kinds.begin(), relay.kinds.end(), "unit");
    EXPECT_EQ(static_cast<std::size_t>(std::count(relay.kinds.begin(), unitAt, "weapon")), own.size())
        << "a unit's weapons come before it";
    ASSERT_TRUE(relay.deliver(client.get()));

    const Unit* replica = client.get().getUnitManager().find(unit.getID());
    ASSERT_NE(replica, nullptr);
    const auto compareWeapons = [&] {
        ASSERT_EQ(replica->getWeapons().size(), own.size());
        for (std::size_t index = 0; index < own.size(); ++index) {
            const Weapon& copy = *replica->getWeapons()[index];
            EXPECT_EQ(copy.getID(), own[index]->getID());
            EXPECT_EQ(client.get().getWeaponManager().find(copy.getID()), &copy);
            EXPECT_EQ(copy.findUnit(), replica);
            EXPECT_EQ(&copy.getData(), &replica->getType().getWeapons()[index]->getData());
            EXPECT_EQ(copy.isEnabled(), own[index]->isEnabled());
            const std::vector<char> replicaRecord = record(client.get(), copy);
            const std::vector<char> hostRecord = record(host.get(), *own[index]);
            EXPECT_TRUE(replicaRecord == hostRecord) << index << ": " << firstDifference(replicaRecord, hostRecord);
        }
        const std::vector<char> replicaRecord = record(client.get(), *replica);
        const std::vector<char> hostRecord = record(host.get(), unit);
        EXPECT_TRUE(replicaRecord == hostRecord) << firstDifference(replicaRecord, hostRecord);
        EXPECT_EQ(replica->getEnabledWeapons().size(), unit.getEnabledWeapons().size());
    };
    compareWeapons();

    // Each switch of a cycle goes out at once, in the order of the slot names.
    auto* cycle = dynamic_cast<action::CycleWeapon*>(unit.getActions().find("CycleWeapon"));
    ASSERT_NE(cycle, nullptr);
    relay.kinds.clear();
    cycle->cycleWeapon();
    EXPECT_EQ(relay.kinds, std::vector<std::string>(cycle->getCycleData().weaponSlotNames.size(), "weapon updated"));
    ASSERT_TRUE(relay.deliver(client.get()));
    compareWeapons();

    // The unit dies: it leaves, then its weapons, each announced; the client follows.
    std::vector<std::uint32_t> ids;
    for (const Weapon* weapon : own) {
        ids.push_back(weapon->getID());
    }
    relay.kinds.clear();
    units.remove(unit);
    units.update(0.0);
    std::vector<std::string> expected{"unit removed"};
    expected.insert(expected.end(), own.size(), "weapon removed");
    EXPECT_EQ(relay.kinds, expected);
    ASSERT_TRUE(relay.deliver(client.get()));
    for (const std::uint32_t id : ids) {
        EXPECT_EQ(hostWeapons.find(id), nullptr);
        EXPECT_EQ(client.get().getWeaponManager().find(id), nullptr);
    }
}

// Weapon messages from a peer and the weapon lists of unit records are read as hostile input:
// nothing half-read or foreign is kept.
TEST_F(WorldMessageTest, WeaponMessagesAndListsRefuseWhatTheyCannotRead)
{
    MessageRelay relay(host.get());
    UnitManager& units = host.get().getUnitManager();
    const auto trooper = [&](int column) -> Unit& {
        Unit& added = *units.add(std::make_unique<Unit>(host.get().getUnitTypeManager().get("Alpha/Trooper"),
                                                        *host.player, host.map.tile(column, 3), nullptr));
        units.getListeners().send(UnitAddedMessage(added, host.get()));
        return added;
    };
    Unit& unit = trooper(3);
    Unit& other = trooper(5);
    ASSERT_TRUE(relay.deliver(client.get()));
    Unit& replica = client.get().getUnitManager().get(unit.getID());
    const std::vector<Weapon*> before = replica.getWeapons();
    ASSERT_FALSE(before.empty());
    WeaponManager& clientWeapons = client.get().getWeaponManager();
    Weapon& weapon = *unit.getWeapons().front();

    // An added weapon under the "none" id, beyond the cap, or with its record cut short: refused,
    // and nothing stays in the client's manager.
    const ferun::core::Packet good = encode<WeaponAddedMessage>(weapon, host.get());
    const std::uint32_t fresh = 60;
    struct Case {
        const char* name;
        std::uint32_t id;
        std::size_t cut;
    };
    for (const Case& bad : {Case{"none", ferun::core::Entity::noID, 0}, Case{"beyond the cap", 1u << 23, 0},
                            Case{"only the id", fresh, 4}, Case{"cut in the first pass", fresh, 6},
                            Case{"cut in the second pass", fresh, good.getSize() - 3}}) {
        SCOPED_TRACE(bad.name);
        ferun::core::Packet packet;
        packet.getData() = good.getData();
        std::memcpy(packet.getData().data(), &bad.id, sizeof(bad.id));
        if (bad.cut != 0) {
            packet.getData().resize(bad.cut);
        }
        WeaponAddedMessage copy(client.get());
        EXPECT_NO_THROW(copy.deserialize(packet));
        EXPECT_FALSE(packet.isValid());
        EXPECT_EQ(copy.findEntity(), nullptr);
        EXPECT_EQ(clientWeapons.find(fresh), nullptr) << "a failed record is taken out again";
    }

    // An update cut anywhere is invalid and never throws.
    const ferun::core::Packet update = encode<WeaponUpdatedMessage>(weapon, host.get());
    for (std::size_t cut = 0; cut < update.getSize(); ++cut) {
        ferun::core::Packet packet;
        packet.encodeData(update.getData().data(), cut);
        WeaponUpdatedMessage copy(client.get());
        EXPECT_NO_THROW(copy.deserialize(packet)) << cut;
        EXPECT_FALSE(packet.isValid()) << cut;
    }

    // A weapon nobody holds: the host ignores the stale message, a client is out of step.
    ferun::core::Packet stale;
    stale.encode(std::uint32_t{500});
    ferun::core::Packet staleOnClient = stale;
    WeaponRemovedMessage missingOnHost(host.get());
    EXPECT_NO_THROW(missingOnHost.deserialize(stale));
    EXPECT_EQ(missingOnHost.findEntity(), nullptr);
    WeaponUpdatedMessage missingOnClient(client.get());
    EXPECT_THROW(missingOnClient.deserialize(staleOnClient), ferun::core::Exception);

    // A unit record naming another unit's weapon is refused whole; one naming a weapon the client
    // was never told of adds no entry for it.
    const ferun::core::Packet whole = encode<UnitUpdatedMessage>(unit, host.get());
    ferun::core::Packet foreign = withFirstWeapon(whole, unit, other.getWeapons().front()->getID());
    UnitUpdatedMessage foreignCopy(client.get());
    foreignCopy.deserialize(foreign);
    EXPECT_FALSE(foreign.isValid());
    EXPECT_EQ(replica.getWeapons(), before);
    ferun::core::Packet unknown = withFirstWeapon(whole, unit, 4000);
    UnitUpdatedMessage unknownCopy(client.get());
    unknownCopy.deserialize(unknown);
    ASSERT_TRUE(unknown.isValid());
    EXPECT_EQ(replica.getWeapons(), std::vector<Weapon*>(before.begin() + 1, before.end()));
    ferun::core::Packet again = whole;
    UnitUpdatedMessage againCopy(client.get());
    againCopy.deserialize(again);
    ASSERT_TRUE(again.isValid());
    EXPECT_EQ(replica.getWeapons(), before);
    EXPECT_EQ(record(client.get(), replica), record(host.get(), unit));
}
