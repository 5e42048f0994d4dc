#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Notification/BoneharrowerAppearedNotification.h"
#include "Brennix/World/Notification/BoneharrowerDisappearedNotification.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Notification/CityGrownNotification.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Notification/FeatureExploredNotification.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Notification/FeatureTypeDiscoveredNotification.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationFactory.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/PlayerDiscoveredNotification.h"
#include "Brennix/World/Notification/PlayerLostNotification.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Notification/PlayerWonQuestNotification.h"
#include "Brennix/World/Notification/ProductionCompletedNotification.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Notification/QuestAddedNotification.h"
#include "Brennix/World/Notification/QuestCompletedNotification.h"
#include "Brennix/World/Notification/QuestUpdatedNotification.h"
#include "Brennix/World/Notification/RegionDiscoveredNotification.h"
#include "Brennix/World/Notification/ResearchCompletedNotification.h"
#include "Brennix/World/Notification/ResourcesGainedTileNotification.h"
#include "Brennix/World/Notification/ResourcesGainedUnitNotification.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Notification/TileAcquiredNotification.h"
#include "Brennix/World/Notification/TileCapturedNotification.h"
#include "Brennix/World/Notification/TileClearedNotification.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Notification/UnitAttackedNotification.h"
#include "Brennix/World/Notification/UnitCapturedNotification.h"
#include "Brennix/World/Notification/UnitGainedTraitNotification.h"
#include "Brennix/World/Notification/UnitKilledNotification.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Notification/UnitTransformedNotification.h"
#include "Brennix/World/Notification/UnitTypeDiscoveredNotification.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Notification/UnitUsedActionOnNotification.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

std::vector<char> bytes(const Notification& notification)
{
    ferun::core::Packet packet;
    notification.serialize(packet);
    return packet.getData();
}

// Hears the killed units only.
class KillLog : public NotificationListener {
public:
    using NotificationListener::onMessage;
    void onMessage(const NotificationOccuredMessage<UnitKilledNotification>& message) override
    {
        ids.push_back(message.getNotification().getID());
    }

    std::vector<std::uint32_t> ids;
};

class NotificationKindsTest : public testing::Test {
protected:
    NotificationKindsTest() : world(TestMap::makeWorld(data)), map(getWorld(), 8, 8)
    {
        player = &map.addPlayer("Alpha");
        player->setDifficulty(1);
        enemy = &map.addPlayer("Beta");
        map.finish();
        getWorld().setControlledPlayer(player);
        getWorld().setSerializerState(1, ferun::core::Version("1.7.8"));
        ferun::core::Random::seed(7);
        city = getWorld().getCityManager().add(std::make_unique<City>(*player, map.tile(2, 2)));
        city->found();
        unit = &map.addUnit(3, 3, *player, "Trooper");
        foe = &map.addUnit(4, 3, *enemy, "Trooper");
        quest = getWorld().getQuestManager().add(std::make_unique<quest::Quest>(getWorld()));
    }

    World& getWorld() const { return world->get(); }

