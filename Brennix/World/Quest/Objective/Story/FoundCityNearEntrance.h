#pragma once

#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Quest/Objective/Map/TileTarget.h"

#include <memory>

namespace brennix::world {
class FeatureType;
}

namespace brennix::world::quest::objective {

// A ruin near the player's cities that no other objective marked becomes the player's entrance
// (its tile carries the player's token followed by "Entrance"); the player founds a city within
// three steps of it.
class FoundCityNearEntrance : public Objective, public CityListener {
public:
    struct Data {
        const FeatureType* entranceFeatureType = nullptr;
    };

    explicit FoundCityNearEntrance(Stage& stage);

    // Pass 2: the entrance tile's id (-1 for none).
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    std::vector<Tile*> getTiles() const override { return tile.asList(); }
    // Chooses and marks the entrance (asserts "tile" when there is none) before anything
    // listens.
    void start() override;

    void onMessage(const CityFoundedMessage& message) override;
    using CityListener::onMessage;

    Tile* getTile() const { return tile.get(); }
    const Data& getKindData() const { return *data; }

private:
    class TileSelector;

    std::shared_ptr<Data> data;
    TileTarget tile;
};

} // namespace brennix::world::quest::objective
