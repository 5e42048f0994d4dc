#pragma once

#include "Brennix/World/AI/Strategy.h"

#include <cstddef>
#include <vector>

namespace brennix::world {

class City;
class Player;
class Tile;

namespace ai {

// A computer player's view of one of its cities: five weights of its own (building slots,
// construction, influence radius, loyalty, population limit) and the city's tiles with free
// building slots or without fungus. Every other weight is the player strategy's. The player
// strategy's update refreshes it on a worker; the city only makes and frees it.
class CityStrategy : public Strategy {
public:
    // The numbers of the weights a city answers itself.
    static constexpr std::size_t tileAcquisitionNumber = Weights::buildingSlots;
    static constexpr std::size_t constructionNumber = Weights::construction;
    static constexpr std::size_t influenceRadiusNumber = Weights::influenceRadius;
    static constexpr std::size_t loyaltyNumber = Weights::loyalty;
    static constexpr std::size_t populationLimitNumber = Weights::populationLimit;

    explicit CityStrategy(City& city) : city(city) {}

    double getBuildingSlotsWeight() const override { return buildingSlotsWeight; }
    double getConstructionWeight() const override { return constructionWeight; }
    double getInfluenceRadiusWeight() const override { return influenceRadiusWeight; }
    double getLoyaltyWeight() const override { return loyaltyWeight; }
    double getPopulationLimitWeight() const override { return populationLimitWeight; }
    // The city's player.
    Player& getPlayer() const override;

    // Sets one of the city's own five; asserts that the number is one of them.
    void setWeight(std::size_t number, double value);
    // The building-slot weight: how much the city wants more tiles to build on.
    double getTileAcquisitionWeight() const { return buildingSlotsWeight; }

    // The city's own weights from its buildings, slots, reach, loyalty and people; buildings
    // whose upkeep the player cannot pay are switched off, all others on.
    void update();
    // Switches on every building, then off those that consume a resource the player would run
    // short of (never a construction, a building that may not be switched off, one that yields
    // 5 or more loyalty, or one without which the player would run short of what it makes).
    void updateBuildings();
    // The city's tiles with building slots left and those without fungus.
    void updateTiles();

    const std::vector<Tile*>& getFreeSlotTiles() const { return freeSlotTiles; }
    const std::vector<Tile*>& getPlantableTiles() const { return plantableTiles; }
    std::vector<Tile*>& getFreeTileSlots() { return freeSlotTiles; }
    const std::vector<Tile*>& getFreeTileSlots() const { return freeSlotTiles; }
    std::vector<Tile*>& getFungusFreeTiles() { return plantableTiles; }
    const std::vector<Tile*>& getFungusFreeTiles() const { return plantableTiles; }

private:
    double buildingSlotsWeight = 0.5;
    std::vector<Tile*> freeSlotTiles;
    std::vector<Tile*> plantableTiles;
    City& city;
    double constructionWeight = 0.0;
    double influenceRadiusWeight = 0.5;
    double loyaltyWeight = 0.5;
    double populationLimitWeight = 0.5;
};

} // namespace ai
} // namespace brennix::world