    // One notification of every kind, each naming real parts of the world.
    std::vector<std::unique_ptr<Notification>> makeAll()
    {
        World& world = getWorld();
        const FeatureType& forest = world.getFeatureTypeManager().get("Forest");
        const UnitType& trooper = world.getUnitTypeManager().get("Trooper");
        trait = std::make_unique<Trait>(world, world.getTraitTypeManager().get("Damaged"), player);
        const action::Action& ability = brennix::test::adoptAction(*unit, *world.getActionTypeManager().getAll().front());
        std::vector<std::unique_ptr<Notification>> all;
        all.push_back(std::make_unique<GenericNotification<CityGrownNotification>>(*city, "3 / 4"));
        all.push_back(std::make_unique<GenericNotification<FeatureExploredNotification>>(
            *player, map.tile(1, 1), forest, std::vector<std::string>{"A", "B"}));
        all.push_back(std::make_unique<GenericNotification<FeatureTypeDiscoveredNotification>>(*player, forest, map.tile(1, 1)));
        all.push_back(std::make_unique<GenericNotification<BoneharrowerAppearedNotification>>(*foe));
        all.push_back(std::make_unique<GenericNotification<BoneharrowerDisappearedNotification>>(*foe));
        all.push_back(std::make_unique<GenericNotification<PlayerDiscoveredNotification>>(*player, *enemy, map.tile(4, 3)));
        all.push_back(std::make_unique<GenericNotification<PlayerLostNotification>>(*enemy));
        all.push_back(std::make_unique<GenericNotification<PlayerWonEliminationNotification>>(*player));
        all.push_back(std::make_unique<GenericNotification<PlayerWonQuestNotification>>(*player));
        all.push_back(std::make_unique<GenericNotification<ProductionCompletedNotification>>(
            *city->getBuildingGroups().front(), "Walls"));
        all.push_back(std::make_unique<GenericNotification<QuestAddedNotification>>(*player, *quest));
        all.push_back(std::make_unique<GenericNotification<QuestCompletedNotification>>(*player, *quest));
        all.push_back(std::make_unique<GenericNotification<QuestUpdatedNotification>>(*player, *quest));
        all.push_back(std::make_unique<GenericNotification<RegionDiscoveredNotification>>(*player, map.tile(5, 5)));
        all.push_back(std::make_unique<GenericNotification<ResearchCompletedNotification>>(
            *player, world.getUpgradeManager().get("Alpha/Ballistics")));
        all.push_back(std::make_unique<GenericNotification<ResourcesGainedTileNotification>>(*player, map.tile(1, 1), "Ore", 2.5));
        all.push_back(std::make_unique<GenericNotification<ResourcesGainedUnitNotification>>(*unit, "Influence", 1.5));
        all.push_back(std::make_unique<GenericNotification<TileAcquiredNotification>>(*city, map.tile(2, 3)));
        all.push_back(std::make_unique<GenericNotification<TileCapturedNotification>>(map.tile(1, 1), *foe, player));
        all.push_back(std::make_unique<GenericNotification<TileClearedNotification>>(*city, forest, map.tile(2, 3)));
        all.push_back(std::make_unique<GenericNotification<UnitAttackedNotification>>(*foe, 10.0, *unit, 12.0));
        all.push_back(std::make_unique<GenericNotification<UnitCapturedNotification>>(*foe, *unit));
        all.push_back(std::make_unique<GenericNotification<UnitGainedTraitNotification>>(*unit, *trait));
        all.push_back(std::make_unique<GenericNotification<UnitKilledNotification>>(*foe, 10.0, *unit, 12.0));
        all.push_back(std::make_unique<GenericNotification<UnitTransformedNotification>>(*unit, *foe));
        all.push_back(std::make_unique<GenericNotification<UnitTypeDiscoveredNotification>>(*player, false, map.tile(4, 3), trooper));
        all.push_back(std::make_unique<GenericNotification<UnitUsedActionOnNotification>>(*foe, ability, *unit));
        return all;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
    City* city = nullptr;
    Unit* unit = nullptr;
    Unit* foe = nullptr;
    quest::Quest* quest = nullptr;
    std::unique_ptr<Trait> trait;
};

} // namespace

TEST_F(NotificationKindsTest, EveryKindComesBackFromItsTypeNameAndRecordUnchanged)
{
    const NotificationFactory& factory = getWorld().getNotificationFactory();
    const std::vector<std::unique_ptr<Notification>> all = makeAll();
    ASSERT_EQ(all.size(), 27u);
    std::vector<std::string> names;
    for (const std::unique_ptr<Notification>& original : all) {
        SCOPED_TRACE(original->getName());
        names.push_back(original->getName());
        ferun::core::Packet packet;
        factory.serializeType(packet, *original);
        original->serialize(packet);
        std::unique_ptr<Notification> copy = factory.deserialize(packet, getWorld());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getName(), original->getName());
        EXPECT_EQ(copy->findPlayer(), nullptr) << "the factory makes the empty notification";
        copy->deserialize(packet);
        ASSERT_TRUE(packet.isValid());
        EXPECT_EQ(packet.getRemainingSize(), 0u);
        EXPECT_EQ(bytes(*copy), bytes(*original));
        EXPECT_EQ(copy->getSummary(), original->getSummary());
        EXPECT_EQ(copy->getIcon(), original->getIcon());
        EXPECT_EQ(copy->isRecent(), original->isRecent());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "every kind has a name of its own";
    EXPECT_TRUE(std::find(names.begin(), names.end(), "FactionDiscovered") != names.end());

    // Names are exact, case and all; a cut name reads as the empty one.
    for (const std::string name : {"PlayerDiscovered", "cityGrown", ""}) {
        ferun::core::Packet packet;
        packet.encode(name);
        try {
            factory.deserialize(packet, getWorld());
            ADD_FAILURE() << name;
        } catch (const ferun::core::Exception& error) {
            EXPECT_NE(std::string(error.what()).find("Invalid notification: \"" + name + "\"."), std::string::npos);
        }
    }
    ferun::core::Packet empty;
    EXPECT_THROW(factory.deserialize(empty, getWorld()), ferun::core::Exception);
}

