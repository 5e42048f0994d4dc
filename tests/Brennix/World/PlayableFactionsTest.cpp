#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Support/WholeGame.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace brennix::world;
using brennix::test::TestWorld;

namespace {

// What one computer player did in a game.
struct Deeds {
    std::string faction;
    std::size_t cities = 0;
    std::size_t mostCities = 0;
    // Units added to it, a founded city's headquarters among them, and of those the ones its
    // cities trained.
    std::uint32_t unitsTrained = 0;
    std::uint32_t unitsProduced = 0;
    std::size_t upgrades = 0;
    // Orders its construction groups were given, by id.
    std::set<std::uint32_t> constructionOrders;
    double damageDealt = 0.0;
    // Of that, dealt to units of the other computer players' factions.
    double damageToRivals = 0.0;
    // The turn by which it had trained its first unit, and the turn after which it had neither a
    // city nor a unit (0: never).
    std::uint32_t firstTrainedTurn = 0;
    std::uint32_t outTurn = 0;
};

struct Game {
    std::vector<Deeds> players;
    std::uint32_t turnsPlayed = 0;
    bool froze = false;
    // The turn in which a computer player first saw another's unit (a city's headquarters among
    // them; 0: never), the turn in which one first hurt another's unit, and who won in which turn.
    std::uint32_t contactTurn = 0;
    std::uint32_t fightTurn = 0;
    std::string winner;
    std::uint32_t winTurn = 0;
};

std::uint32_t sum(const std::map<std::string, std::uint32_t>& counts)
{
    std::uint32_t total = 0;
    for (const auto& [name, count] : counts) {
        total += count;
    }
    return total;
}

// The units of the counts that a city trains: a founded city's headquarters is no training.
std::uint32_t sumTrainable(const World& world, const std::map<std::string, std::uint32_t>& counts)
{
    std::uint32_t total = 0;
    for (const auto& [name, count] : counts) {
        total += world.getUnitTypeManager().get(name).hasTrait("Headquarters") ? 0 : count;
    }
    return total;
}

std::uint32_t fromEnvironment(const char* name, std::uint32_t fallback)
{
    const char* value = std::getenv(name);
    return value == nullptr ? fallback : static_cast<std::uint32_t>(std::stoul(value));
}

// A new game from the world's own new-game code: computer players of the factions and the
// neutral player the generator adds, on the map size given, played turn by turn with frames of
// a second until the turns are done or a turn takes more frames than any game needs.
Game play(const std::vector<std::string>& factions, std::uint32_t seed, std::size_t size, std::uint32_t turns,
          const TestWorld::Options& options = {})
{
    Order::setLastID(0);
    TestWorld game(options);
    World& world = game.get();
    parameter::WorldParameters& parameters = world.getWorldParameters();
    brennix::test::WholeGame::chooseTheGamesDefaults(parameters);
    parameters.seed = seed;
    parameters.getSizes().setActiveByID(size);
    std::vector<Player*> computers;
    for (const std::string& faction : factions) {
        Player& player = *world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get(faction)));
        player.setComputer(true);
        player.setHuman(false);
        computers.push_back(&player);
    }
    ferun::core::Random::seed(seed * 7919U);
    world.create();
    world.setAIWorkers(2);

    Game result;
    result.players.resize(computers.size());
    std::vector<std::uint32_t> startingUnits;
    std::vector<std::uint32_t> startingTrainable;
    std::vector<std::size_t> startingUpgrades;
    for (std::size_t index = 0; index < computers.size(); ++index) {
        result.players[index].faction = factions[index];
        startingUnits.push_back(sum(computers[index]->getStatistics().getUnitsAdded()));
        startingTrainable.push_back(sumTrainable(world, computers[index]->getStatistics().getUnitsAdded()));
        startingUpgrades.push_back(computers[index]->getResearch().getResearched().size());
    }
    const std::uint32_t firstTurn = parameters.getTurn();
    std::uint32_t turn = firstTurn;
    std::uint32_t framesThisTurn = 0;
    constexpr std::uint32_t frameBound = 20000;
    std::vector<double> rivalDamage(computers.size(), 0.0);
    while (parameters.getTurn() < firstTurn + turns && result.winner.empty()) {
        world.update(1.0);
        while (world.getAI().isRunning()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            world.update(1.0);
        }
        for (std::size_t index = 0; index < computers.size(); ++index) {
            Deeds& deeds = result.players[index];
            const std::vector<City*> cities = computers[index]->getCities();
            deeds.mostCities = std::max(deeds.mostCities, cities.size());
            for (const City* city : cities) {
                if (const BuildingGroup* group = city->getConstructionBuildingGroup()) {
                    const Order& current = group->getCurrentOrder();
                    if (current.action != nullptr && current.action->isProduction()) {
                        deeds.constructionOrders.insert(current.id);
                    }
                }
            }
        }
        if (parameters.getTurn() != turn) {
            turn = parameters.getTurn();
            framesThisTurn = 0;
            const std::uint32_t played = turn - firstTurn;
            for (std::size_t index = 0; index < computers.size(); ++index) {
                const Player& seat = *computers[index];
                if (result.players[index].firstTrainedTurn == 0 &&
                    sumTrainable(world, seat.getStatistics().getUnitsAdded()) > startingTrainable[index]) {
                    result.players[index].firstTrainedTurn = played;
                }
                if (result.players[index].outTurn == 0 && seat.getCities().empty() && seat.getUnits().empty()) {
                    result.players[index].outTurn = played;
                }
                if (seat.isWon() && result.winner.empty()) {
                    result.winner = seat.getFaction().getName();
                    result.winTurn = played;
                }
                if (result.contactTurn == 0) {
                    for (const Player* other : computers) {
                        if (other == &seat) {
                            continue;
                        }
                        for (const Unit* unit : other->getUnits()) {
                            if (unit->findTile() != nullptr && seat.isVisible(*unit->findTile())) {
                                result.contactTurn = played;
                            }
                        }
                    }
                }
                double damage = 0.0;
                for (const auto& [type, dealt] : seat.getStatistics().getDamageDealt()) {
                    const std::string owner = type.substr(0, type.find('/'));
                    if (owner != seat.getFaction().getName() &&
                        std::find(factions.begin(), factions.end(), owner) != factions.end()) {
                        damage += dealt;
                    }
                }
                if (damage > rivalDamage[index] && result.fightTurn == 0) {
                    result.fightTurn = played;
                }
                rivalDamage[index] = damage;
            }
            if (std::getenv("BRENNIX_SURVEY_VERBOSE") != nullptr && turn % fromEnvironment("BRENNIX_SURVEY_VERBOSE", 5) == 0) {
                for (const Player* player : computers) {
                    const auto& stock = player->getResources();
                    std::cout << "turn " << turn << " " << player->getFaction().getName() << " biomass " << stock.getBiomass()
                              << " food " << stock.getFood() << " influence " << stock.getInfluence() << " ore "
                              << stock.getOre() << " research " << stock.getResearch() << " cities weight "
                              << player->getStrategy().getCitiesWeight() << " colonizers "
                              << player->getStrategy().getColonizersWeight() << " sites "
                              << player->getStrategy().getCitySites().size() << " explored "
                              << std::count_if(player->getExploredTiles().begin(), player->getExploredTiles().end(),
                                               [](std::uint8_t flag) { return flag != 0; })
                              << " interest " << player->getStrategy().getInterestTiles().size() << "\n";
                    for (const City* city : player->getCities()) {
                        for (const BuildingGroup* group : city->getBuildingGroups()) {
                            const Order& order = group->getCurrentOrder();
                            std::cout << "  group " << (order.action != nullptr ? order.action->getRegisteredName() : "-")
                                      << " queued " << group->getOrders().size() << "\n";
                        }
                    }
                    for (const Unit* unit : player->getUnits()) {
                        const Order& order = unit->getCurrentOrder();
                        std::cout << "  unit " << unit->getType().getName() << " "
                                  << (order.action != nullptr ? order.action->getRegisteredName() : "-") << " from start "
                                  << (unit->findTile() != nullptr ? unit->findTile()->getDistance(*player->getStartTile()) : 0U)
                                  << " hitpoints " << unit->getHitpoints() << "/" << unit->getHitpointsMax() << "\n";
                    }
                }
            }
        } else if (++framesThisTurn > frameBound) {
            result.froze = true;
            break;
        }
    }
    result.turnsPlayed = parameters.getTurn() - firstTurn;
    for (std::size_t index = 0; index < computers.size(); ++index) {
        Deeds& deeds = result.players[index];
        const Player& player = *computers[index];
        deeds.cities = player.getCities().size();
        deeds.unitsTrained = sum(player.getStatistics().getUnitsAdded()) - startingUnits[index];
        deeds.unitsProduced = sumTrainable(world, player.getStatistics().getUnitsAdded()) - startingTrainable[index];
        deeds.upgrades = player.getResearch().getResearched().size() - startingUpgrades[index];
        for (const auto& [type, damage] : player.getStatistics().getDamageDealt()) {
            deeds.damageDealt += damage;
            const std::string owner = type.substr(0, type.find('/'));
            if (owner != deeds.faction && std::find(factions.begin(), factions.end(), owner) != factions.end()) {
                deeds.damageToRivals += damage;
            }
        }
    }
    return result;
}

