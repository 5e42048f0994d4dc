#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Action/ActionFactory.h"
#include "Brennix/World/Action/ActionListener.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/Attack.h"
#include "Brennix/World/Action/Unit/Capture.h"
#include "Brennix/World/Action/Unit/CycleWeapon.h"
#include "Brennix/World/Action/Unit/Fly.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/LevelUp.h"
#include "Brennix/World/Action/Unit/Move.h"
#include "Brennix/World/Action/Unit/ToggleWeapon.h"
#include "Brennix/World/Action/Unit/UseWeapon.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Notification/NotificationListener.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/NotificationMessage.h"
#include "Brennix/World/Notification/UnitAttackedNotification.h"
#include "Brennix/World/Notification/UnitKilledNotification.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Type/Unit/Target.h"
#include "Brennix/World/Unit/Targets.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/PathParameters.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/WeaponListener.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Unit/WeaponListener.h"
#include "Brennix/World/Unit/WeaponManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Language.h"
#include "Support/ExceptionChain.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>

using namespace brennix::world;
using namespace brennix::world::action;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

std::unique_ptr<Action> make(World& world, const std::string& xml)
{
    const auto tree = brennix::test::parseXML(xml);
    return world.getActionFactory().create(*tree.begin());
}

// Counts the units' order begins.
class UnitLog : public UnitListener {
public:
    explicit UnitLog(World& world) { world.getUnitManager().getListeners().add(*this); }
    void onMessage(const UnitOrderBegunMessage&) override { ++begun; }

    std::size_t begun = 0;
};

// Hears the fights' notifications: "attacked <defender> by <attacker>" or "killed ...".
class FightLog : public NotificationListener {
public:
    explicit FightLog(World& world) { world.getNotificationManager().getListeners().add(*this); }
    using NotificationListener::onMessage;
    void onMessage(const NotificationOccuredMessage<UnitAttackedNotification>& message) override
    {
        add("attacked ", message.getNotification());
    }
    void onMessage(const NotificationOccuredMessage<UnitKilledNotification>& message) override
    {
        add("killed ", message.getNotification());
    }

    std::vector<std::string> lines;

private:
    void add(const std::string& kind, const UnitEncounterNotification& notification)
    {
        lines.push_back(kind + std::to_string(notification.getDefenderUnitID()) + " by " +
                        std::to_string(notification.getAttackerUnitID()));
    }
};

// A map of 8 x 6 tiles with the project's Alpha units for one player and an enemy.
class UnitActionsTest : public testing::Test {
protected:
    UnitActionsTest() : world(TestMap::makeWorld(data)), map(getWorld(), 8, 6)
    {
        player = &map.addPlayer("Alpha");
        enemy = &map.addPlayer("Beta");
        map.finish();
        getWorld().getWorldParameters().setTurn(2);
    }

    World& getWorld() const { return world->get(); }
    Tile& tile(int column, int row) const { return map.tile(column, row); }

    // A unit of the type with its type's weapons and actions and a full turn's budgets.
    Unit& add(const std::string& type, int column, int row, Player& owner) const
    {
        Unit& unit = map.addUnit(column, row, owner, type);
        unit.setTypeAndPlayer(getWorld().getUnitTypeManager().get(type), owner);
        unit.setActionPoints(1.0);
        unit.setMovement(unit.getMovementMax());
        return unit;
    }

    template <typename T>
    static T& find(const Unit& unit, const std::string& name)
    {
        Action* action = unit.getActions().find(name);
        EXPECT_NE(action, nullptr) << name;
        return dynamic_cast<T&>(*action);
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
    Player* player = nullptr;
    Player* enemy = nullptr;
};

} // namespace

// -- The wrapper and the catalogue --

TEST_F(UnitActionsTest, EveryKeyMakesExactlyItsKindAndKeylessNamesFail)
{
    const auto exact = [this](const std::string& xml, const std::type_info& type) {
        const std::unique_ptr<Action> action = make(getWorld(), xml);
        EXPECT_EQ(typeid(*action), type) << xml;
    };
    exact("<move/>", typeid(GenericAction<Move>));
    exact("<jumpPack/>", typeid(GenericAction<JumpPack>));
    exact("<jetCharge/>", typeid(GenericAction<JetCharge>));
    exact("<levitate/>", typeid(GenericAction<Levitate>));
    exact("<attack/>", typeid(GenericAction<Attack>));
    exact("<useWeapon weaponSlotName=\"Rifle\"/>", typeid(GenericAction<UseWeapon>));
    exact("<throwGrenade weaponSlotName=\"FragGrenade\"/>", typeid(GenericAction<ThrowGrenade>));
    exact("<powerStrike weaponSlotName=\"Claws\"/>", typeid(GenericAction<PowerStrike>));
    exact("<toggleWeapon weaponSlotName=\"Flamer\"/>", typeid(GenericAction<ToggleWeapon>));
    exact("<attackBlorp weaponSlotName=\"Flamer\"/>", typeid(GenericAction<AttackBlorp>));
    exact("<cycleWeapon weaponSlotNames=\"Rifle Flamer\"/>", typeid(GenericAction<CycleWeapon>));
    exact("<cycleWeaponOnUse weaponSlotNames=\"Rifle Flamer\"/>", typeid(GenericAction<CycleWeaponOnUse>));

    // Kinds made only by the type readers, and bases, have no key.
    for (const std::string key : {"heal", "overwatch", "capture", "unitAction", "weaponAction", "fly", "Move"}) {
        const std::string message = ferun::test::messageOf([&] { make(getWorld(), "<" + key + "/>"); });
        EXPECT_TRUE(ferun::test::endsWith(message, "Invalid action: \"" + key + "\".")) << message;
    }
}

