#pragma once

#include <cstddef>
#include <memory>

namespace brennix::world {

class City;
class Pathfinder;
class Player;
class StrategyReadings;
class World;

namespace ai {
class CityStrategy;
class PlayerStrategy;
} // namespace ai

// What the world, its players and its cities ask of the computer players, which stand above
// them: the world drives them once per frame, and each player and city owns a strategy it never
// reads itself. The computer players' folder defines the factories below, so no source of the
// world's lower folders includes it.
class ComputerPlayers {
public:
    // Frees a strategy where its type is known.
    struct StrategyDeleter {
        void operator()(ai::PlayerStrategy* strategy) const noexcept;
        void operator()(ai::CityStrategy* strategy) const noexcept;
    };
    using PlayerStrategyPointer = std::unique_ptr<ai::PlayerStrategy, StrategyDeleter>;
    using CityStrategyPointer = std::unique_ptr<ai::CityStrategy, StrategyDeleter>;

    // The computer players of a world with their worker threads (0: one per hardware thread but
    // the main thread's, at least one).
    static std::unique_ptr<ComputerPlayers> create(World& world, std::size_t workers = 0);
    static PlayerStrategyPointer createStrategy(Player& player);
    static CityStrategyPointer createStrategy(City& city);
    // What the map reads of a player's strategy.
    static const StrategyReadings& getReadings(const ai::PlayerStrategy& strategy);

    ComputerPlayers() = default;
    ComputerPlayers(const ComputerPlayers&) = delete;
    ComputerPlayers& operator=(const ComputerPlayers&) = delete;
    virtual ~ComputerPlayers() = default;

    // Once per frame on the main thread.
    virtual void update(double timeStep) = 0;
    // The pathfinders and the players' strategy records for the map now loaded.
    virtual void initialize() = 0;
    // Waits for a running pass and forgets it.
    virtual void clear() = 0;
    // A new turn group starts from the first pass.
    virtual void resetPass() = 0;
    // A pass is running: the world stands still.
    virtual bool isRunning() const = 0;
    // The calling worker's pathfinder; null on any thread but the workers.
    virtual Pathfinder* findWorkerPathfinder() const = 0;
};

} // namespace brennix::world
