#include "Brennix/World/Support/WholeGame.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/FactionManager.h"
#include "Brennix/World/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/TurnEndWatch.h"
#include "Brennix/World/World.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Random.h"

#include <chrono>
#include <memory>
#include <thread>

namespace brennix::test {

WholeGame::WholeGame(world::World& world, const Setup& setup) : world(world)
{
    // Order ids run on across games in one process; each game starts them afresh, as a new
    // session of the game does.
    world::Order::setLastID(0);
    world::parameter::WorldParameters& parameters = world.getWorldParameters();
    parameters.seed = setup.seed;
    parameters.getSizes().setActiveByID(setup.size);
    parameters.getModifierOptions("turnTimers").setActiveByID(0);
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
    // that applies the pass starts none.
    while (world.getAI().isRunning()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        world.update(frameTime);
    }
    thinking += world.getAI().getLastPassDuration();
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
