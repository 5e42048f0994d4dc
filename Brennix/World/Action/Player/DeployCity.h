#pragma once

#include "Brennix/World/Type/Action.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brennix::world {
class Faction;
}

namespace brennix::world::action {

// A player (or any actor that holds it) founds a city of its own on a tile it currently sees:
// the tile needs two free building slots, no owner, no unit, and no city centre closer than the
// minimum city distance. The city is made when the order ends.
//
// The siting rules live here as static members because the unit's founding shares them.
class DeployCity : public Action {
public:
    struct Data {
        // No city centre may lie closer than this many tiles; 1 to 9.
        std::int32_t minCityDistance = 5;
    };

    explicit DeployCity(World& world);
    // Shares the siting record.
    DeployCity(const DeployCity& other);
    ~DeployCity() override;

    // "minCityDistance"; every other key to the action's reader.
    void deserializeNode(const Node& node) override;
    // The description text with the distance that must stay free and the loyalty a city costs.
    std::string getDescription() const override;

    // A player that has lost deploys nothing more.
    bool isExhausted() const override;
    bool isValid(const Tile* target) const override;
    // The first siting rule the tile breaks, in the order isValid checks them.
    std::string getTileRefusal(const Tile& target) const override;
    double getScore(const Tile* target) const override;
    // The strategy's city sites where a city may be deployed now, in the strategy's order.
    void addOrders(ai::OrderAgent& agent) override;
    // The city is founded on the order's tile, if the tile still qualifies.
    void end() override;
    // The two best explored tiles, the better first.
    std::vector<Tile*> getSuggestedTargets() const override;
    // Every explored tile with a score above 0, with its score, in tile order: what the two
    // suggested targets are picked from.
    std::vector<std::pair<double, Tile*>> getScoredSites() const;

    std::int32_t getMinCityDistance() const { return deployData->minCityDistance; }

    // -- The siting rules both founding kinds share --

    // Reads a minimum city distance; outside 1 to 9 the definition is refused, as the map keeps
    // neighbourhoods only up to a range of 8.
    static std::int32_t readMinCityDistance(const Node& node);
    // The tile's building slots for the player less those in use, counted signed.
    static bool hasFreeSlotsForCity(const Tile& tile, Player& player);
    // No city centre of any player within minCityDistance - 1 steps.
    static bool isFarFromCityCentres(const Tile& tile, std::int32_t minCityDistance);
    // A computer player's cached site score, or the tile's own for anyone else.
    static double getCitySiteScore(const Tile& tile, Player& player);
    // The tiles of the two highest scores, the higher first; ties go to the lower tile id.
    static std::vector<Tile*> pickBest(std::vector<std::pair<double, Tile*>> scored);
    // The description text of the kind: the free distance and the loyalty a city costs the
    // faction, given to the text as a format; a text that is no valid format shows as it is.
    static std::string formatDescription(const Action& action, std::int32_t minCityDistance, const Faction& faction);
    // Creates, registers and founds a city of the player on the tile.
    static void foundCity(Player& player, Tile& tile);
    // A site score of 0.25 or more, lowered by a tenth for every 16 tiles from the start tile.
    static double scoreSite(double site, const Tile& target, const Player& player);
    // The steps from the player's start tile to the target; 0 without a start tile.
    static std::uint32_t getStartDistance(const Tile& target, const Player& player);
    // What a site so many steps from the start keeps of its score: 0.9 to the power steps / 16.
    static double getDistanceFactor(std::uint32_t distance);

private:
    std::shared_ptr<Data> deployData;
};

} // namespace brennix::world::action
