#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/Objective/Story/DeployFortress.h"
#include "Brennix/World/Quest/Objective/Map/KillCamp.h"
#include "Brennix/World/Quest/Objective/Story/SurviveInvasion.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Vector.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <vector>

// The per-turn work of the objectives that keep things on the map, on a medium map (64 x 48):
// a camp with its defenders, a wave of an invasion, and a fortress check over every unit of the
// world, each beside a bare walk over the same units (the least any such check must do). And a
// turn of eight players' quests of five objectives each, with 1,000 units announcing a change,
// beside the same announcements heard by no quest.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;
using ferun::bench::withLocale;

class QuestMapFixture {
public:
    QuestMapFixture() : application(withLocale()), world(application)
    {
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        auto& sizes = world.getWorldParameters().getSizes();
        sizes.setActiveByID(1);
        const auto width = static_cast<int>(world.getTileManager().getWidth());
        const auto height = static_cast<int>(world.getTileManager().getHeight());
        const FeatureType& grassland = world.getFeatureTypeManager().get("Grassland");
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                Tile& tile = *world.getTileManager().add(std::make_unique<Tile>(world));
                tile.setPosition(ferun::core::Vector(static_cast<float>(column), static_cast<float>(row)));
                tile.setLevel(2);
                world.getFeatureManager().add(std::make_unique<Feature>(tile, grassland, nullptr));
            }
        }
        world.getTileManager().updateTiles();
        world.initializePathfinders();
        world.setLive(true);
        player = world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get("Alpha")));
        neutral = world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get("Neutral")));
        neutral->setNeutral(true);
        world.getCityManager().add(std::make_unique<City>(*player, tile(width / 2, height / 2)))->found();
    }

    Tile& tile(int column, int row)
    {
        return *world.getTileManager().getTile(ferun::core::Vector(static_cast<float>(column), static_cast<float>(row)));
    }

    // A running quest of one stage holding the objective.
    quest::Quest& start(const std::string& objective) { return start(objective, *player); }
    quest::Quest& start(const std::string& objective, Player& owner)
    {
        std::istringstream stream("<quest name=\"Bench\"><stages><stage><objectives>" + objective +
                                  "</objectives></stage></stages></quest>");
        boost::property_tree::ptree tree;
        boost::property_tree::read_xml(stream, tree);
        templates.push_back(std::make_unique<quest::Quest>(world));
        templates.back()->deserialize(*tree.begin());
        return owner.getQuests().startQuest(*templates.back());
    }

    static quest::objective::Objective& first(quest::Quest& quest) { return *quest.getStages()[0]->getObjectives()[0]; }

    std::size_t walkUnits() const
    {
        std::size_t living = 0;
        for (const Unit* unit : world.getUnitManager().getEntities()) {
            living += unit != nullptr && !unit->isDead() ? 1 : 0;
        }
        return living;
    }

    HeadlessApplication application;
    World world;
    Player* player = nullptr;
    Player* neutral = nullptr;
    std::vector<std::unique_ptr<quest::Quest>> templates;
};

void QuestCampTurn(benchmark::State& state)
{
    QuestMapFixture fixture;
    ferun::core::Random::seed(1);
    quest::Quest& quest = fixture.start(R"(<killCamp turns="1000000"><boss type="Alpha/Trooper"/>
        <defenders><unit type="Alpha/Trooper" count="6"/><unit type="Neutral/Beast" count="4"/></defenders></killCamp>)");
    auto& camp = dynamic_cast<quest::objective::KillCamp&>(QuestMapFixture::first(quest));
    for (auto _ : state) {
        quest.processTurn();
        benchmark::DoNotOptimize(camp.isDefended());
    }
    state.counters["campUnits"] = static_cast<double>(camp.getUnitIDs().size());
}
BENCHMARK(QuestCampTurn);

void QuestInvasionWave(benchmark::State& state)
{
    QuestMapFixture fixture;
    ferun::core::Random::seed(1);
    quest::Quest& quest = fixture.start(R"(<surviveInvasion waves="1000000" relativeStrength="0" strength="1000000">
        <attackers><unit type="Neutral/Beast" count="3"/><unit type="Alpha/Trooper"/></attackers></surviveInvasion>)");
    auto& invasion = dynamic_cast<quest::objective::SurviveInvasion&>(QuestMapFixture::first(quest));
    std::size_t invaders = 0;
    for (auto _ : state) {
        invasion.spawn();
        state.PauseTiming();
        invaders = invasion.getAttackerUnits().size();
        for (const std::uint32_t id : std::vector<std::uint32_t>(invasion.getAttackerUnits())) {
            fixture.world.getUnitManager().remove(*fixture.world.getUnitManager().find(id));
        }
        fixture.world.getUnitManager().update(0.0);
        state.ResumeTiming();
    }
    state.counters["invadersPerWave"] = static_cast<double>(invaders);
}
BENCHMARK(QuestInvasionWave)->Unit(benchmark::kMillisecond);

