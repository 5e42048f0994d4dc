#include "Brennix/World/NotificationListener.h"
#include "Brennix/World/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerDiscoveredNotification.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Serializer.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/UnitTypeDiscoveredNotification.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

class Discoveries : public NotificationListener {
public:
    using NotificationListener::onMessage;
    void onMessage(const NotificationOccuredMessage<PlayerDiscoveredNotification>& message) override
    {
        log.push_back("Player " + message.getNotification().getPlayer().getName());
    }
    void onMessage(const NotificationOccuredMessage<UnitTypeDiscoveredNotification>& message) override
    {
        log.push_back("UnitType " + message.getNotification().getPlayer().getName());
    }
    std::vector<std::string> log;
};

// Ada and her team mate Bo against Eve of another faction, on a strip of map.
class PlayerVisibilityTest : public testing::Test {
protected:
    PlayerVisibilityTest() : world(TestMap::makeWorld(data)), map(getWorld(), 12, 3)
    {
        ada = &addPlayer("Ada", "Testers", 1);
        bo = &addPlayer("Bo", "Testers", 1);
        eve = &addPlayer("Eve", "Growers", 2);
        map.addUnit(0, 0, *ada, "Trooper");
        map.addUnit(11, 2, *bo, "Trooper");
        map.addUnit(6, 1, *eve, "Trooper");
        map.finish();
        getWorld().getNotificationManager().getListeners().add(discoveries);
    }
    ~PlayerVisibilityTest() override { getWorld().getNotificationManager().getListeners().remove(discoveries); }

    World& getWorld() const { return world->get(); }

    Player& addPlayer(const std::string& name, const std::string& faction, std::int32_t team) const
    {
        Player& player = map.addPlayer(faction);
        player.setName(name);
        player.setTeam(team);
        player.setStartTile(&map.tile(0, 0));
        return player;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Discoveries discoveries;
    Player* ada = nullptr;
    Player* bo = nullptr;
    Player* eve = nullptr;
};

} // namespace

TEST_F(PlayerVisibilityTest, TeamMatesShareSightAndRevealsAndEachDiscoveryIsAnnouncedOnce)
{
    ada->updateVisibility();
    EXPECT_FALSE(ada->isVisibilityOutOfDate());
    EXPECT_TRUE(ada->isVisible(map.tile(0, 0)));
    EXPECT_TRUE(ada->isVisible(map.tile(11, 2))) << "Bo's unit sees for her";
    EXPECT_FALSE(ada->isLost());
    EXPECT_EQ(discoveries.log, std::vector<std::string>());

    // A reveal reaches the team, not the enemy, and lasts until the end of Ada's turn.
    ada->revealTile(map.tile(6, 1));
    EXPECT_TRUE(bo->hasRevealed(map.tile(6, 1)));
    EXPECT_FALSE(eve->hasRevealed(map.tile(6, 1)));
    ada->updateVisibility();
    EXPECT_TRUE(ada->isVisible(map.tile(6, 1)));
    EXPECT_EQ(discoveries.log, (std::vector<std::string>{"Player Ada", "UnitType Ada"}));
    ada->updateVisibility();
    EXPECT_EQ(discoveries.log.size(), 2u) << "announced once";
    ada->endTurn();
    EXPECT_FALSE(ada->hasRevealed(map.tile(6, 1)));
    EXPECT_TRUE(eve->isVisibilityOutOfDate());

    // With the fog lifted for Ada, her reveals are her own.
    ada->setFogOfWar(false);
    EXPECT_TRUE(ada->hasRevealed(map.tile(5, 1)));
    EXPECT_FALSE(bo->hasRevealed(map.tile(5, 1)));
    EXPECT_FALSE(ada->hasRevealed(map.tile(0, 0))) << "never the map's edge";
}

TEST_F(PlayerVisibilityTest, APlayerWhoSeesNothingHasLost)
{
    Player& lonely = addPlayer("Lonely", "Testers", 3);
    lonely.setVisibilityOutOfDate(true);
    getWorld().setGameLoaded(false);
    lonely.update(0.016);
    EXPECT_FALSE(lonely.isLost()) << "nothing is decided before a game is there";
    getWorld().setGameLoaded(true);
    lonely.update(0.016);
    EXPECT_TRUE(lonely.isLost());
}

TEST_F(PlayerVisibilityTest, TheRecordTravelsWholeAndVersionGatesHold)
{
    ada->setColorName("Porvin Blue");
    ada->setHost(true);
    ada->setTurnEnded(true);
    ada->setTurnGroup(4);
    ada->setDisconnected(true);
    ada->revealTile(map.tile(6, 1));
    ada->updateVisibility();
    Serializer& serializer = getWorld().getSerializer();

    const auto write = [&](const std::string& version) {
        serializer.setVersion(ferun::core::Version(version));
        ferun::core::Packet packet;
        serializer.serialize(packet, *ada);
        return packet;
    };
    ferun::core::Packet packet = write("1.13.0");
    Player& copy = *getWorld().getPlayerManager().add(std::make_unique<Player>(getWorld()));
    serializer.deserialize(packet, copy);
    ASSERT_TRUE(packet.isValid());
    EXPECT_EQ(packet.getRemainingSize(), 0u);
    EXPECT_EQ(copy.getName(), "Ada");
    EXPECT_EQ(copy.findFaction(), ada->findFaction());
    EXPECT_EQ(copy.getColorName(), "Porvin Blue");
    EXPECT_EQ(copy.getTeam(), 1);
    EXPECT_EQ(copy.getTurnGroup(), 4);
    EXPECT_TRUE(copy.isHost());
    EXPECT_TRUE(copy.isTurnEnded());
    EXPECT_TRUE(copy.isDisconnected());
    EXPECT_EQ(copy.getStartTile(), &map.tile(0, 0));
    EXPECT_TRUE(copy.hasRevealed(map.tile(6, 1)));
    EXPECT_TRUE(copy.isVisible(map.tile(6, 1)));
    EXPECT_EQ(copy.getDiscoveredPlayers(), ada->getDiscoveredPlayers());
    EXPECT_EQ(copy.getDiscoveredUnitTypes(), ada->getDiscoveredUnitTypes());

    // Older layouts: no won-by-quest flag before 1.11.0, no disconnected flag before 1.5.5. The
    // statistics inside change there too: no broken-unit flag, but their retired 8-byte field.
    EXPECT_EQ(write("1.10.9").getSize(), write("1.11.0").getSize() - 1 - 1 + 8);
    ferun::core::Packet old = write("1.5.4");
    Player& older = *getWorld().getPlayerManager().add(std::make_unique<Player>(getWorld()));
    serializer.deserialize(old, older);
    EXPECT_TRUE(old.isValid());
    EXPECT_FALSE(older.isDisconnected());
    EXPECT_EQ(older.getName(), "Ada");

    // A record cut short changes nothing of the player.
    serializer.setVersion(ferun::core::Version("1.13.0"));
    ferun::core::Packet cut = write("1.13.0");
    cut.getData().resize(cut.getData().size() / 2);
    Player& untouched = *getWorld().getPlayerManager().add(std::make_unique<Player>(getWorld()));
    untouched.setName("Unchanged");
    serializer.deserialize(cut, untouched);
    EXPECT_FALSE(cut.isValid());
    EXPECT_EQ(untouched.getName(), "Unchanged");
}
