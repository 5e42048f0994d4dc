#pragma once

#include <cstddef>
#include <vector>

namespace brennix::world {

class City;
class Player;
class Tile;

namespace ai {

// A computer player's view of one of its cities: five weights of its own (tile acquisition,
// construction, influence radius, loyalty, population limit) and the city's tiles with free
// building slots or without fungus. Every other weight is the player strategy's. The computer
// player's per-turn city update writes it; the city only makes and frees it.
class CityStrategy {
public:
    // The numbers of the weights a city answers itself, in the player strategy's numbering.
    static constexpr std::size_t tileAcquisitionNumber = 1;
    static constexpr std::size_t constructionNumber = 8;
    static constexpr std::size_t influenceRadiusNumber = 15;
    static constexpr std::size_t loyaltyNumber = 17;
    static constexpr std::size_t populationLimitNumber = 19;

    explicit CityStrategy(City& city) : city(city) {}

    // Weight number 1 to 25: the city's own for its five, else the player strategy's.
    double getWeight(std::size_t number) const;
    // Sets one of the city's own five; asserts that the number is one of them.
    void setWeight(std::size_t number, double value);
    // The city's player.
    Player& getPlayer() const;

    double getTileAcquisitionWeight() const { return tileAcquisitionWeight; }
    double getConstructionWeight() const { return constructionWeight; }
    double getInfluenceRadiusWeight() const { return influenceRadiusWeight; }
    double getLoyaltyWeight() const { return loyaltyWeight; }
    double getPopulationLimitWeight() const { return populationLimitWeight; }

    std::vector<Tile*>& getFreeTileSlots() { return freeTileSlots; }
    const std::vector<Tile*>& getFreeTileSlots() const { return freeTileSlots; }
    std::vector<Tile*>& getFungusFreeTiles() { return fungusFreeTiles; }
    const std::vector<Tile*>& getFungusFreeTiles() const { return fungusFreeTiles; }

private:
    double tileAcquisitionWeight = 0.5;
    std::vector<Tile*> freeTileSlots;
    std::vector<Tile*> fungusFreeTiles;
    City& city;
    double constructionWeight = 0.0;
    double influenceRadiusWeight = 0.5;
    double loyaltyWeight = 0.5;
    double populationLimitWeight = 0.5;
};

} // namespace ai
} // namespace brennix::world
