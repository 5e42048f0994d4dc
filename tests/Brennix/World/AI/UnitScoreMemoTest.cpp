#include "Brennix/World/AI/UnitScoreMemo.h"
#include "Brennix/World/AI/OrderAgent.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// Who stands where in one situation; the units of both players that can move are scored.
struct Placed {
    int column;
    int row;
    bool enemy;
    const char* type;
    // Anyone's to take.
    bool capturable = false;
    // Hitpoints as a share of the most.
    double health = 1.0;
};

struct Situation {
    const char* name;
    std::vector<Placed> units;
    std::vector<std::pair<int, int>> forests;
    std::vector<std::pair<int, int>> wireWeed;
    // Tiles the computer player has not seen, which draw its units out to look.
    std::vector<std::pair<int, int>> unexplored;
};

// The scores of every move of every unit to every tile, asked in the order given.
std::vector<double> scoreAll(const std::vector<std::pair<const action::Action*, const Tile*>>& moves)
{
    std::vector<double> scores;
    scores.reserve(moves.size());
    for (const auto& [move, tile] : moves) {
        scores.push_back(move->getScore(tile));
    }
    return scores;
}

// For each unit's run of moves, the first tile of the best score: the order agent's choice
// between the unit's moves, ties going to the tile offered first.
std::vector<std::size_t> choices(const std::vector<double>& scores, std::size_t perUnit)
{
    std::vector<std::size_t> chosen;
    for (std::size_t first = 0; first < scores.size(); first += perUnit) {
        std::size_t best = first;
        for (std::size_t index = first; index < first + perUnit; ++index) {
            best = scores[index] > scores[best] ? index : best;
        }
        chosen.push_back(best - first);
    }
    return chosen;
}

} // namespace