std::string describe(const Game& game)
{
    std::ostringstream text;
    text << game.turnsPlayed << " turns" << (game.froze ? " (froze)" : "") << ", contact " << game.contactTurn
         << ", fight " << game.fightTurn << ", winner " << (game.winner.empty() ? "none" : game.winner) << " "
         << game.winTurn << ":";
    for (const Deeds& deeds : game.players) {
        text << " " << deeds.faction << " cities " << deeds.cities << "/" << deeds.mostCities << " added "
             << deeds.unitsTrained << " trained " << deeds.unitsProduced << " (first " << deeds.firstTrainedTurn
             << ") upgrades " << deeds.upgrades << " constructions "
             << deeds.constructionOrders.size() << (deeds.outTurn != 0 ? " out " + std::to_string(deeds.outTurn) : "")
             << " damage " << deeds.damageDealt << " to rivals " << deeds.damageToRivals
             << ";";
    }
    return text.str();
}

} // namespace

// Three computer players of the three playable factions on the smallest map: within sixteen turns
// each of them gives its construction group work and researches, and the colonists and warriors
// of the faster starters are out. (Whole games of forty turns, where every faction founds, trains
// and fights, are for the game test and the survey below.)
TEST(PlayableFactionsTest, EveryPlayableFactionBuildsAndResearchesAndTheGameGrows)
{
    const Game game = play({"Alpha", "Beta", "Zubs"}, 1, 0, 16);
    ASSERT_FALSE(game.froze) << describe(game);
    SCOPED_TRACE(describe(game));
    std::size_t trained = 0;
    std::size_t settlers = 0;
    for (const Deeds& deeds : game.players) {
        EXPECT_GE(deeds.constructionOrders.size(), 1u) << deeds.faction;
        EXPECT_GE(deeds.upgrades, 1u) << deeds.faction;
        trained += deeds.unitsTrained != 0 ? 1 : 0;
        settlers += deeds.mostCities > 1 ? 1 : 0;
    }
    EXPECT_GE(trained, 2u);
    EXPECT_GE(settlers, 2u);
}

