#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileListener.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// Counts the Updated messages per unit id.
class UpdateCounter : public UnitListener {
public:
    explicit UpdateCounter(World& world) { world.getUnitManager().getListeners().add(*this); }

    void onMessage(const UnitUpdatedMessage& message) override { ++counts[message.getEntity().getID()]; }

    std::map<std::uint32_t, int> counts;
};

// Counts the Updated messages per tile id.
class TileUpdateCounter : public TileListener {
public:
    explicit TileUpdateCounter(World& world) { world.getTileManager().getListeners().add(*this); }

    void onMessage(const TileUpdatedMessage& message) override { ++counts[message.getEntity().getID()]; }

    std::map<std::uint32_t, int> counts;
};

// Logs the Updated messages of features by name, in order, and runs an optional action for each.
class FeatureUpdateLog : public FeatureListener {
public:
    explicit FeatureUpdateLog(World& world) { world.getFeatureManager().getListeners().add(*this); }

    using FeatureListener::onMessage;
    void onMessage(const FeatureUpdatedMessage& message) override
    {
        const auto named = names.find(&message.getEntity());
        log.push_back(named == names.end() ? "?" : named->second);
        if (onUpdated) {
            onUpdated(message.getEntity());
        }
    }

    std::map<const Feature*, std::string> names;
    std::vector<std::string> log;
    std::function<void(Feature&)> onUpdated;
};

class EntityTest : public testing::Test {
protected:
    EntityTest() : world(TestMap::makeWorld(data)), map(getWorld(), 4, 4), player(&map.addPlayer("Testers"))
    {
        map.finish();
    }

    World& getWorld() const { return world->get(); }
    // Runs frames until the pass in progress ends.
    void finishPass() const
    {
        do {
            getWorld().update(0.016);
        } while (getWorld().getPendingUpdateCount() != 0);
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player;
};

TEST_F(EntityTest, ChangesBetweenTwoPassesPublishOnce)
{
    Unit& unit = map.addUnit(1, 1, *player, "Trooper");
    Unit& quiet = map.addUnit(2, 2, *player, "Trooper");
    finishPass();
    UpdateCounter counter(getWorld());
    unit.setUpdated();
    unit.setHitpoints(3.0);
    unit.setUpdated();
    finishPass();
    finishPass();
    EXPECT_EQ(counter.counts, (std::map<std::uint32_t, int>{{unit.getID(), 1}}));
    EXPECT_FALSE(unit.isUpdated());
    EXPECT_FALSE(quiet.isUpdated());
}

TEST_F(EntityTest, AnUnregisteredUnitKeepsItsFlag)
{
    UpdateCounter counter(getWorld());
    Unit loose(getWorld(), &getWorld().getUnitTypeManager().get("Trooper"), player);
    loose.setUpdated();
    loose.update(0.0);
    EXPECT_TRUE(loose.isUpdated());
    EXPECT_TRUE(counter.counts.empty());
    EXPECT_EQ(loose.getID(), ferun::core::Entity::noID);
}

TEST_F(EntityTest, APassSpansFramesAndSkipsEntitiesDestroyedMeanwhile)
{
    Unit& first = map.addUnit(1, 1, *player, "Trooper");
    Unit& second = map.addUnit(2, 2, *player, "Trooper");
    finishPass();
    UpdateCounter counter(getWorld());
    first.setUpdated();
    second.setUpdated();
    // A budget of nothing runs one entry per frame.
    getWorld().setUpdateBudget(std::chrono::nanoseconds(0));
    getWorld().update(0.016);
    const std::size_t pending = getWorld().getPendingUpdateCount();
    ASSERT_GT(pending, 2u);
    map.tile(2, 2).setUnit(nullptr);
    getWorld().getUnitManager().take(second.getID()).reset();
    EXPECT_EQ(getWorld().getPendingUpdateCount(), pending) << "the entry stays, emptied";
    finishPass();
    EXPECT_EQ(counter.counts, (std::map<std::uint32_t, int>{{first.getID(), 1}}));

    // A temporary never touches the list.
    getWorld().update(0.016);
    const std::size_t before = getWorld().getPendingUpdateCount();
    {
        World::TemporaryScope scope(getWorld());
        Unit preview(getWorld(), &getWorld().getUnitTypeManager().get("Trooper"), player);
    }
    EXPECT_EQ(getWorld().getPendingUpdateCount(), before);
    finishPass();
}

TEST_F(EntityTest, APassRunsWhatHasChangedByTheTimeItGetsThere)
{
    finishPass();
    std::vector<Tile*> tiles;
    getWorld().getTileManager().forEach([&tiles](Tile& tile) { tiles.push_back(&tile); });
    ASSERT_GT(tiles.size(), 12u);
    TileUpdateCounter counter(getWorld());
    tiles[3]->setUpdated();
    tiles[9]->setUpdated();
    // With no time to spare each frame runs one entry that has something to do; the unchanged
    // tiles between are passed over.
    getWorld().setUpdateBudget(std::chrono::nanoseconds(0));
    getWorld().update(0.016);
    EXPECT_EQ(counter.counts, (std::map<std::uint32_t, int>{{tiles[3]->getID(), 1}}));
    // Raised behind the pass it waits for the next one; raised ahead, it is met in this one.
    tiles[5]->setUpdated();
    tiles[12]->setUpdated();
    getWorld().update(0.016);
    EXPECT_EQ(counter.counts, (std::map<std::uint32_t, int>{{tiles[3]->getID(), 1}, {tiles[9]->getID(), 1}}));
    getWorld().update(0.016);
    EXPECT_EQ(counter.counts,
              (std::map<std::uint32_t, int>{{tiles[3]->getID(), 1}, {tiles[9]->getID(), 1}, {tiles[12]->getID(), 1}}));
    finishPass();
    EXPECT_EQ(counter.counts.count(tiles[5]->getID()), 0u);
    EXPECT_TRUE(tiles[5]->isUpdated());
    finishPass();
    EXPECT_EQ(counter.counts, (std::map<std::uint32_t, int>{{tiles[3]->getID(), 1},
                                                            {tiles[5]->getID(), 1},
                                                            {tiles[9]->getID(), 1},
                                                            {tiles[12]->getID(), 1}}));
}

TEST_F(EntityTest, AFrameStopsWithinAFewEntriesOfItsBudgetWhichASlowFrameWidens)
{
    finishPass();
    std::vector<Tile*> tiles;
    getWorld().getTileManager().forEach([&tiles](Tile& tile) { tiles.push_back(&tile); });
    ASSERT_GE(tiles.size(), 16u);
    // Every entry takes at least a millisecond, so a frame with a budget of two milliseconds
    // has spent it once three entries have run; the clock is not read before every entry, but
    // the frame ends at most a few entries later.
    class SlowTiles : public TileListener {
    public:
        explicit SlowTiles(World& world) { world.getTileManager().getListeners().add(*this); }
        void onMessage(const TileUpdatedMessage&) override
        {
            const auto start = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1)) {
            }
            ++ran;
        }
        std::size_t ran = 0;
    } slow(getWorld());
    for (std::size_t index = 0; index < 16; ++index) {
        tiles[index]->setUpdated();
    }
    getWorld().setUpdateBudget(std::chrono::milliseconds(2));
    std::vector<std::size_t> perFrame;
    for (int frame = 0; frame < 20 && slow.ran < 16; ++frame) {
        const std::size_t before = slow.ran;
        getWorld().update(0.016);
        perFrame.push_back(slow.ran - before);
    }
    EXPECT_EQ(slow.ran, 16u);
    for (const std::size_t ran : perFrame) {
        EXPECT_LE(ran, 5u) << testing::PrintToString(perFrame);
    }

    // A frame that took two seconds (a software renderer's) gives the world a quarter of what it
    // took beyond a fluent frame: the same sixteen entries run within it.
    finishPass();
    for (std::size_t index = 0; index < 16; ++index) {
        tiles[index]->setUpdated();
    }
    getWorld().update(2.05);
    EXPECT_EQ(slow.ran, 32u);
}