// The memo finds once per tile whether anyone the player may attack or capture stands within a
// unit's reach of it, and a move's score passes over the look around a tile where nobody does,
// and over the targets whose best rating cannot beat the best found. Whatever the situation, each
// score with the memo is the score without it, bit for bit, and so is each unit's choice: with
// the nearest enemy just inside and just outside a unit's reach, with only the player's own units
// around, a unit to capture beside a tile, units on the map's edge, enemies alike at the same
// distance (ties), targets of unlike worth within reach of the same tiles, far unseen land worth
// more than anything near, and forests and wire weed in the way. The units of the two players are
// asked in turn, so the memo's answers for one player never stand for the other's, and two
// workers sharing a pass ask from both ends.
TEST(UnitScoreMemoTest, MovesPassingOverEmptySurroundingsScoreAndChooseAsTheFullLook)
{
    const DataDirectory data;
    const std::vector<Situation> situations{
        {"the nearest enemy at and beyond the reach",
         {{3, 4, false, "Alpha/Trooper"}, {7, 4, true, "Alpha/Trooper"}, {11, 7, true, "Beta/Swarmling"}},
         {},
         {},
         {}},
        {"only the player's own units around",
         {{3, 3, false, "Alpha/Trooper"}, {4, 3, false, "Alpha/Trooper"}, {3, 4, false, "Beta/Swarmling"},
          {12, 8, true, "Alpha/Trooper"}},
         {},
         {},
         {}},
        {"a unit to capture beside the tiles",
         {{4, 4, false, "Alpha/Trooper"}, {6, 5, true, "Alpha/Trooper", true}, {9, 2, true, "Alpha/Bastion"}},
         {},
         {},
         {}},
        {"units on the map's edge",
         {{1, 1, false, "Alpha/Trooper"}, {0, 0, true, "Alpha/Trooper"}, {13, 9, true, "Beta/Swarmling"},
          {0, 9, false, "Alpha/Trooper", false, 0.5}},
         {},
         {},
         {}},
        {"enemies alike at the same distance",
         {{6, 5, false, "Alpha/Trooper"}, {6, 2, true, "Alpha/Trooper"}, {6, 8, true, "Alpha/Trooper"},
          {3, 5, true, "Alpha/Trooper"}, {9, 5, true, "Alpha/Trooper"}},
         {},
         {},
         {}},
        {"targets of unlike worth within reach of the same tiles",
         {{5, 5, false, "Alpha/Trooper"}, {7, 5, true, "Alpha/Trooper"}, {8, 4, true, "Alpha/Trooper", false, 0.3},
          {7, 6, true, "Beta/Swarmling", false, 0.6}, {9, 6, true, "Alpha/Bastion", false, 0.1}},
         {},
         {},
         {}},
        {"far unseen land worth more than anything near",
         {{2, 2, false, "Alpha/Trooper"}, {3, 2, true, "Alpha/Trooper", false, 0.3}},
         {},
         {},
         {{12, 7}, {12, 8}, {13, 7}, {13, 8}, {11, 8}, {12, 9}}},
        {"forests and wire weed in the way",
         {{4, 4, false, "Alpha/Trooper", false, 0.6}, {8, 4, true, "Alpha/Trooper"}, {6, 7, true, "Beta/Swarmling"}},
         {{5, 4}, {6, 4}, {6, 5}},
         {{7, 4}, {7, 5}, {5, 6}},
         {}},
    };
    std::size_t passedOver = 0;
    for (const Situation& situation : situations) {
        SCOPED_TRACE(situation.name);
        const std::unique_ptr<TestWorld> world = TestMap::makeWorld(data);
        TestMap map(world->get(), 14, 10);
        Player& computer = map.addPlayer("Alpha", true);
        computer.setDifficulty(1);
        Player& enemy = map.addPlayer("Alpha", true);
        enemy.setTeam(2);
        for (const auto& [column, row] : situation.forests) {
            map.addFeature(column, row, "Forest");
        }
        for (const auto& [column, row] : situation.wireWeed) {
            map.addFeature(column, row, "WireWeed");
        }
        map.finish();
        for (const auto& [column, row] : situation.unexplored) {
            computer.setExplored(map.tile(column, row), false);
        }
        std::vector<Unit*> movers;
        for (const Placed& placed : situation.units) {
            Player& owner = placed.enemy ? enemy : computer;
            Unit& unit = map.addUnit(placed.column, placed.row, owner, placed.type);
            unit.setTypeAndPlayer(world->get().getUnitTypeManager().get(placed.type), owner);
            unit.setActionPoints(1.0);
            unit.setMovement(unit.getMovementMax());
            unit.setHitpoints(placed.health * unit.getHitpointsMax());
            unit.setCapturable(placed.capturable);
            if (unit.getActions().getMove() != nullptr && !placed.capturable) {
                movers.push_back(&unit);
            }
        }
        for (Player* player : {&computer, &enemy}) {
            player->getStrategy().resizeTileData();
            player->getStrategy().update();
        }
        // A computer player's unit, then the enemy's, and back: every unit's moves to every tile.
        std::vector<std::pair<const action::Action*, const Tile*>> moves;
        std::size_t perUnit = 0;
        for (int round = 0; round < 2; ++round) {
            for (const Unit* mover : movers) {
                std::size_t tiles = 0;
                world->get().getTileManager().forEach([&](const Tile& tile) {
                    moves.emplace_back(mover->getActions().getMove(), &tile);
                    ++tiles;
                });
                perUnit = tiles;
            }
        }
        ASSERT_GT(perUnit, 0u);
        const std::vector<double> full = scoreAll(moves);
        std::vector<double> kept;
        {
            const ai::UnitScoreMemo::Scope scope;
            kept = scoreAll(moves);
        }
        ASSERT_EQ(kept.size(), full.size());
        for (std::size_t index = 0; index < full.size(); ++index) {
            EXPECT_EQ(kept[index], full[index]) << "move " << index % perUnit << " of unit " << index / perUnit << " to "
                                                << moves[index].second->getCoordinatesText();
        }
        EXPECT_EQ(choices(kept, perUnit), choices(full, perUnit));

        ai::UnitScoreMemo::Shared shared;
        std::vector<std::vector<double>> scored(2, std::vector<double>(moves.size()));
        std::vector<std::thread> workers;
        for (std::size_t worker = 0; worker < scored.size(); ++worker) {
            workers.emplace_back([&, worker] {
                const ai::UnitScoreMemo::Scope scope(&shared);
                for (std::size_t step = 0; step < moves.size(); ++step) {
                    const std::size_t index = worker == 0 ? step : moves.size() - 1 - step;
                    scored[worker][index] = moves[index].first->getScore(moves[index].second);
                }
            });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
        EXPECT_EQ(scored[0], full);
        EXPECT_EQ(scored[1], full);

        // A unit on its way to one of its offered tiles, the best or a middling one: with the
        // memo, a move scores 0 only where its score without it is below the least the unit's
        // own destination scores with the agent's factor, and the unit's best stays the same.
        for (Unit* mover : movers) {
            if (&mover->getPlayer() != &computer) {
                continue;
            }
            action::Action& move = *mover->getActions().getMove();
            ai::OrderAgent agent(world->get().getAI());
            move.addOrders(agent);
            const std::vector<ai::OrderAgent::Candidate> offered = agent.getCandidates();
            if (offered.size() < 2) {
                continue;
            }
            std::vector<std::size_t> ranked(offered.size());
            std::iota(ranked.begin(), ranked.end(), std::size_t{0});
            std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t left, std::size_t right) {
                return move.getScore(offered[left].target) > move.getScore(offered[right].target);
            });
            for (const std::size_t destination : {ranked.front(), ranked[ranked.size() / 2]}) {
                Tile* claimed = const_cast<Tile*>(offered[destination].target);
                mover->cancelAllOrders();
                mover->enqueueOrder(Order(move, claimed));
                computer.getStrategy().update();
                agent.reset();
                move.addOrders(agent);
                std::vector<std::pair<const action::Action*, const Tile*>> own;
                for (const ai::OrderAgent::Candidate& candidate : agent.getCandidates()) {
                    own.emplace_back(candidate.action, candidate.target);
                }
                const std::vector<double> unpruned = scoreAll(own);
                std::vector<double> pruned;
                {
                    const ai::UnitScoreMemo::Scope scope;
                    pruned = scoreAll(own);
                }
                const double least = ai::OrderAgent::leastTieFactor * move.getScore(claimed);
                for (std::size_t index = 0; index < own.size(); ++index) {
                    if (pruned[index] != unpruned[index]) {
                        EXPECT_EQ(pruned[index], 0.0) << own[index].second->getCoordinatesText();
                        EXPECT_LT(unpruned[index], least) << own[index].second->getCoordinatesText();
                        ++passedOver;
                    }
                }
                EXPECT_EQ(choices(pruned, own.size()), choices(unpruned, own.size()));
            }
            mover->cancelAllOrders();
        }
    }
    // The situations hold units on their way whose other moves are passed over.
    EXPECT_GT(passedOver, 0u);
}