// A new game's start pays its own way: the first city and starting units of every playable
// faction leave no resource the faction uses with a loss each turn, or its first buildings run
// out of what they need before it could build anything that makes it.
TEST(PlayableFactionsTest, EveryPlayableFactionsStartPaysItsOwnUpkeep)
{
    TestWorld world;
    const std::vector<std::string> factions{"Alpha", "Beta", "Zubs"};
    const brennix::test::WholeGame game(world.get(), {factions, 0, 1, 1});
    ASSERT_EQ(game.getSeats().size(), factions.size());
    for (Player* seat : game.getSeats()) {
        const Faction& faction = seat->getFaction();
        ASSERT_EQ(seat->getCities().size(), 1u) << faction.getName();
        seat->getResources().compute();
        const auto& income = resource::block<resource::Resources>(seat->getResources());
        const std::tuple<const char*, bool, double> resources[] = {
            {"biomass", faction.usesBiomass(), resource::get<resource::BiomassPerTurn>(income)},
            {"energy", faction.usesEnergy(), resource::get<resource::EnergyPerTurn>(income)},
            {"food", faction.usesFood(), resource::get<resource::FoodPerTurn>(income)},
            {"influence", faction.usesInfluence(), resource::get<resource::InfluencePerTurn>(income)},
            {"ore", faction.usesOre(), resource::get<resource::OrePerTurn>(income)},
            {"requisitions", faction.usesRequisitions(), resource::get<resource::RequisitionsPerTurn>(income)},
        };
        for (const auto& [name, used, perTurn] : resources) {
            if (used) {
                EXPECT_GE(perTurn, 0.0) << faction.getName() << " " << name;
            }
        }
    }
}

