#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Sleep.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

#include <functional>

using namespace brennix::world;

namespace {

// Records every removal it hears, with what the manager still holds at that moment, and runs
// an optional action for each.
class RemovalLog : public FeatureListener {
public:
    explicit RemovalLog(FeatureManager& manager) : manager(manager) { manager.getListeners().add(*this); }

    using FeatureListener::onMessage;
    void onMessage(const FeatureRemovedMessage& message) override
    {
        const std::uint32_t id = message.getEntity().getID();
        removed.push_back(id);
        EXPECT_EQ(manager.find(id), nullptr) << "announced while still stored";
        EXPECT_EQ(&message.getWorld(), &manager.getWorld());
        if (onRemoved) {
            onRemoved(message.getEntity());
        }
    }

    FeatureManager& manager;
    std::vector<std::uint32_t> removed;
    std::function<void(Feature&)> onRemoved;
};

class EntityManagerTest : public testing::Test {
protected:
    EntityManagerTest() : world(options()), players{Player(world.get()), Player(world.get())} {}

    static brennix::test::TestWorld::Options options()
    {
        brennix::test::TestWorld::Options result;
        result.load = false;
        return result;
    }

    Feature& addFeature(Player* owner, double duration = 0.0)
    {
        auto feature = std::make_unique<Feature>(world.get());
        feature->setType(nullptr, owner);
        feature->setDuration(duration);
        return *world->getFeatureManager().add(std::move(feature));
    }

    void setTurn(std::uint32_t turn) { world->getWorldParameters().setTurn(turn); }

    brennix::test::TestWorld world;
    Player players[2];
};

} // namespace

TEST_F(EntityManagerTest, RemovalWaitsForTheUpdateWhichAnnouncesEachOnce)
{
    FeatureManager& features = world->getFeatureManager();
    RemovalLog log(features);
    for (int index = 0; index < 5; ++index) {
        addFeature(&players[0]);
    }
    Feature& second = features.get(1);
    features.remove(second);
    features.remove(features.get(3));
    features.remove(second); // Queued twice: removed once.
    EXPECT_EQ(&features.get(1), &second);
    EXPECT_TRUE(log.removed.empty());

    // A listener that queues another feature during the pass: it goes in the same pass.
    log.onRemoved = [&](Feature& feature) {
        if (feature.getID() == 1) {
            features.remove(features.get(4));
        }
    };
    // A feature taken out another way before the pass is skipped, not touched.
    features.remove(features.get(0));
    std::unique_ptr<Feature> taken = features.take(0);
    features.update(0.0);
    EXPECT_EQ(log.removed, (std::vector<std::uint32_t>{1, 3, 4}));
    EXPECT_EQ(features.find(2), &features.get(2));
    EXPECT_EQ(features.getRemovalCount(), 0u);

    // A pass with nothing queued does nothing; the freed ids are given out lowest first.
    features.update(0.0);
    EXPECT_EQ(log.removed.size(), 3u);
    EXPECT_EQ(addFeature(nullptr).getID(), 0u);
    EXPECT_EQ(addFeature(nullptr).getID(), 1u);
}

