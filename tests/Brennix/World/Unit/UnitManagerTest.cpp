#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitMessage.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Updatable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// An order that plays for a minute unless hurried.
class Parade : public action::Action {
public:
    explicit Parade(World& world) : Action(world)
    {
        data->baseName = "Parade";
        updateTypeName();
    }
    Parade(const Parade& other) = default;
    void accept(action::ActionListener&) override {}
    std::unique_ptr<Action> clone() const override { return std::make_unique<Parade>(*this); }
    double getDurationInSeconds() const override { return 60.0; }
    bool isValid(const Tile*) const override { return true; }
};

class UnitManagerTest : public testing::Test {
protected:
    UnitManagerTest() : world(TestMap::makeWorld(data)), map(getWorld(), 6, 6)
    {
        player = &map.addPlayer("Testers");
        other = &map.addPlayer("Growers");
        map.finish();
        getWorld().getWorldParameters().setTurn(3);
        const UnitType& trooper = getWorld().getUnitTypeManager().get("Trooper");
        trooper.getActions().add(std::make_unique<Parade>(getWorld()), trooper.getActionPrefix());
    }

    World& getWorld() const { return world->get(); }
    UnitManager& getUnits() const { return getWorld().getUnitManager(); }
    Unit& make(int column, int row, Player& owner) const
    {
        return *getUnits().add(std::make_unique<Unit>(getWorld().getUnitTypeManager().get("Trooper"), owner,
                                                      map.tile(column, row), nullptr));
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* other = nullptr;
};

TEST_F(UnitManagerTest, TokensAreFoundInIdOrder)
{
    Unit& first = make(1, 1, *player);
    Unit& second = make(2, 2, *player);
    second.setToken("Guard");
    Unit& third = make(3, 3, *player);
    third.setToken("Guard");
    EXPECT_EQ(&getUnits().getByToken("Guard"), &second);
    EXPECT_EQ(&getUnits().getByToken(""), &first);
    try {
        getUnits().getByToken("Nobody");
        FAIL();
    } catch (const ferun::core::Exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("No unit with token \"Nobody\""), std::string::npos);
    }
}

TEST_F(UnitManagerTest, TheTurnStepTakesThePlayersUnitsOfItsStartOnly)
{
    Unit& mine = make(1, 1, *player);
    Unit& theirs = make(2, 2, *other);
    mine.setMovement(0.0);
    theirs.setMovement(0.0);
    getUnits().processTurn(*player);
    EXPECT_EQ(mine.getMovement(), mine.getMovementMax());
    EXPECT_EQ(theirs.getMovement(), 0.0);
}

TEST_F(UnitManagerTest, TheUpdateListShufflesTheUnitsWithTheSeedAndPutsOverwatchFirst)
{
    std::vector<Unit*> units;
    for (int index = 0; index < 6; ++index) {
        units.push_back(&make(index, 1, *player));
    }
    units[4]->addOverwatchTarget(*units[1]);
    const auto collect = [this](std::uint32_t seed) {
        ferun::core::Random::seed(seed);
        std::vector<ferun::core::Updatable*> list;
        getUnits().collectUpdatables(list);
        return list;
    };
    const std::vector<ferun::core::Updatable*> first = collect(7);
    EXPECT_EQ(first, collect(7));
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first.front(), static_cast<ferun::core::Updatable*>(units[4]));
    EXPECT_EQ(first.back(), static_cast<ferun::core::Updatable*>(&getUnits()));
}

TEST_F(UnitManagerTest, UnwatchedTimedOrdersAreHurried)
{
    Unit& hidden = make(4, 4, *other);
    Unit& seen = make(1, 1, *other);
    player->setHuman(true);
    other->setHuman(false);
    for (Tile* tile : {&map.tile(4, 4), &map.tile(4, 5), &map.tile(3, 4)}) {
        player->setVisible(*tile, false);
    }
    hidden.setOrderByActionName("Parade", nullptr);
    seen.setOrderByActionName("Parade", nullptr);
    const double full = seen.getRemainingOrderTime();
    getUnits().update(0.0);
    EXPECT_LE(hidden.getRemainingOrderTime(), 0.25);
    EXPECT_EQ(seen.getRemainingOrderTime(), full);
}

// A unit of the game's data killed by the rules dies, disappears and leaves the map within a few
// frames of a second when nobody watches it: the world never waits out the minute each of those
// orders may play for in a scene, and the death is announced once. Without a death of its own a
// unit disappears at once, and nobody hears of a killing.
TEST_F(UnitManagerTest, AKilledUnitDiesAndLeavesWithinAFewUnwatchedFrames)
{
    class Deaths : public UnitListener {
    public:
        void onMessage(const UnitKilledMessage& message) override { killed.push_back(message.getEntity().getID()); }
        std::vector<std::uint32_t> killed;
    } deaths;
    getUnits().getListeners().add(deaths);
    // Computer players alone: nobody watches.
    player->setHuman(false);
    other->setHuman(false);
    struct Case {
        std::string type;
        std::vector<std::string> orders;
        std::size_t killings;
    };
    // The orders each frame begins with; the removal that ends Disappear takes the unit off in
    // the same frame.
    const std::vector<Case> cases{{"Alpha/Trooper", {"Die", "Disappear"}, 1}, {"Trooper", {"Disappear"}, 0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        deaths.killed.clear();
        Unit& doomed = *getUnits().add(std::make_unique<Unit>(getWorld().getUnitTypeManager().get(test.type), *other,
                                                              map.tile(2, 2), nullptr));
        const std::uint32_t id = doomed.getID();
        EXPECT_EQ(doomed.getActions().getDie() != nullptr, test.killings > 0);
        doomed.kill(false, true);
        std::vector<std::string> orders;
        int frames = 0;
        for (; frames < 20 && getUnits().find(id) != nullptr; ++frames) {
            const std::string& order = doomed.getCurrentOrder().getAction().getData().baseName;
            if (orders.empty() || orders.back() != order) {
                orders.push_back(order);
            }
            doomed.update(1.0);
            getUnits().update(0.0);
        }
        EXPECT_EQ(getUnits().find(id), nullptr);
        EXPECT_EQ(orders, test.orders);
        EXPECT_LE(frames, 2 * static_cast<int>(test.orders.size()));
        EXPECT_EQ(deaths.killed, std::vector<std::uint32_t>(test.killings, id));
    }
    getUnits().getListeners().remove(deaths);
}

TEST_F(UnitManagerTest, PendingOrdersCountOnlyThePlayersUnitsWithOrdersOfAnEarlierTurn)
{
    Unit& waiting = make(1, 1, *player);
    Unit& theirs = make(2, 2, *other);
    Unit& idle = make(3, 3, *player);
    waiting.enqueueOrderByActionName("Parade", nullptr);
    theirs.enqueueOrderByActionName("Parade", nullptr);
    ASSERT_EQ(waiting.getOrders().size(), 1u);
    // Orders of this turn are not pending yet.
    EXPECT_EQ(getUnits().countUnitsWithPendingOrders(*player), 0u);
    getWorld().getWorldParameters().setTurn(4);
    Unit& fresh = make(4, 4, *player);
    fresh.enqueueOrderByActionName("Parade", nullptr);
    EXPECT_EQ(getUnits().countUnitsWithPendingOrders(*player), 1u);
    EXPECT_EQ(getUnits().countUnitsWithPendingOrders(*other), 1u);
    EXPECT_TRUE(idle.getOrders().empty());
    waiting.restampQueuedOrders();
    EXPECT_EQ(getUnits().countUnitsWithPendingOrders(*player), 0u);
}

} // namespace