// A playable faction's later cities may start under a lesser headquarters, an outpost, whose one
// tile leaves no room for a farm or a trainer. Its people eat as a city's do, so the outpost must
// feed those it houses and must be able to train troops itself: otherwise an empire of outposts
// starves the more it grows, and can never afford the upkeep of an army to finish a war with.
TEST(PlayableFactionsTest, EverySecondaryHeadquartersFeedsItsPeopleAndTrains)
{
    TestWorld world;
    std::size_t looked = 0;
    for (const Faction* faction : world->getFactionManager().getAll()) {
        if (!faction->isPlayable() || faction->getSecondaryHeadquarters().empty()) {
            continue;
        }
        const std::string name = faction->getName() + "/" + faction->getSecondaryHeadquarters();
        const BuildingType& type = world->getBuildingTypeManager().get(name);
        ++looked;
        if (faction->usesFood()) {
            EXPECT_GE(type.getAttributeValue<attribute::Food>(0.0), type.getAttributeValue<attribute::PopulationLimit>(0.0))
                << name;
        }
        const std::vector<action::Action*>& actions = type.getActions().getActions();
        EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [](const action::Action* action) {
            return action->getRegisteredName().find("/ProduceUnit/") != std::string::npos;
        })) << name;
    }
    EXPECT_GE(looked, 1u) << "the outposts of the playable factions were all looked at";
}

// The troops a playable faction's first city trains hold their own against the others': a unit
// stands for its members, each with the type's hitpoints and weapons, so a faction whose line
// troops are one member where the others' are squads loses its first fights and its cities with
// them. The sturdiest fighting unit each headquarters trains, in hitpoints of all its members per
// point of production, is at least half of the best faction's.
TEST(PlayableFactionsTest, EveryPlayableFactionsHeadquartersTrainsTroopsAsSturdyAsTheOthers)
{
    TestWorld world;
    std::map<std::string, double> sturdiest;
    for (const Faction* faction : world->getFactionManager().getAll()) {
        if (!faction->isPlayable() || faction->isAuxiliary()) {
            continue;
        }
        const BuildingType& headquarters = world->getBuildingTypeManager().get(faction->getName() + "/Headquarters");
        double& best = sturdiest[faction->getName()];
        const std::string produces = "/ProduceUnit/";
        for (const action::Action* action : headquarters.getActions().getActions()) {
            const std::string& name = action->getRegisteredName();
            const std::size_t produce = name.find(produces);
            if (produce == std::string::npos) {
                continue;
            }
            const UnitType& type = world->getUnitTypeManager().get(name.substr(produce + produces.size()));
            const double cost = type.getAttributeValue<attribute::ProductionCost>();
            if (type.getWeapons().empty() || !(cost > 0.0)) {
                continue;
            }
            const double hitpoints = type.getAttributeValue<attribute::HitpointsMax>() * type.getGroup().getSize();
            best = std::max(best, hitpoints / cost);
        }
    }
    ASSERT_GE(sturdiest.size(), 3u) << "the playable factions were all looked at";
    double most = 0.0;
    for (const auto& [faction, value] : sturdiest) {
        most = std::max(most, value);
    }
    for (const auto& [faction, value] : sturdiest) {
        EXPECT_GE(value, 0.5 * most) << faction;
    }
}

// A wounded unit of a computer player rests until its hitpoints are whole again, and only a turn
// of rest heals it: every moving unit of a playable faction must heal by some part of its
// hitpoints in such a turn, or the first wound would keep it resting for the rest of the game.
// So must every headquarters, a city's and an outpost's: a computer player with a damaged one
// holds its whole army at home, and one scratch that never mends would hold it there for good.
TEST(PlayableFactionsTest, EveryMovingUnitAndHeadquartersOfAPlayableFactionHealsWhenItRests)
{
    TestWorld world;
    std::size_t moving = 0;
    std::size_t homes = 0;
    for (const UnitType* type : world->getUnitTypeManager().getAll()) {
        const std::string name = type->getName();
        const Faction* faction = world->getFactionManager().find(name.substr(0, name.find('/')));
        if (faction == nullptr || !faction->isPlayable() || faction->isAuxiliary()) {
            continue;
        }
        const bool headquarters = type->hasTrait("Headquarters");
        if (!headquarters && type->getAttributeValue<attribute::MovementMax>() <= 0.0) {
            continue;
        }
        ++(headquarters ? homes : moving);
        EXPECT_GT(type->getAttributeValue<attribute::HealingRate>(), 0.0) << name;
    }
    EXPECT_GE(moving, 9u) << "the playable factions' moving units were all looked at";
    EXPECT_GE(homes, 4u) << "the playable factions' headquarters and outposts were all looked at";
}