TEST_F(UnitActionsTest, AWeaponActionIsNamedByItsSlotAndACycleNeedsSlots)
{
    const std::unique_ptr<Action> grenade = make(getWorld(), "<throwGrenade weaponSlotName=\"FragGrenade\"/>");
    EXPECT_EQ(grenade->getData().getName(), "ThrowGrenade/FragGrenade");

    for (const std::string xml : {"<cycleWeapon/>", "<cycleWeapon weaponSlotNames=\"  \"/>"}) {
        const std::string message = ferun::test::messageOf([&] { make(getWorld(), xml); });
        EXPECT_TRUE(ferun::test::endsWith(message, "Invalid node \"weaponSlotNames\".")) << message;
    }
    const std::unique_ptr<Action> cycle = make(getWorld(), "<cycleWeapon weaponSlotNames=\" A  B\tC \"/>");
    EXPECT_EQ(dynamic_cast<CycleWeapon&>(*cycle).getCycleData().weaponSlotNames,
              (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(UnitActionsTest, AClonesSharesItsRecordsAndOutlivesItsSource)
{
    std::unique_ptr<Action> source = make(getWorld(), "<throwGrenade weaponSlotName=\"FragGrenade\" cooldown=\"2\"/>");
    auto& weaponSource = dynamic_cast<UseWeapon&>(*source);
    const Action::Data* record = &source->getData();
    const UnitAction::Data* unitRecord = &weaponSource.getUnitData();
    const WeaponAction::Data* weaponRecord = &weaponSource.getWeaponData();

    const std::unique_ptr<Action> copy = source->clone();
    source.reset();
    const auto& weaponCopy = dynamic_cast<UseWeapon&>(*copy);
    EXPECT_EQ(&copy->getData(), record);
    EXPECT_EQ(&weaponCopy.getUnitData(), unitRecord);
    EXPECT_EQ(&weaponCopy.getWeaponData(), weaponRecord);
    EXPECT_EQ(weaponCopy.getWeaponData().weaponSlotName, "FragGrenade");
    EXPECT_EQ(copy->getData().cooldown, 2);
}

namespace {

// Records which handlers ran.
struct MoveOnlyListener : ActionListener {
    void animateAction(const Move&) override { ++moves; }
    int moves = 0;
};

struct JumpListener : ActionListener {
    void animateAction(const JumpPack&) override { ++jumps; }
    int jumps = 0;
};

} // namespace

TEST_F(UnitActionsTest, DispatchReachesOnlyTheExactKind)
{
    const std::unique_ptr<Action> jump = make(getWorld(), "<jumpPack/>");
    const std::unique_ptr<Action> move = make(getWorld(), "<move/>");
    MoveOnlyListener moves;
    jump->accept(moves);
    EXPECT_EQ(moves.moves, 0);
    move->accept(moves);
    EXPECT_EQ(moves.moves, 1);
    JumpListener jumps;
    jump->accept(jumps);
    EXPECT_EQ(jumps.jumps, 1);
    ActionListener nothing;
    jump->accept(nothing);
}

// -- The unit action base --

TEST_F(UnitActionsTest, BudgetsDecideWhetherAnActionMayBegin)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    Unit& target = add("Alpha/Trooper", 4, 3, *enemy);
    auto& attack = find<Attack>(trooper, "Attack");
    struct Case {
        double actionPoints;
        double movement;
        double requiredMovement;
        bool begins;
    };
    for (const Case& c : {Case{1.0, 3.0, 0.0, true}, Case{0.5, 3.0, 0.0, false}, Case{1.0, 2.4, 2.0, true},
                          Case{1.0, 2.4, 3.0, false}, Case{1.0, -0.3, 0.5, false}}) {
        trooper.setActionPoints(c.actionPoints);
        trooper.setMovement(c.movement);
        attack.getUnitData().requiredMovement = c.requiredMovement;
        EXPECT_EQ(attack.canBegin(&target.getTile()), c.begins) << c.actionPoints << " " << c.movement;
        EXPECT_EQ(attack.isAvailable(), c.begins) << c.actionPoints << " " << c.movement;
    }
    attack.getUnitData().requiredMovement = 0.0;
    EXPECT_DOUBLE_EQ(attack.getConsumedActionPoints(), 1.0);
    EXPECT_DOUBLE_EQ(attack.getRequiredActionPoints(), 1.0);
    EXPECT_EQ(attack.getConsumedMovement(), std::numeric_limits<double>::max());
}

TEST_F(UnitActionsTest, TargetTilesValidityAndRanks)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    const std::unique_ptr<Action> prototype =
        make(getWorld(), "<cycleWeapon weaponSlotNames=\"Rifle\" rankMax=\"3\"><beginTargets><target rangeMin=\"0\" "
                         "rangeMax=\"1\"/></beginTargets></cycleWeapon>");
    auto& ring = dynamic_cast<UnitAction&>(brennix::test::adoptAction(trooper, *prototype));
    EXPECT_EQ(ring.getTargetTiles().size(), 7u);
    ring.getData().beginTargets->getAll().front()->load(*brennix::test::parseXML("<target rangeMin=\"1\"/>").begin());
    EXPECT_EQ(ring.getTargetTiles().size(), 6u);

    EXPECT_FALSE(ring.isValid(&tile(0, 0))) << "the map's edge";
    EXPECT_TRUE(ring.isValid(&tile(3, 2)));

    // Ranks: 2 x rank + 2, and the unit's level-ups pay for a change.
    ring.setRank(1);
    EXPECT_EQ(ring.getRequiredUnitLevel(), 4);
    trooper.setAvailableLevelUps(1);
    ring.setRank(3);
    EXPECT_EQ(ring.getRank(), 1);
    EXPECT_EQ(trooper.getAvailableLevelUps(), 1u);
    trooper.setAvailableLevelUps(2);
    ring.setRank(3);
    EXPECT_EQ(ring.getRank(), 3);
    EXPECT_EQ(trooper.getAvailableLevelUps(), 0u);
    EXPECT_FALSE(ring.canIncreaseRank());
    ring.getData().elite = true;
    ring.setRank(0);
    EXPECT_EQ(ring.getRequiredUnitLevel(), 5);
}

TEST_F(UnitActionsTest, AFreeActionsHintStartsWithItsLineAndNeverEndsInABreak)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    auto& cycle = find<CycleWeapon>(trooper, "CycleWeapon");
    const std::string hint = cycle.getUsageHint();
    EXPECT_EQ(hint.rfind(getWorld().getLanguage().get("GUI/FreeAction", true), 0), 0u) << hint;
    EXPECT_FALSE(hint.ends_with("<br/>")) << hint;
    auto& attack = find<Attack>(trooper, "Attack");
    EXPECT_EQ(attack.getUsageHint().rfind(getWorld().getLanguage().get("GUI/ConsumesAction", true), 0), 0u);
}

