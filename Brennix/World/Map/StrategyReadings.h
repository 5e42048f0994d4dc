#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace brennix::world {

// What the map's rules read of a player's computer strategy: the pathfinder, the movement area,
// the city-site survey and the tiles' resource yields ask for weights and tile records through
// this, so the map never includes the computer players. The player's strategy answers it.
class StrategyReadings {
public:
    // Weight number 1 to 25; asserts the number.
    virtual double getWeight(std::size_t number) const = 0;
    // The entry (0 to 4) of the record kept for a tile; 0 for a tile without a record.
    virtual double getTileValue(std::uint32_t tileID, std::size_t entry) const = 0;
    // Held while the tile records are read off the computer players' pass.
    virtual std::mutex& getMutex() const = 0;

protected:
    StrategyReadings() = default;
    StrategyReadings(const StrategyReadings&) = default;
    StrategyReadings& operator=(const StrategyReadings&) = default;
    ~StrategyReadings() = default;
};

} // namespace brennix::world
