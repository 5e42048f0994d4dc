#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Quest/Objective/Map/TileTarget.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>
#include <memory>

namespace brennix::world::quest::objective {

// Holds one tile, which the kind chooses: an enemy unit standing on it makes the player lose.
// With "turns" the objective is reached when that many turns of the player have passed.
class DefendTile : public Objective, public UnitListener {
public:
    struct Data {
        std::uint32_t turns = 0;
    };

    explicit DefendTile(Stage& stage);

    void deserializeNode(const Node& node) override;
    // Pass 1: the turns left; pass 2: the tile's id (-1 for none).
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    // With a turn limit the own text with the turns left and the completed flag; otherwise the
    // common text.
    std::string getDescription() const override;
    std::vector<Tile*> getTiles() const override;
    void processTurn() override;
    void start() override;

    void onMessage(const UnitUpdatedMessage& message) override;
    using UnitListener::onMessage;

    // The tile to hold, chosen once at the start.
    virtual Tile* selectTile() const = 0;

    Tile* getTile() const { return tile.get(); }
    std::uint32_t getTurnsLeft() const { return turnsLeft; }

private:
    std::shared_ptr<Data> data;
    TileTarget tile;
    std::uint32_t turnsLeft = 0;
};

} // namespace brennix::world::quest::objective