TEST_F(UnitActionsTest, ADeadUnitsOrderEndsInItsDisappearance)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    auto& cycle = find<CycleWeapon>(trooper, "CycleWeapon");
    trooper.setOrder(Order(cycle, nullptr));
    trooper.setHitpoints(0.0);
    cycle.UnitAction::end();
    EXPECT_EQ(trooper.getCurrentOrder().action, trooper.getActions().getDisappear());
}

// -- Move and Fly --

TEST_F(UnitActionsTest, AFarMoveStopsAtThisTurnsFurthestTileAndStaysQueued)
{
    Unit& trooper = add("Alpha/Trooper", 1, 2, *player);
    auto& move = find<Move>(trooper, "Move");
    Tile& goal = tile(6, 2);
    ASSERT_TRUE(move.isValid(&goal));
    ASSERT_TRUE(move.canBegin(&goal));
    trooper.enqueueOrder(Order(move, &goal));
    trooper.update(0.1);
    ASSERT_EQ(trooper.getCurrentOrder().action, &move);
    EXPECT_EQ(&trooper.getTile(), &tile(4, 2)) << "movement 3 carries it three tiles";
    EXPECT_EQ(tile(4, 2).getUnit(), &trooper);
    EXPECT_EQ(tile(1, 2).getUnit(), nullptr);
    EXPECT_EQ(trooper.getPath().size(), 4u);
    EXPECT_DOUBLE_EQ(trooper.getMovement(), 0.0);

    trooper.update(61.0);
    EXPECT_EQ(trooper.getCurrentOrder().action, trooper.getActions().getIdle());
    ASSERT_EQ(trooper.getOrders().size(), 1u) << "the move waits for the next turn";
    EXPECT_FALSE(move.canBegin(&goal)) << "no movement left";
}

TEST_F(UnitActionsTest, AQueuedMovePlansOnFromItsCheckAndWalksTheFreshPlan)
{
    // The queue's check of a move searches a few turns ahead; the begin's plan goes on from that
    // search and must walk where a plan from the start would: to the goal, into a zone of
    // control, and this turn's part of the way to a goal further off.
    add("Alpha/Trooper", 4, 4, *enemy);
    Unit& trooper = add("Alpha/Trooper", 1, 2, *player);
    auto& move = find<Move>(trooper, "Move");
    const struct {
        int column;
        int row;
    } goals[] = {{3, 1}, {5, 4}, {6, 2}};
    for (const auto& goal : goals) {
        trooper.cancelAllOrders();
        trooper.getTile().setUnit(nullptr);
        trooper.setTile(&tile(1, 2));
        tile(1, 2).setUnit(&trooper);
        trooper.setMovement(trooper.getMovementMax());
        Tile& target = tile(goal.column, goal.row);
        PathParameters plan(&trooper.getTile(), &target, &trooper);
        plan.action = &move;
        plan.stopAtZoneOfControl = true;
        plan.maxSteps = PathParameters::noLimit;
        Pathfinder& pathfinder = getWorld().getPathfinder();
        const Path& fresh = pathfinder.findPath(plan);
        const PathNode* stop = fresh.stopNode;
        Tile* expected = nullptr;
        for (const PathNode* node : fresh.nodes) {
            if (node->turns != 0) {
                break;
            }
            expected = node->tile;
            if (node == stop) {
                break;
            }
        }
        trooper.enqueueOrder(Order(move, &target));
        trooper.update(0.1);
        EXPECT_TRUE(pathfinder.continuedLastSearch()) << goal.column << "," << goal.row;
        EXPECT_EQ(&trooper.getTile(), expected) << goal.column << "," << goal.row;
        EXPECT_NE(&trooper.getTile(), &tile(1, 2)) << goal.column << "," << goal.row;
        trooper.update(61.0);
    }
}