// A survey for the game's designers, not a check: BRENNIX_SURVEY_SEEDS seeds from
// BRENNIX_SURVEY_FIRST (1), each for
// BRENNIX_SURVEY_TURNS turns or until someone wins on map size BRENNIX_SURVEY_SIZE, printing when
// the players met, fought and won and what each of them did; with BRENNIX_SURVEY_VERBOSE=N, every
// N turns what each player holds and what its units are doing.
TEST(PlayableFactionsTest, DISABLED_Survey)
{
    const std::uint32_t seeds = fromEnvironment("BRENNIX_SURVEY_SEEDS", 8);
    const std::uint32_t turns = fromEnvironment("BRENNIX_SURVEY_TURNS", 40);
    const std::uint32_t size = fromEnvironment("BRENNIX_SURVEY_SIZE", 0);
    const char* factions = std::getenv("BRENNIX_SURVEY_FACTIONS");
    std::vector<std::string> names;
    std::istringstream list(factions == nullptr ? "Alpha Beta Zubs" : factions);
    for (std::string name; list >> name;) {
        names.push_back(name);
    }
    const std::uint32_t first = fromEnvironment("BRENNIX_SURVEY_FIRST", 1);
    for (std::uint32_t seed = first; seed < first + seeds; ++seed) {
        const Game game = play(names, seed, size, turns);
        std::cout << "seed " << seed << " size " << size << ": " << describe(game) << std::endl;
    }
}

// Data that leave a faction no way to act: a city whose buildings and headquarters have no
// actions and no units to start with, or no city and one unit that can do nothing. The game
// plays on around it; the faction idles, and every turn ends.
TEST(PlayableFactionsTest, AFactionWithoutAnyWayToActIdlesAndTheGamePlaysOn)
{
    const struct {
        const char* name;
        const char* faction;
    } cases[] = {
        {"a city with nothing to do", R"(<faction playable="1" food="1" influence="1" startingCity="1" startingFood="10"/>)"},
        {"a unit with nothing to do",
         R"(<faction playable="1" food="1" startingFood="10"><startingUnits><unit type="Idlers/Statue"/></startingUnits></faction>)"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        brennix::test::DataDirectory data;
        data.write("Factions/Idlers.xml", entry.faction);
        data.write("Cities/Idlers.xml", "<city/>");
        data.write("Features/IdlersCity.xml", R"(<feature category="Building"/>)");
        data.write("Buildings/Idlers/Headquarters.xml",
                   R"(<building disablable="0"><modifiers><modifier><effects><slotsRequired base="1"/></effects></modifier></modifiers></building>)");
        data.write("Buildings/Idlers/Construction.xml",
                   R"(<building><modifiers><modifier><effects><slotsRequired base="1"/></effects></modifier></modifiers></building>)");
        data.write("Units/Idlers/Headquarters.xml",
                   R"(<unit spawnCountMax="0"><modifiers><modifier><effects><hitpointsMax base="20"/></effects></modifier></modifiers><traits><trait name="Headquarters"/></traits></unit>)");
        data.write("Units/Idlers/Statue.xml",
                   R"(<unit spawnCountMax="0"><modifiers><modifier><effects><hitpointsMax base="20"/></effects></modifier></modifiers></unit>)");
        TestWorld::Options options;
        options.mods = {data.getPath()};
        const Game game = play({"Idlers", "Alpha"}, 3, 0, 4, options);
        EXPECT_FALSE(game.froze) << describe(game);
        EXPECT_EQ(game.turnsPlayed, 4u) << describe(game);
        const Deeds& idlers = game.players[0];
        EXPECT_EQ(idlers.unitsTrained, 0u);
        EXPECT_EQ(idlers.upgrades, 0u);
        EXPECT_TRUE(idlers.constructionOrders.empty());
    }
}
