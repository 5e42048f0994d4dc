// The factories the world's lower folders declare in ComputerPlayers.h: only here are the
// computer players' types known, so the world, its players and its cities own them without
// including them.
#include "Brennix/World/City/ComputerPlayers.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/CityStrategy.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/World.h"

namespace brennix::world {

void ComputerPlayers::StrategyDeleter::operator()(ai::PlayerStrategy* strategy) const noexcept { delete strategy; }

void ComputerPlayers::StrategyDeleter::operator()(ai::CityStrategy* strategy) const noexcept { delete strategy; }

std::unique_ptr<ComputerPlayers> ComputerPlayers::create(World& world, std::size_t workers)
{
    return std::make_unique<ai::AI>(world, workers == 0 ? ai::AI::getDefaultWorkerCount() : workers);
}

ComputerPlayers::PlayerStrategyPointer ComputerPlayers::createStrategy(Player& player)
{
    return PlayerStrategyPointer(new ai::PlayerStrategy(player));
}

ComputerPlayers::CityStrategyPointer ComputerPlayers::createStrategy(City& city)
{
    return CityStrategyPointer(new ai::CityStrategy(city));
}

const StrategyReadings& ComputerPlayers::getReadings(const ai::PlayerStrategy& strategy) { return strategy; }

// The world hands its computer players out as what they are to the callers that include them.
ai::AI& World::getAI() const { return static_cast<ai::AI&>(*ai); }

} // namespace brennix::world