TEST_F(UnitActionsTest, AMoveStopsInAnEnemyZoneOfControl)
{
    // Two enemies close column 3: every way east crosses their zones of control.
    Unit& trooper = add("Alpha/Trooper", 1, 2, *player);
    add("Alpha/Trooper", 3, 1, *enemy);
    add("Alpha/Trooper", 3, 3, *enemy);
    auto& move = find<Move>(trooper, "Move");
    trooper.enqueueOrder(Order(move, &tile(5, 2)));
    trooper.update(0.1);
    const Tile& stop = trooper.getTile();
    EXPECT_NE(&stop, &tile(1, 2));
    EXPECT_LE(std::min(stop.getDistance(tile(3, 1)), stop.getDistance(tile(3, 3))), 1u) << "it stands next to an enemy";
    EXPECT_DOUBLE_EQ(trooper.getMovement(), 0.0);
}

TEST_F(UnitActionsTest, AMoveStoppedOnAnOccupiedTileLeavesTheQueueAndTheUnitIdle)
{
    // The walk's first tile in the enemies' zones of control, (3, 2), holds a unit the player
    // cannot see: the move stops before it starts, and the order is cancelled instead of
    // beginning again every frame.
    Unit& trooper = add("Alpha/Trooper", 1, 2, *player);
    add("Alpha/Trooper", 3, 1, *enemy);
    add("Alpha/Trooper", 3, 3, *enemy);
    add("Alpha/Transport", 3, 2, *enemy);
    player->setVisible(tile(3, 2), false);
    auto& move = find<Move>(trooper, "Move");
    UnitLog log(getWorld());
    trooper.enqueueOrder(Order(move, &tile(5, 2)));
    trooper.update(0.1);
    EXPECT_EQ(&trooper.getTile(), &tile(1, 2));
    EXPECT_EQ(trooper.getCurrentOrder().action, trooper.getActions().getIdle());
    EXPECT_TRUE(trooper.getOrders().empty());
    EXPECT_FALSE(trooper.isBusy());
    EXPECT_EQ(log.begun, 1u) << "Idle's begin alone";
    trooper.update(0.1);
    EXPECT_EQ(log.begun, 1u) << "nothing begins again";
}

TEST_F(UnitActionsTest, AMoveBouncesBackFromAnUnseenBlocker)
{
    Unit& trooper = add("Alpha/Trooper", 1, 2, *player);
    // This turn's walk ends on (4, 2), where an enemy stands that the player cannot see (an
    // unarmed one: it holds no zone of control that would stop the walk before).
    Unit& hidden = add("Alpha/Transport", 4, 2, *enemy);
    player->setVisible(tile(4, 2), false);
    auto& move = find<Move>(trooper, "Move");
    EXPECT_TRUE(move.isValid(&tile(4, 2))) << "the player does not see the occupant";
    trooper.enqueueOrder(Order(move, &tile(6, 2)));
    trooper.update(0.1);
    EXPECT_EQ(&trooper.getTile(), &tile(3, 2));
    ASSERT_EQ(trooper.getPath().size(), 5u);
    EXPECT_EQ(trooper.getPath()[3], &tile(4, 2));
    EXPECT_EQ(trooper.getPath()[4], &tile(3, 2));
    EXPECT_TRUE(player->isVisible(tile(4, 2))) << "the blocker is revealed";
    EXPECT_EQ(tile(4, 2).getUnit(), &hidden);
    EXPECT_FALSE(move.isValid(&tile(4, 2))) << "now the player sees it";
}

TEST_F(UnitActionsTest, AMoveOntoAnAlliedTransportBoardsIt)
{
    Unit& trooper = add("Alpha/Trooper", 1, 2, *player);
    Unit& transport = add("Alpha/Transport", 3, 2, *player);
    auto& move = find<Move>(trooper, "Move");
    trooper.enqueueOrder(Order(move, &tile(3, 2)));
    trooper.update(0.1);
    EXPECT_EQ(trooper.getTransport(), &transport);
    EXPECT_EQ(tile(3, 2).getUnit(), &transport);
    EXPECT_EQ(tile(1, 2).getUnit(), nullptr);
}

TEST_F(UnitActionsTest, AJumpTakesOnlyTargetsOfThisTurn)
{
    Unit& flyer = add("Alpha/Flyer", 1, 2, *player);
    auto& jump = find<JumpPack>(flyer, "JumpPack");
    auto& move = find<Move>(flyer, "Move");
    EXPECT_EQ(flyer.getActions().getMove(), &move) << "the jump never stands in for the move";
    EXPECT_TRUE(jump.isFlight());
    EXPECT_TRUE(jump.isValid(&tile(5, 2)));
    flyer.setMovement(2.0);
    EXPECT_FALSE(jump.isValid(&tile(5, 2))) << "two turns away";
    EXPECT_TRUE(move.isValid(&tile(5, 2)));
    EXPECT_FALSE(jump.isValid(&flyer.getTile()));
}

// -- Attack and the weapon actions --