TEST_F(NotificationKindsTest, SummariesFillTheirTextsAndEscapeNamesOnce)
{
    city->setName("Fort <b>\\");
    const std::string escaped = "Fort \\<b>\\\u200B";
    EXPECT_EQ(GenericNotification<CityGrownNotification>(*city, "3 / 4").getSummary(), escaped + " has grown: population 3 / 4.");
    EXPECT_EQ(GenericNotification<ProductionCompletedNotification>(*city->getBuildingGroups().front(), "Walls").getSummary(),
              escaped + " has completed Walls.");
    EXPECT_EQ(GenericNotification<TileAcquiredNotification>(*city, map.tile(2, 3)).getSummary(),
              escaped + " has acquired the tile at " + map.tile(2, 3).getCoordinatesText() + ".");
    const FeatureType& forest = getWorld().getFeatureTypeManager().get("Forest");
    EXPECT_EQ(GenericNotification<TileClearedNotification>(*city, forest, map.tile(2, 3)).getSummary(),
              escaped + " has cleared the " + forest.getLocalizedName() + " at " + map.tile(2, 3).getCoordinatesText() + ".");
    EXPECT_EQ(GenericNotification<FeatureExploredNotification>(*player, map.tile(1, 1), forest, std::vector<std::string>{})
                  .getRewardsText(),
              "");

    // An outpost without its resource any more, and references that did not resolve, leave
    // their parts empty instead of failing while the list is drawn.
    GenericNotification<TileCapturedNotification> captured(map.tile(6, 6), *foe, player);
    EXPECT_NO_THROW(captured.getSummary());
    GenericNotification<UnitAttackedNotification> blank(getWorld());
    EXPECT_NO_THROW(blank.getSummary());
    EXPECT_THROW(blank.getTile(), ferun::core::Exception);

    // A broken format text from data shows as it is.
    getWorld().getLanguage().set("Notifications/UnitTypeDiscoveredSummary", "%1% sighted %");
    GenericNotification<UnitTypeDiscoveredNotification> sighted(*player, true, map.tile(4, 3),
                                                               getWorld().getUnitTypeManager().get("Trooper"));
    EXPECT_EQ(sighted.getSummary(), "%1% sighted %");
    EXPECT_FALSE(sighted.isAlert()) << "an ally's unit is no alert";
}

TEST_F(NotificationKindsTest, OlderRecordsAreReadByTheirVersionsRules)
{
    GenericNotification<UnitAttackedNotification> attacked(*foe, 10.0, *unit, 12.0);
    const std::int32_t attackerID = attacked.getAttackerUnitID();
    ASSERT_GE(attackerID, 0);
    ferun::core::Packet record;
    attacked.serialize(record);
    const std::unique_ptr<Unit> gone = getWorld().getUnitManager().take(foe->getID());
    map.tile(4, 3).setUnit(nullptr);

    // Before 1.7.8 a unit id was a reference: the attacker that is gone reads as none.
    getWorld().setSerializerState(1, ferun::core::Version("1.7.7"));
    ferun::core::Packet older = record;
    GenericNotification<UnitAttackedNotification> oldCopy(getWorld());
    oldCopy.deserialize(older);
    ASSERT_TRUE(older.isValid());
    EXPECT_EQ(oldCopy.getAttackerUnitID(), -1);
    EXPECT_EQ(oldCopy.getDefenderUnitID(), static_cast<std::int32_t>(unit->getID()));
    getWorld().setSerializerState(1, ferun::core::Version("1.7.8"));
    ferun::core::Packet newer = record;
    GenericNotification<UnitAttackedNotification> newCopy(getWorld());
    newCopy.deserialize(newer);
    EXPECT_EQ(newCopy.getAttackerUnitID(), attackerID);

    // The allied byte exists from 1.6.3 on.
    const UnitType& trooper = getWorld().getUnitTypeManager().get("Trooper");
    GenericNotification<UnitTypeDiscoveredNotification> allied(*player, true, map.tile(4, 3), trooper);
    for (const auto& [version, alliedRead] : {std::pair{"1.6.2", false}, std::pair{"1.6.3", true}}) {
        getWorld().setSerializerState(1, ferun::core::Version(version));
        ferun::core::Packet packet;
        allied.serialize(packet);
        GenericNotification<UnitTypeDiscoveredNotification> copy(getWorld());
        copy.deserialize(packet);
        ASSERT_TRUE(packet.isValid()) << version;
        EXPECT_EQ(copy.isAllied(), alliedRead) << version;
        EXPECT_EQ(&copy.getUnitType(), &trooper) << version;
    }

    // Before 1.7.8 a gained trait carried a unit reference between tile and unit type.
    trait = std::make_unique<Trait>(getWorld(), getWorld().getTraitTypeManager().get("Damaged"), player);
    GenericNotification<UnitGainedTraitNotification> gained(*unit, *trait);
    getWorld().setSerializerState(1, ferun::core::Version("1.7.8"));
    ferun::core::Packet current;
    gained.serialize(current);
    std::vector<char> data = current.getData();
    const std::size_t tileEnd = data.size() - (trooper.ferun::core::XMLResource::getName().size() + 1);
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(tileEnd), {0, 0, 0, 0});
    ferun::core::Packet legacy;
    legacy.getData() = data;
    getWorld().setSerializerState(1, ferun::core::Version("1.7.7"));
    GenericNotification<UnitGainedTraitNotification> legacyCopy(getWorld());
    legacyCopy.deserialize(legacy);
    ASSERT_TRUE(legacy.isValid());
    EXPECT_EQ(&legacyCopy.getUnitType(), &trooper);
    EXPECT_EQ(&legacyCopy.getTile(), &map.tile(3, 3));
}

