#include "Brennix/World/Support/WholeGame.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/TurnEndWatch.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <utility>

namespace brennix::test {

void WholeGame::chooseTheGamesDefaults(world::parameter::WorldParameters& parameters)
{
    // A world without settings chooses the last option of every list (every technology up to
    // the fifth tier researched, double research costs, the densest map); a new player of the
    // game starts with these.
    const std::pair<const char*, std::uint32_t> choices[] = {
        {"arcticRegionDensities", 3}, {"artefactDensities", 2}, {"desertRegionDensities", 3},
        {"forestDensities", 2}, {"growths", 2}, {"holySiteDensities", 2}, {"hegemonRuinsDensities", 2},
        {"mabbrinTraderEncampmentDensities", 2}, {"landMasses", 2}, {"ossurnTombDensities", 2},
        {"zuboidFungusDensities", 2}, {"paces", 2}, {"regionDensities", 2}, {"regionSizes", 2},
        {"requiredTechnologiesPerTierOptions", 2}, {"researchCosts", 2}, {"researchedTechnologyTierOptions", 0},
        {"resourceCosts", 2}, {"resourceUpkeeps", 2}, {"riverDensities", 2}, {"ruinsOfTeskDensities", 2},
        {"specialResourceDensities", 2}, {"startingResources", 2}, {"tropicalRegionDensities", 3},
        {"turnTimers", 0}, {"volcanicRegionDensities", 3}, {"lumveyGateDensities", 2}, {"wildlifeDensities", 2},
        {"wireWeedDensities", 2}};
    for (const auto& [list, choice] : choices) {
        auto& options = parameters.getModifierOptions(list);
        options.setActiveByID(std::min<std::uint32_t>(choice, static_cast<std::uint32_t>(options.getOptions().size()) - 1));
    }
    auto& difficulties = parameters.getDifficulties();
    difficulties.setActiveByID(std::min<std::uint32_t>(2, static_cast<std::uint32_t>(difficulties.getOptions().size()) - 1));
}

WholeGame::WholeGame(world::World& world, const Setup& setup) : world(world)
{
    // Order ids run on across games in one process; each game starts them afresh, as a new
    // session of the game does.
    world::Order::setLastID(0);
    world::parameter::WorldParameters& parameters = world.getWorldParameters();
    chooseTheGamesDefaults(parameters);
    parameters.seed = setup.seed;
    parameters.getSizes().setActiveByID(setup.size);
    for (const std::string& faction : setup.factions) {
        world::Player& seat =
            *world.getPlayerManager().add(std::make_unique<world::Player>(world, &world.getFactionManager().get(faction)));
        seat.setComputer(true);
        seat.setHuman(false);
        seats.push_back(&seat);
    }
    // Each game finds the main thread's engine somewhere else: the seed alone makes the game.
    static std::uint32_t games = 0;
    ferun::core::Random::seed(++games * 7919U);
    world.create();
    world.setAIWorkers(setup.workers);
    // Every frame completes a pass, however slow the machine: the frames a turn takes are the
    // game's own, not the build's.
    world.setUpdateBudget(std::chrono::hours(1));
}

WholeGame::WholeGame(world::World& world, std::size_t workers) : world(world)
{
    world.getPlayerManager().forEach([this](world::Player& player) {
        if (player.isComputer() && !player.isNeutral()) {
            seats.push_back(&player);
        }
    });
    world.setAIWorkers(workers);
    world.setUpdateBudget(std::chrono::hours(1));
}

std::uint32_t WholeGame::getTurn() const { return world.getWorldParameters().getTurn(); }

bool WholeGame::isWon() const
{
    for (const world::Player* seat : seats) {
        if (seat->isWon()) {
            return true;
        }
    }
    return false;
}

void WholeGame::playFrame()
{
    world.update(frameTime);
    if (!world.getAI().isRunning()) {
        return;
    }
    // The workers think while the world stands still; the frames wait for them, and the frame
    // that applies the pass starts none. The pass's time runs until a frame sees it ended: a
    // short wait between the frames keeps that close to the workers' own end (a pass can take
    // well under a millisecond).
    const std::clock_t processorBefore = std::clock();
    while (world.getAI().isRunning()) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        world.update(frameTime);
    }
    thinking += world.getAI().getLastPassDuration();
    const std::chrono::duration<double> processor(static_cast<double>(std::clock() - processorBefore) / CLOCKS_PER_SEC);
    thinkingProcessor += std::chrono::duration_cast<std::chrono::nanoseconds>(processor);
}

WholeGame::TurnOutcome WholeGame::playTurn(std::uint32_t limit)
{
    TurnOutcome outcome;
    const std::uint32_t turn = getTurn();
    while (getTurn() == turn) {
        if (outcome.frames == limit) {
            outcome.failure = "Turn " + std::to_string(turn) + "." +
                              std::to_string(world.getPlayerManager().getCurrentTurnGroup()) + " did not end within " +
                              std::to_string(limit) + " frames; its end waits on " +
                              world::TurnEndWatch::describe(world::TurnEndWatch::findBusyActors(world)) +
                              (world.getPlayerManager().isTurnGroupDone() ? "" : " and on players still playing") + ".";
            return outcome;
        }
        playFrame();
        ++outcome.frames;
    }
    outcome.ended = true;
    return outcome;
}

} // namespace brennix::test
