#pragma once

#include <cstddef>

namespace brennix::world {

class Player;

namespace ai {

// What a computer player currently wants, as 25 weights between 0 and 1 that the actions' scores
// multiply in: the building-slot shortage, then one per "Increase...Score" kind. A player's
// strategy answers all of them; a city's answers five itself and its player's strategy the rest.
// Plain doubles behind one virtual call, so scoring on any worker reads them without a lock.
class Strategy {
public:
    // The weights by number, in the order of the getters below.
    struct Weights {
        enum : std::size_t {
            buildingSlots = 1,
            aircraft,
            aircraftProduction,
            biomass,
            cities,
            colonizers,
            colonizersProduction,
            construction,
            energy,
            food,
            heroes,
            heroesProduction,
            infantry,
            infantryProduction,
            influenceRadius,
            influence,
            loyalty,
            ore,
            populationLimit,
            support,
            supportProduction,
            requisitions,
            research,
            vehicles,
            vehiclesProduction,
        };
    };
    static constexpr std::size_t weightCount = 25;

    Strategy() = default;
    Strategy(const Strategy&) = delete;
    Strategy& operator=(const Strategy&) = delete;
    virtual ~Strategy() = default;

    // Each reads the owner player's strategy unless a city answers it itself.
    virtual double getBuildingSlotsWeight() const;
    virtual double getAircraftWeight() const;
    virtual double getAircraftProductionWeight() const;
    virtual double getBiomassWeight() const;
    virtual double getCitiesWeight() const;
    virtual double getColonizersWeight() const;
    virtual double getColonizersProductionWeight() const;
    virtual double getConstructionWeight() const;
    virtual double getEnergyWeight() const;
    virtual double getFoodWeight() const;
    virtual double getHeroesWeight() const;
    virtual double getHeroesProductionWeight() const;
    virtual double getInfantryWeight() const;
    virtual double getInfantryProductionWeight() const;
    virtual double getInfluenceRadiusWeight() const;
    virtual double getInfluenceWeight() const;
    virtual double getLoyaltyWeight() const;
    virtual double getOreWeight() const;
    virtual double getPopulationLimitWeight() const;
    virtual double getSupportWeight() const;
    virtual double getSupportProductionWeight() const;
    virtual double getRequisitionsWeight() const;
    virtual double getResearchWeight() const;
    virtual double getVehiclesWeight() const;
    virtual double getVehiclesProductionWeight() const;
    // The player itself, or the city's player.
    virtual Player& getPlayer() const = 0;

    // Weight number 1 to 25 through its getter; asserts the number.
    double getWeight(std::size_t number) const;

private:
    double getPlayerWeight(std::size_t number) const;
};

} // namespace ai
} // namespace brennix::world