TEST_F(UnitActionsTest, AnAttackFightsTheEnemyAndPays)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    Unit& target = add("Alpha/Trooper", 4, 3, *enemy);
    Unit& friendly = add("Alpha/Trooper", 2, 3, *player);
    auto& attack = find<Attack>(trooper, "Attack");
    EXPECT_TRUE(attack.isValid(&target.getTile()));
    EXPECT_FALSE(attack.isValid(&friendly.getTile()));
    EXPECT_FALSE(attack.isValid(&tile(3, 2)));
    EXPECT_TRUE(attack.hasValidTarget());
    EXPECT_TRUE(attack.isAttack());

    const double before = target.getHitpoints();
    FightLog fights(getWorld());
    trooper.enqueueOrder(Order(attack, &target.getTile()));
    trooper.update(0.1);
    EXPECT_LT(target.getHitpoints(), before);
    EXPECT_DOUBLE_EQ(trooper.getActionPoints(), 0.0);
    EXPECT_DOUBLE_EQ(trooper.getMovement(), 0.0);
    // The target's owner hears of the fight, and the attacked tile stays with the attack while
    // it plays.
    ASSERT_EQ(fights.lines.size(), 1u);
    EXPECT_EQ(fights.lines[0], (target.isDead() ? "killed " : "attacked ") + std::to_string(target.getID()) +
                                   " by " + std::to_string(trooper.getID()));
    EXPECT_EQ(target.getTile().getAffectingAction(), trooper.getCurrentOrder().action);
    trooper.update(61.0);
    EXPECT_EQ(trooper.getCurrentOrder().action, trooper.getActions().getIdle());
    EXPECT_TRUE(trooper.getOrders().empty());
    EXPECT_EQ(target.getTile().getAffectingAction(), nullptr);

    trooper.setActionPoints(1.0);
    EXPECT_GT(attack.getScore(&target.getTile()), 0.0);
    EXPECT_EQ(attack.getScore(&friendly.getTile()), 0.0);
}

TEST_F(UnitActionsTest, AnAttacksTargetValueFollowsDamageAndHealth)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    Unit& target = add("Alpha/Trooper", 4, 3, *enemy);
    auto& attack = find<Attack>(trooper, "Attack");
    // Low enough that half the attacker still takes all of it.
    target.setHitpoints(1.0);
    const double healthy = attack.getTargetScore(trooper.getTile(), target.getTile());
    trooper.setHitpoints(trooper.getHitpointsMax() / 2.0);
    EXPECT_NEAR(attack.getTargetScore(trooper.getTile(), target.getTile()), healthy / 2.0, 1e-12);
    trooper.setHitpoints(trooper.getHitpointsMax());

    // The strategy's view of the target: any enemy but the main one is worth half, and a tile the
    // strategy rules out nothing, to a weapon of the unit as much as to its attack.
    ai::PlayerStrategy& strategy = player->getStrategy();
    strategy.resizeTileData();
    strategy.setMainEnemy(player);
    EXPECT_NEAR(attack.getTargetScore(trooper.getTile(), target.getTile()), healthy / 2.0, 1e-12);
    strategy.setMainEnemy(nullptr);
    auto& grenade = find<UseWeapon>(trooper, "ThrowGrenade/FragGrenade");
    ASSERT_GT(grenade.getScore(&target.getTile()), 0.0);
    strategy.getTileData(target.getTile()).targetable = 0.0;
    EXPECT_EQ(attack.getTargetScore(trooper.getTile(), target.getTile()), 0.0);
    EXPECT_EQ(attack.getScore(&target.getTile()), 0.0);
    EXPECT_EQ(grenade.getScore(&target.getTile()), 0.0);
    strategy.getTileData(target.getTile()).targetable = 1.0;

    map.addTrait(target, "Enslaved");
    EXPECT_NEAR(attack.getTargetScore(trooper.getTile(), target.getTile()), healthy / 10.0, 1e-12);
}

TEST_F(UnitActionsTest, AGrenadeFiresItsWeaponAloneWithinItsRing)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    Unit& target = add("Alpha/Trooper", 5, 3, *enemy);
    auto& grenade = find<UseWeapon>(trooper, "ThrowGrenade/FragGrenade");
    EXPECT_EQ(grenade.getWeapon(), trooper.getWeapon("FragGrenade"));
    // FragGrenade reaches 2 tiles from RangeMin 0: its ring leaves out the unit's own tile.
    const std::vector<Tile*> ring = grenade.getTargetTiles();
    EXPECT_EQ(ring.size(), trooper.getTile().getTilesInRange(2, 0).size());
    for (const Tile* t : ring) {
        EXPECT_GE(t->getDistance(trooper.getTile()), 1u);
        EXPECT_LE(t->getDistance(trooper.getTile()), 2u);
    }
    EXPECT_TRUE(grenade.isValid(&target.getTile()));
    EXPECT_FALSE(grenade.isValidForOverwatch(&target.getTile())) << "it needs an action point";
    EXPECT_GT(grenade.getScore(&target.getTile()), 0.0);

    const double before = target.getHitpoints();
    trooper.enqueueOrder(Order(grenade, &target.getTile()));
    trooper.update(0.1);
    EXPECT_LT(target.getHitpoints(), before);
    EXPECT_EQ(trooper.getWeapon("FragGrenade")->getAction(), nullptr) << "released after firing";
    EXPECT_DOUBLE_EQ(trooper.getActionPoints(), 0.0);
}