TEST_F(EntityManagerTest, ATimedFeatureStaysReachableUntilTheUpdateAfterItsLastTurn)
{
    FeatureManager& features = world->getFeatureManager();
    RemovalLog log(features);
    setTurn(2);
    Feature& timed = addFeature(&players[0], 3.0);
    Feature& fractional = addFeature(&players[0], 2.5);
    Feature& permanent = addFeature(&players[0]);
    Feature& foreign = addFeature(&players[1], 1.0);
    for (int turn = 1; turn <= 3; ++turn) {
        EXPECT_TRUE(log.removed.empty()) << turn;
        world->processManagerTurnSteps(players[0]);
        EXPECT_EQ(features.find(timed.getID()), &timed) << turn; // Still there until the update.
        world->updateManagers();
    }
    // Duration 3 goes at the third step, and 2.5 at the same whole age.
    EXPECT_EQ(log.removed, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(permanent.getAge(), 0u);
    EXPECT_FALSE(permanent.isUpdated());
    EXPECT_EQ(foreign.getAge(), 0u); // Another player's turn ages it.
    static_cast<void>(fractional);
}

TEST_F(EntityManagerTest, ExplorationCoolsDownInItsPlayersTurns)
{
    Feature& ruin = addFeature(&players[0]);
    ruin.setExplored(2.0);
    world->processManagerTurnSteps(players[0]);
    EXPECT_TRUE(ruin.isExplored());
    EXPECT_EQ(ruin.getExploreCooldown(), 1.0);
    EXPECT_TRUE(ruin.isUpdated());
    world->processManagerTurnSteps(players[0]);
    EXPECT_FALSE(ruin.isExplored());
    EXPECT_EQ(ruin.getExploreCooldown(), 0.0);
}

TEST_F(EntityManagerTest, TurnStepsSkipEverythingButFeaturesAndTraitsOnTheFirstTurn)
{
    world.load();
    Item& carried = *world->getItemManager().add(std::make_unique<Item>(world.get()));
    Unit holder(world.get(), nullptr, &players[0]);
    carried.setHolder(&holder);
    carried.getActions().add(std::make_unique<action::GenericAction<action::Sleep>>(world.get()), "Items/Test");
    carried.getActions().getActions()[0]->setCooldownRemaining(2.0);
    Item& loose = *world->getItemManager().add(std::make_unique<Item>(world.get()));
    loose.getActions().add(std::make_unique<action::GenericAction<action::Sleep>>(world.get()), "Items/Loose");
    loose.getActions().getActions()[0]->setCooldownRemaining(2.0);
    const TraitType& shaken = world->getTraitTypeManager().get("Shaken", false);
    setTurn(1);
    Trait& early = *world->getTraitManager().add(std::make_unique<Trait>(world.get(), shaken, &players[0], 2.0));

    world->processManagerTurnSteps(players[0]);
    EXPECT_EQ(carried.getActions().getActions()[0]->getCooldownRemaining(), 2.0);
    EXPECT_EQ(early.getElapsed(), 0u); // Never in the turn it was made.

    setTurn(2);
    Trait& late = *world->getTraitManager().add(std::make_unique<Trait>(world.get(), shaken, &players[0], 1.0));
    Trait& others = *world->getTraitManager().add(std::make_unique<Trait>(world.get(), shaken, &players[1], 1.0));
    setTurn(3);
    world->processManagerTurnSteps(players[0]);
    EXPECT_EQ(carried.getActions().getActions()[0]->getCooldownRemaining(), 1.0);
    EXPECT_EQ(loose.getActions().getActions()[0]->getCooldownRemaining(), 2.0);
    EXPECT_EQ(early.getElapsed(), 1u);
    EXPECT_TRUE(early.isUpdated());
    EXPECT_TRUE(world->getTraitManager().isQueuedForRemoval(late));
    EXPECT_FALSE(world->getTraitManager().isQueuedForRemoval(others));
    world->updateManagers();
    EXPECT_EQ(world->getTraitManager().find(1), nullptr);
    EXPECT_EQ(world->getTraitManager().find(0), &early);
}

TEST_F(EntityManagerTest, ActorsWithoutAPlayerEndTheTurnWithTheAssertion)
{
    setTurn(5);
    world->getBuildingManager().add(std::make_unique<Building>(world.get(), &players[1]));
    world->processManagerTurnSteps(players[0]);
    world->getBuildingManager().add(std::make_unique<Building>(world.get()));
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { world->processManagerTurnSteps(players[0]); }),
                                      "Assertion \"player\" failed."));
    world->getBuildingManager().remove(world->getBuildingManager().get(1));
    world->updateManagers();
    world->getBuildingGroupManager().add(std::make_unique<BuildingGroup>(world.get()));
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { world->processManagerTurnSteps(players[0]); }),
                                      "Assertion \"player\" failed."));
    // Building groups leave through their city: the manager's update only forgets the queue.
    world->getBuildingGroupManager().remove(world->getBuildingGroupManager().get(0));
    world->updateManagers();
    EXPECT_NE(world->getBuildingGroupManager().find(0), nullptr);
    EXPECT_EQ(world->getBuildingGroupManager().getRemovalCount(), 0u);
}

TEST_F(EntityManagerTest, AFeatureAddedDuringTheWalkIsReachedAndNothingFreedIsTouched)
{
    FeatureManager& features = world->getFeatureManager();
    setTurn(2);
    // Enough features that the vector moves when it grows during the walk.
    for (int index = 0; index < 3; ++index) {
        addFeature(&players[0], 1.0);
    }
    // The walk re-reads each slot: features added during it are reached in the same walk.
    int walked = 0;
    features.forEach([&](Feature& feature) {
        ++walked;
        if (feature.getID() == 0) {
            for (int index = 0; index < 100; ++index) {
                addFeature(nullptr);
            }
        }
    });
    EXPECT_EQ(walked, 103);
    world->processManagerTurnSteps(players[0]);
    EXPECT_EQ(features.getRemovalCount(), 3u);
    EXPECT_EQ(features.getAllocatedSize(), 103u);
}
