#pragma once

#include "Brennix/World/Quest/Objective/City/FoundCity.h"
#include "Brennix/World/Quest/Objective/Map/TileTarget.h"

namespace brennix::world::quest::objective {

// A tomb near the player's cities, away from the cities of its allies, is chosen at the start;
// the player founds a city on exactly that tile.
class FoundCityOnOssurnTomb : public FoundCity {
public:
    using FoundCity::FoundCity;

    // Pass 2: the tomb's tile id (-1 for none).
    void deserialize(ferun::core::Packet& packet) override;
    using FoundCity::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    std::vector<Tile*> getTiles() const override { return tile.asList(); }
    // Chooses the tomb (asserts "tile" when there is none) before anything listens.
    void start() override;

    void onMessage(const CityFoundedMessage& message) override;
    using FoundCity::onMessage;

    Tile* getTile() const { return tile.get(); }

private:
    class TileSelector;

    TileTarget tile;
};

} // namespace brennix::world::quest::objective