TEST_F(UnitActionsTest, CyclingEnablesExactlyTheActiveWeapon)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    auto& cycle = find<CycleWeapon>(trooper, "CycleWeapon");
    Weapon& rifle = *trooper.getWeapon("Rifle");
    Weapon& flamer = *trooper.getWeapon("Flamer");
    EXPECT_EQ(&cycle.getActiveWeapon(), &rifle);
    EXPECT_FALSE(cycle.isAvailable());

    // The unit's panel executes it without a tile.
    trooper.executeOrder(Order(cycle, nullptr));
    EXPECT_EQ(cycle.getActiveWeaponIndex(), 1u);
    EXPECT_FALSE(rifle.isEnabled());
    EXPECT_TRUE(flamer.isEnabled());
    const auto& enabled = trooper.getEnabledWeapons();
    EXPECT_EQ(std::count(enabled.begin(), enabled.end(), &flamer), 1);
    EXPECT_EQ(std::count(enabled.begin(), enabled.end(), &rifle), 0);

    // A clone starts at the same index and then goes its own way.
    const std::unique_ptr<Action> copy = cycle.clone();
    auto& cycled = dynamic_cast<CycleWeapon&>(*copy);
    EXPECT_EQ(cycled.getActiveWeaponIndex(), 1u);
    cycle.cycleWeapon();
    EXPECT_EQ(cycle.getActiveWeaponIndex(), 0u);
    EXPECT_EQ(cycled.getActiveWeaponIndex(), 1u);
    EXPECT_TRUE(rifle.isEnabled());
    EXPECT_FALSE(flamer.isEnabled());

    const std::string properties = cycle.getProperties();
    EXPECT_NE(properties.find("<style color='GUI/Disabled'/>" + flamer.getName()), std::string::npos) << properties;
    EXPECT_FALSE(properties.ends_with("<br/>"));
}

TEST_F(UnitActionsTest, CyclingOnUseFollowsTheActiveWeaponsShots)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    const std::unique_ptr<Action> prototype = make(getWorld(), "<cycleWeaponOnUse weaponSlotNames=\"Rifle Flamer\"/>");
    auto& onUse = dynamic_cast<CycleWeaponOnUse&>(brennix::test::adoptAction(trooper, *prototype));
    Weapon* rifle = trooper.getWeapon("Rifle");
    Weapon* claws = trooper.getWeapon("Claws");
    onUse.onWeaponsUsed({claws});
    EXPECT_EQ(onUse.getActiveWeaponIndex(), 0u);
    onUse.setEnabled(false);
    onUse.onWeaponsUsed({rifle});
    EXPECT_EQ(onUse.getActiveWeaponIndex(), 0u);
    onUse.setEnabled(true);
    onUse.onWeaponsUsed({claws, rifle});
    EXPECT_EQ(onUse.getActiveWeaponIndex(), 1u);
}

TEST_F(UnitActionsTest, AToggleSwitchesItsWeaponOnlyWhileUnlocked)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    const std::unique_ptr<Action> prototype = make(getWorld(), "<toggleWeapon weaponSlotName=\"Flamer\" rankMax=\"1\"/>");
    auto& toggle = dynamic_cast<ToggleWeapon&>(brennix::test::adoptAction(trooper, *prototype));
    Weapon& flamer = *trooper.getWeapon("Flamer");
    EXPECT_EQ(flamer.getAction(), &toggle);
    // Every switch is announced once; a call that changes nothing is not.
    struct Switches : WeaponListener {
        using WeaponListener::onMessage;
        void onMessage(const WeaponUpdatedMessage& message) override { seen.push_back(message.getEntity().isEnabled()); }
        std::vector<bool> seen;
    } switches;
    WeaponManager& weapons = getWorld().getWeaponManager();
    weapons.getListeners().add(switches);
    const bool before = flamer.isEnabled();
    toggle.setEnabled(true);
    EXPECT_TRUE(flamer.isEnabled());
    trooper.setAvailableLevelUps(1);
    toggle.setRank(-1);
    EXPECT_FALSE(toggle.isUnlocked());
    EXPECT_FALSE(flamer.isEnabled()) << "enabled but locked";
    toggle.setEnabled(false);
    toggle.setRank(0);
    EXPECT_FALSE(flamer.isEnabled());
    weapons.getListeners().remove(switches);
    std::vector<bool> expected = {false};
    if (!before) {
        expected.insert(expected.begin(), true);
    }
    EXPECT_EQ(switches.seen, expected);
}


// -- Small unit actions --

TEST_F(UnitActionsTest, ADeadUnitDisappearsAndIsRemoved)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    const std::uint32_t id = trooper.getID();
    auto& cycle = find<CycleWeapon>(trooper, "CycleWeapon");
    trooper.setOrder(Order(cycle, nullptr));
    trooper.setHitpoints(0.0);
    cycle.end();
    ASSERT_EQ(trooper.getCurrentOrder().action, trooper.getActions().getDisappear());
    trooper.getCurrentOrder().action->end();
    ASSERT_NE(trooper.getCurrentOrder().action, nullptr);
    EXPECT_EQ(trooper.getCurrentOrder().action->getData().baseName, "Remove");
    EXPECT_TRUE(getWorld().getUnitManager().isQueuedForRemoval(trooper));
    getWorld().getUnitManager().update(0.0);
    EXPECT_EQ(getWorld().getUnitManager().find(id), nullptr);
}

TEST_F(UnitActionsTest, ADeadUnitsDeathActionTakesOverItsDisappearance)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    const std::unique_ptr<Action> prototype = make(getWorld(), "<activate beginOnDisappear=\"1\"/>");
    Action& lastStand = brennix::test::adoptAction(trooper, *prototype);
    trooper.setHitpoints(0.0);
    trooper.setOrder(Order(*trooper.getActions().getDisappear(), nullptr));
    EXPECT_EQ(trooper.getCurrentOrder().action, &lastStand);
}