// The looks the memo answers: whether anyone the player may attack or capture stands within a
// range of a tile, read from the tile's own range lists.
TEST(UnitScoreMemoTest, TellsWhetherAnyoneToAttackOrCaptureStandsWithinARange)
{
    const DataDirectory data;
    const std::unique_ptr<TestWorld> world = TestMap::makeWorld(data);
    TestMap map(world->get(), 14, 10);
    Player& computer = map.addPlayer("Alpha", true);
    Player& enemy = map.addPlayer("Alpha", true);
    enemy.setTeam(2);
    map.finish();
    map.addUnit(4, 4, computer, "Alpha/Trooper");
    Unit& foe = map.addUnit(8, 4, enemy, "Alpha/Trooper");
    Unit& prey = map.addUnit(4, 8, enemy, "Alpha/Trooper");
    prey.setCapturable(true);
    const TileManager& tiles = world->get().getTileManager();
    const ai::UnitScoreMemo::Scope scope;
    ai::UnitScoreMemo& memo = *ai::UnitScoreMemo::find();
    // Each player in turn, so that one's answers never stand for the other's: the enemy's own
    // units are nothing it may attack or capture, the computer player's are. The second round
    // asks the other way round what the first left known.
    for (int round = 0; round < 2; ++round) {
        for (const Player* player : {&computer, &enemy}) {
            tiles.forEach([&](const Tile& tile) {
                // Near to far or far to near: a look goes as far as asked and on from there later.
                for (std::uint32_t step = 0; step <= TileManager::neighborIDReach + 1; ++step) {
                    const bool nearFirst = (round == 0) == (player == &computer);
                    const std::uint32_t range = nearFirst ? step : TileManager::neighborIDReach + 1 - step;
                    // Beyond the reach of the map's ids the memo cannot tell, and says so.
                    bool attackable = range > TileManager::neighborIDReach;
                    bool capturable = attackable;
                    for (const Tile* near : tile.getNeighborsInRangeCached(std::min(range, TileManager::neighborIDReach))) {
                        attackable = attackable || near->getAttackableUnit(*player, false) != nullptr;
                        capturable = capturable || near->getCapturableUnit(*player, false) != nullptr;
                    }
                    EXPECT_EQ(memo.hasAttackableInRange(tiles, tile, range, *player), attackable)
                        << tile.getCoordinatesText() << " range " << range;
                    EXPECT_EQ(memo.hasCapturableInRange(tiles, tile, range, *player), capturable)
                        << tile.getCoordinatesText() << " range " << range;
                }
            });
        }
    }
    // Two steps from the foe, and three.
    EXPECT_TRUE(memo.hasAttackableInRange(tiles, map.tile(6, 4), 2, computer));
    EXPECT_FALSE(memo.hasAttackableInRange(tiles, map.tile(5, 4), 2, computer));
    EXPECT_TRUE(memo.hasAttackableInRange(tiles, map.tile(5, 4), 3, computer));
    EXPECT_EQ(foe.getTile().getDistance(map.tile(5, 4)), 3u);
}
