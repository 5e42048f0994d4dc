#pragma once

#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world::quest::objective {

// "count" tiles near the player's cities are chosen at the start (none on the map's edge, below
// level 2 or under a unit or a city); the player scans each with its orbital scan. With no tile
// chosen the first orbital scan completes it.
class ScanTiles : public Objective, public PlayerListener {
public:
    struct Data {
        std::uint32_t count = 0;
    };

    class TileSelector;

    explicit ScanTiles(Stage& stage);

    void deserializeNode(const Node& node) override;
    // Pass 2: the tiles to scan, then the scanned ones, each a count and one id per entry (-1
    // for none). A tile to scan that names nothing is dropped; the scanned list keeps its length.
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    // The scan's name, the tiles scanned and the count asked for.
    std::string getDescription() const override;
    // The tiles still to scan, in the order they were chosen.
    std::vector<Tile*> getTiles() const override { return tilesToScan; }
    void start() override;

    void onMessage(const PlayerOrderEndedMessage& message) override;
    using PlayerListener::onMessage;

    const std::vector<Tile*>& getScannedTiles() const { return scannedTiles; }

private:
    std::shared_ptr<Data> data;
    std::vector<Tile*> tilesToScan;
    std::vector<Tile*> scannedTiles;
};

} // namespace brennix::world::quest::objective