TEST_F(UnitActionsTest, CapturingKeepsAnArtefactCapturable)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    Player& neutral = map.addPlayer("Neutral");
    neutral.setNeutral(true);
    Unit& artefact = add("Neutral/Artefact", 4, 3, neutral);
    Unit& stray = add("Alpha/Transport", 3, 2, neutral);
    map.addTrait(stray, "Capturable");
    auto& capture = find<Capture>(trooper, "Capture");
    for (Unit* target : {&artefact, &stray}) {
        if (!target->isCapturable()) {
            target->setCapturable(true);
        }
        ASSERT_TRUE(capture.isValid(&target->getTile())) << target->getType().getName();
        trooper.setActionPoints(1.0);
        trooper.enqueueOrder(Order(capture, &target->getTile()));
        trooper.update(0.1);
        EXPECT_EQ(target->findPlayer(), player);
        trooper.update(61.0);
    }
    EXPECT_TRUE(artefact.isCapturable()) << "an artefact can be taken again";
    EXPECT_FALSE(stray.isCapturable());
    EXPECT_GE(getWorld().getNotificationManager().getAll().size(), 2u);
}

TEST_F(UnitActionsTest, MarkingATileTwiceLeavesItUnmarked)
{
    // The faction's map tool, as the player's copy of it.
    const Action* prototype = player->getFaction().getActions().getMarkTile();
    ASSERT_NE(prototype, nullptr);
    const std::unique_ptr<Action> copy = prototype->clone();
    copy->setActor(player);
    Action* mark = copy.get();
    EXPECT_FALSE(mark->isValid(&tile(0, 0)));
    mark->execute(&tile(2, 2));
    EXPECT_TRUE(player->isTileMarked(tile(2, 2)));
    mark->execute(&tile(2, 2));
    EXPECT_FALSE(player->isTileMarked(tile(2, 2)));
}

TEST_F(UnitActionsTest, DisbandingIsConfirmedAndNeverForAnArtefact)
{
    Unit& trooper = add("Alpha/Trooper", 3, 3, *player);
    Unit& artefact = add("Neutral/Artefact", 4, 3, *player);
    Action& disband = *trooper.getActions().find("Disband");
    EXPECT_TRUE(disband.requiresConfirmation());
    EXPECT_FALSE(disband.isAvailable());
    EXPECT_TRUE(disband.isUsable());
    EXPECT_FALSE(artefact.getActions().find("Disband")->isUsable());
    trooper.setOrder(Order(disband, nullptr));
    disband.end();
    EXPECT_EQ(trooper.getCurrentOrder().action, trooper.getActions().getDisappear());
}

TEST_F(UnitActionsTest, LevellingUpIsFreeAndUsableExactlyWhileALevelUpIsLeft)
{
    EXPECT_EQ(typeid(*make(getWorld(), "<levelUp/>")), typeid(GenericAction<LevelUp>));
    Unit& saint = add("VowsOfValsennet/SaintMiravelle", 3, 3, *player);
    auto& levelUp = find<LevelUp>(saint, "LevelUp");
    EXPECT_EQ(levelUp.getName(), "Level up");
    EXPECT_DOUBLE_EQ(levelUp.getConsumedActionPoints(), 0.0);
    EXPECT_DOUBLE_EQ(levelUp.getConsumedMovement(), 0.0);
    saint.setActionPoints(0.0);
    saint.setMovement(0.0);
    EXPECT_TRUE(levelUp.canBegin(nullptr)) << "an exhausted unit still chooses its ranks";

    // A new unit has one level-up to spend; raising a rank spends it, a level gained brings more.
    const std::unique_ptr<Action> prototype = make(getWorld(), "<activate rankMax=\"3\"/>");
    Action& ability = brennix::test::adoptAction(saint, *prototype);
    EXPECT_EQ(saint.getAvailableLevelUps(), 1u);
    EXPECT_TRUE(levelUp.isUsable());
    ability.setRank(ability.getRank() + 1);
    EXPECT_EQ(saint.getAvailableLevelUps(), 0u);
    EXPECT_FALSE(levelUp.isUsable());
    saint.setExperience(Unit::getExperienceForLevel(2), nullptr);
    EXPECT_EQ(saint.getAvailableLevelUps(), 2u);
    EXPECT_TRUE(levelUp.isUsable());
}

// -- Unit abilities --

TEST_F(UnitActionsTest, AnAuraIsRenewedAroundItsUnit)
{
    Unit& leader = add("Alpha/Trooper", 3, 3, *player);
    Unit& near = add("Alpha/Transport", 4, 3, *player);
    auto& aura = find<GenericUnitAbility>(leader, "AuraOfDiscipline");
    EXPECT_FALSE(aura.isAvailable()) << "an ability never keeps an ordinary unit waiting for orders";
    aura.reapplyModifiers();
    Trait* own = leader.getTraits().get("Disciplined");
    Trait* given = near.getTraits().get("Disciplined");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->getSourceAction(), &aura);
    EXPECT_EQ(own, given) << "one renewal pass makes the trait once";

    // The ally leaves the area; the next renewal takes the aura off it and renews it for the unit.
    near.getTile().setUnit(nullptr);
    near.setTile(&tile(6, 3));
    tile(6, 3).setUnit(&near);
    aura.removeModifiers();
    near.getTraits().removeBySourceAction(aura);
    aura.applyModifiers();
    EXPECT_EQ(near.getTraits().get("Disciplined"), nullptr);
    EXPECT_NE(leader.getTraits().get("Disciplined"), nullptr);
    aura.setEnabled(false);
    EXPECT_EQ(leader.getTraits().get("Disciplined"), nullptr) << "switching it off takes the aura off";
}

