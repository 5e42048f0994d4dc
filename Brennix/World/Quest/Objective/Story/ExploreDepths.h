#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Quest/Objective/Map/TileTarget.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {
class FeatureType;
class UnitSpecifications;
}

namespace brennix::world::quest::objective {

// The player's explorers ("explorers": one specification per kind, its count the number wanted)
// go down into the depths, the tile of the player's token followed by "Ostreli", each vanishing
// there as it stands idle on it; meanwhile one neutral attacker ("attackers") comes out of the
// depths every "waveInterval" turns.
class ExploreDepths : public Objective, public UnitListener {
public:
    struct Data {
        explicit Data(World& world);
        ~Data();

        std::unique_ptr<UnitSpecifications> attackers;
        std::unique_ptr<UnitSpecifications> explorers;
        const FeatureType* featureType = nullptr;
        double waveInterval = 1.0;
    };

    explicit ExploreDepths(Stage& stage);

    void deserializeNode(const Node& node) override;
    // Pass 1: the turns until the next wave, then the explorers sent per specification (a count
    // that differs from the specifications' rejects the record); pass 2: the tile's id.
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    // The own text, then one line per explorer specification (its type's name, sent, wanted).
    std::string getDescription() const override;
    std::vector<Tile*> getTiles() const override { return tile.asList(); }
    // Counts down to the next wave.
    void processTurn() override;
    // Finds the depths ("No tile with token" without them), sends the first wave, then listens.
    void start() override;

    void onMessage(const UnitUpdatedMessage& message) override;
    using UnitListener::onMessage;

    // One attacker on or near the depths (none when no tile is free or no attacker is listed).
    void spawnAttackers();

    const std::vector<std::uint32_t>& getSent() const { return sent; }
    Tile* getTile() const { return tile.get(); }
    double getTurnsUntilWave() const { return turnsUntilWave; }

private:
    std::shared_ptr<Data> data;
    std::vector<std::uint32_t> sent;
    TileTarget tile;
    double turnsUntilWave = 1.0;
};

} // namespace brennix::world::quest::objective
