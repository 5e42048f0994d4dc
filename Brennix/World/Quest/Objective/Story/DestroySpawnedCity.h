#pragma once

#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class UnitSpecifications;
}

namespace brennix::world::quest::objective {

// A neutral city appears near the player's cities with a garrison ("defenders", all of the list
// or up to a strength, and the list once more); the objective is reached when the city leaves
// the world. The city is kept by id and forgotten once it is gone.
class DestroySpawnedCity : public Objective, public CityListener {
public:
    struct Data {
        explicit Data(World& world);
        ~Data();

        std::unique_ptr<UnitSpecifications> defenders;
        double relativeStrength = 0.0;
        double strength = 0.0;
    };

    static constexpr std::uint32_t noCity = 0xFFFFFFFFu;

    explicit DestroySpawnedCity(Stage& stage);

    void deserializeNode(const Node& node) override;
    // Pass 2: the city's id (-1 for none).
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    // The city's tile while it exists.
    std::vector<Tile*> getTiles() const override;
    // Founds the city (asserts "tile" when no place is found) and its garrison, then listens.
    void start() override;

    void onMessage(const CityRemovedMessage& message) override;
    using CityListener::onMessage;

    City* findCity() const;

private:
    std::shared_ptr<Data> data;
    std::uint32_t cityID = noCity;
};

} // namespace brennix::world::quest::objective