TEST_F(UnitActionsTest, AnActiveAbilityActsAtItsBeginAndEndAndTellsTheTarget)
{
    Unit& trooper = add("Alpha/Trooper", 2, 3, *player);
    Unit& target = add("Alpha/Trooper", 4, 3, *enemy);
    auto& shockwave = find<GenericUnitAbility>(trooper, "Shockwave");
    EXPECT_TRUE(shockwave.isValid(&target.getTile()));
    EXPECT_FALSE(shockwave.isValid(&tile(6, 3))) << "out of range";
    const std::size_t notifications = getWorld().getNotificationManager().getAll().size();
    const double before = target.getHitpoints();
    trooper.enqueueOrder(Order(shockwave, &target.getTile()));
    trooper.update(0.1);
    ASSERT_EQ(trooper.getCurrentOrder().action, &shockwave);
    EXPECT_LT(target.getHitpoints(), before);
    EXPECT_DOUBLE_EQ(trooper.getActionPoints(), 0.0);
    EXPECT_GT(getWorld().getNotificationManager().getAll().size(), notifications);
    trooper.update(61.0);
    EXPECT_NE(target.getTraits().get("Shaken"), nullptr);
    EXPECT_EQ(trooper.getCurrentOrder().action, trooper.getActions().getIdle());
}

TEST_F(UnitActionsTest, EachAreaOfAnAbilityActsOnItsOwnKind)
{
    City& city = *getWorld().getCityManager().add(std::make_unique<City>(*player, tile(3, 2)));
    city.found();
    city.acquireTile(tile(3, 3));
    Unit& avatar = add("Oravi/AvatarOfSarnek", 3, 3, *player);
    ASSERT_EQ(tile(3, 3).getCity(), &city);
    Unit& ally = add("Alpha/Trooper", 4, 3, *player);
    ally.setMorale(1.0, nullptr);
    Action& shockwave = find<GenericUnitAbility>(ally, "Shockwave");
    shockwave.setCooldownRemaining(3.0);
    const std::uint32_t population = city.getResources().getPopulation();
    const double influence = player->getResources().getInfluence();
    const double avatarMorale = avatar.getMorale();
    const double allyMorale = ally.getMorale();

    avatar.enqueueOrder(Order(find<GenericUnitAbility>(avatar, "BeaconOfFaith"), &avatar.getTile()));
    avatar.update(0.1);
    // The city and the player of the centre tile, every tile within one step, and the units,
    // their actions and their weapons around the avatar but not the avatar itself.
    EXPECT_EQ(city.getResources().getPopulation(), population + 1);
    EXPECT_DOUBLE_EQ(player->getResources().getInfluence(), influence + 5.0);
    for (const Tile* around : {&tile(3, 3), &tile(4, 3), &tile(2, 3)}) {
        EXPECT_NE(around->getTraits().get("Prosperity"), nullptr);
    }
    EXPECT_EQ(tile(5, 3).getTraits().get("Prosperity"), nullptr);
    EXPECT_DOUBLE_EQ(ally.getMorale(), std::min(allyMorale + 2.0, ally.getMoraleMax()));
    EXPECT_DOUBLE_EQ(avatar.getMorale(), avatarMorale);
    EXPECT_DOUBLE_EQ(shockwave.getCooldownRemaining(), 2.0);
    for (const auto& weapon : ally.getWeapons()) {
        EXPECT_NE(weapon->getTraits().get("RapidFire"), nullptr);
    }
    for (const auto& weapon : avatar.getWeapons()) {
        EXPECT_EQ(weapon->getTraits().get("RapidFire"), nullptr);
    }
}

// A walk to an enemy and the attack from there: each order begins once. Between them, and after
// the attack, the unit comes to rest, which is announced as a begun order too: a report of what
// began reads the current order, not the front of the queue, which still holds the next order
// while the unit rests.
TEST_F(UnitActionsTest, AWalkThenAnAttackBeginEachOnce)
{
    Unit& band = add("Zubs/Warband", 1, 2, *player);
    Unit& target = add("Alpha/Trooper", 3, 2, *enemy);
    struct Begins : UnitListener {
        explicit Begins(World& world) { world.getUnitManager().getListeners().add(*this); }
        void onMessage(const UnitOrderBegunMessage& message) override
        {
            const Unit& unit = message.getEntity();
            names.push_back(unit.getCurrentOrder().action->getData().getName() + "/" +
                            (unit.getOrders().empty() ? std::string("-") : unit.getOrders().front().action->getData().getName()));
        }
        std::vector<std::string> names;
    } begins(getWorld());
    PathParameters plan(&band.getTile(), &target.getTile(), &band);
    plan.stopAtZoneOfControl = true;
    plan.maxTurns = -1;
    Tile* from = getWorld().getPathfinder().findPath(plan).getLastTile();
    ASSERT_NE(from, nullptr);
    band.enqueueOrder(Order(*band.getActions().getMove(), from));
    band.enqueueOrder(Order(*band.getActions().getAttack(), &target.getTile()));
    for (int step = 0; step < 4; ++step) {
        band.update(step == 0 ? 0.1 : 61.0);
    }
    EXPECT_LT(target.getHitpoints(), target.getHitpointsMax());
    EXPECT_EQ(begins.names, (std::vector<std::string>{"Move/Move", "Idle/Attack", "Attack/Attack", "Idle/-"}));
}