// A deploy check that never succeeds (no resource anywhere) tests every trooper of the player
// for enemies around it and resources beside it; beside it the bare walk over the units.
void QuestDeployCheck(benchmark::State& state)
{
    QuestMapFixture fixture;
    const UnitType& trooper = fixture.world.getUnitTypeManager().get("Alpha/Trooper");
    const auto width = static_cast<int>(fixture.world.getTileManager().getWidth());
    const auto height = static_cast<int>(fixture.world.getTileManager().getHeight());
    for (int row = 1; row < height - 1; row += 2) {
        for (int column = 1; column < width - 1; column += 2) {
            Player& owner = (row / 2 + column / 2) % 2 == 0 ? *fixture.player : *fixture.neutral;
            fixture.world.getUnitManager().add(std::make_unique<Unit>(trooper, owner, fixture.tile(column, row), nullptr));
        }
    }
    quest::Quest& quest = fixture.start(R"(<deployFortress unitType="Alpha/Trooper"/>)");
    auto& deploy = dynamic_cast<quest::objective::DeployFortress&>(QuestMapFixture::first(quest));
    const bool bare = state.range(0) != 0;
    for (auto _ : state) {
        if (bare) {
            benchmark::DoNotOptimize(fixture.walkUnits());
        } else {
            deploy.checkDeployment();
        }
    }
    state.counters["units"] = static_cast<double>(fixture.walkUnits());
    state.SetLabel(bare ? "bare walk over the units" : "deploy check");
}
BENCHMARK(QuestDeployCheck)->Arg(0)->Arg(1);

// Every player's quests take their turn, then 1,000 units announce a change: each of the eight
// players' five objectives hears every announcement. Beside it, the same announcements with the
// quests detached, what the unit manager's listeners cost without them.
void QuestsTurnAndUnitUpdates(benchmark::State& state)
{
    QuestMapFixture fixture;
    World& world = fixture.world;
    std::vector<Player*> players{fixture.player};
    while (players.size() < 8) {
        players.push_back(
            world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get("Alpha"))));
    }
    const UnitType& trooper = world.getUnitTypeManager().get("Alpha/Trooper");
    const auto width = static_cast<int>(world.getTileManager().getWidth());
    std::vector<Unit*> units;
    for (int index = 0; units.size() < 1000; ++index) {
        Tile& tile = fixture.tile(index % width, index / width);
        if (tile.getUnit() == nullptr) {
            units.push_back(world.getUnitManager().add(
                std::make_unique<Unit>(trooper, *players[units.size() % players.size()], tile, nullptr)));
        }
    }
    // Five objectives that hear every unit's change and none of which these units complete.
    for (Player* player : players) {
        fixture.start(R"(<reachLevel unitType="Alpha/Headquarters" level="99"/><reachLevel unitType="Alpha/Trooper" level="99"/>
            <killUnit unitType="Alpha/Flyer" count="1000"/><killUnit unitType="Alpha/Bastion" count="1000"/>
            <killUnit native="1" count="1000"/>)",
                      *player);
    }
    const auto announce = [&] {
        for (Unit* unit : units) {
            world.getUnitManager().getListeners().send(UnitUpdatedMessage(*unit, world));
        }
    };
    const auto turn = [&] {
        for (Player* player : players) {
            player->getQuests().processTurn();
        }
        announce();
    };
    for (auto _ : state) {
        turn();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration subject{};
    Clock::duration reference{};
    for (int round = 0; round < 20; ++round) {
        auto start = Clock::now();
        turn();
        subject += Clock::now() - start;
        for (Player* player : players) {
            player->getQuests().removeFromListeners();
        }
        start = Clock::now();
        announce();
        reference += Clock::now() - start;
        for (Player* player : players) {
            player->getQuests().addToListeners();
        }
    }
    std::size_t objectives = 0;
    for (Player* player : players) {
        for (const quest::Quest* quest : player->getQuests().getActiveQuests()) {
            objectives += quest->getStages()[0]->getObjectives().size();
        }
    }
    state.counters["objectives"] = static_cast<double>(objectives);
    state.counters["ms_unheard_reference"] = 1e3 * std::chrono::duration<double>(reference).count() / 20;
    state.counters["ratio_to_unheard"] =
        std::chrono::duration<double>(subject).count() / std::chrono::duration<double>(reference).count();
}
BENCHMARK(QuestsTurnAndUnitUpdates)->Unit(benchmark::kMicrosecond);

} // namespace