TEST_F(NotificationKindsTest, TheLostPlayersReportDependsOnWhoReadsIt)
{
    GenericNotification<PlayerLostNotification> lost(*player);
    EXPECT_TRUE(lost.isFinal());
    EXPECT_EQ(lost.getImage(), "Images/Lost");
    EXPECT_EQ(lost.getInfo(), getWorld().getLanguage().get("Factions/AlphaLostFlavor", true));
    EXPECT_EQ(lost.getSound(), "Factions/AlphaLost");

    // The same notification on the machine of another player.
    getWorld().setControlledPlayer(enemy);
    EXPECT_FALSE(lost.isFinal());
    EXPECT_EQ(lost.getTitle(), "Faction Defeated");
    EXPECT_EQ(lost.getInfo(), getWorld().getLanguage().get("Factions/BetaDefeatedAlpha", true));
    EXPECT_EQ(lost.getSound(), "Factions/BetaDefeatedAlpha");

    GenericNotification<PlayerDiscoveredNotification> met(*enemy, *player, map.tile(2, 2));
    EXPECT_TRUE(met.isAlert());
    EXPECT_EQ(met.getInfo(), getWorld().getLanguage().get("Factions/BetaDiscoveredAlpha", true));
    EXPECT_FALSE(GenericNotification<PlayerWonQuestNotification>(*player).getImage().empty());
}

TEST_F(NotificationKindsTest, SavedNotificationsReplaceWhatTheManagerHeldAndKindsKeepTheirOwnHandlers)
{
    NotificationManager& manager = getWorld().getNotificationManager();
    for (std::unique_ptr<Notification>& notification : makeAll()) {
        manager.add(std::move(notification));
    }
    std::vector<ferun::core::Packet> passes(5);
    for (int pass = 1; pass <= 5; ++pass) {
        manager.serialize(passes[pass - 1], pass);
    }
    std::vector<std::vector<char>> before;
    manager.forEach([&before](Notification& notification) { before.push_back(bytes(notification)); });

    // Read back over a manager that holds something else.
    manager.add(std::make_unique<GenericNotification<PlayerLostNotification>>(*enemy));
    for (int pass = 1; pass <= 5; ++pass) {
        ASSERT_TRUE(manager.deserialize(passes[pass - 1], pass)) << pass;
        EXPECT_EQ(passes[pass - 1].getRemainingSize(), 0u) << pass;
    }
    std::vector<std::vector<char>> after;
    manager.forEach([&after](Notification& notification) { after.push_back(bytes(notification)); });
    EXPECT_EQ(after, before);

    KillLog kills;
    manager.notifyAll(kills);
    ASSERT_EQ(kills.ids.size(), 1u) << "the attacked unit's handler is not the killed unit's";
    EXPECT_EQ(manager.get(kills.ids.front()).getName(), "UnitKilled");

    // An empty save empties the manager.
    ferun::core::Packet none;
    none.encode(std::uint32_t(0));
    ASSERT_TRUE(manager.deserialize(none, 1));
    EXPECT_EQ(manager.getAll().size(), 0u);
}