TEST_F(EntityTest, APassRunsOnlyTheEntitiesItStartedWith)
{
    FeatureManager& features = getWorld().getFeatureManager();
    FeatureUpdateLog log(getWorld());
    Feature* added[4] = {};
    for (int index = 0; index < 4; ++index) {
        added[index] = features.add(std::make_unique<Feature>(getWorld()));
        log.names[added[index]] = "f" + std::to_string(index);
    }
    finishPass();
    ASSERT_TRUE(log.log.empty());
    Feature* late = nullptr;
    const std::uint32_t reused = added[2]->getID();
    // When the pass reaches the first feature, the third goes, a feature raised before it is
    // stored takes the third's id and the last is raised ahead; the last raises the first again,
    // behind the pass.
    log.onUpdated = [&](Feature& feature) {
        if (late != nullptr) {
            if (&feature == added[3] && log.log.size() == 2) {
                added[0]->setUpdated();
            }
            return;
        }
        features.take(reused).reset();
        auto next = std::make_unique<Feature>(getWorld());
        next->setUpdated();
        late = features.add(std::move(next));
        log.names[late] = "late";
        added[3]->setUpdated();
    };
    added[0]->setUpdated();
    added[2]->setUpdated();
    finishPass();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->getID(), reused);
    EXPECT_EQ(log.log, (std::vector<std::string>{"f0", "f3"}));
    finishPass();
    EXPECT_EQ(log.log, (std::vector<std::string>{"f0", "f3", "f0", "late"}));
    EXPECT_FALSE(late->isUpdated());
}

TEST_F(EntityTest, AReplicaDoesNotRunTheList)
{
    Unit& unit = map.addUnit(1, 1, *player, "Trooper");
    getWorld().setAuthoritative(false);
    UpdateCounter counter(getWorld());
    unit.setUpdated();
    getWorld().update(0.016);
    EXPECT_EQ(getWorld().getPendingUpdateCount(), 0u);
    EXPECT_TRUE(counter.counts.empty());
}

} // namespace
