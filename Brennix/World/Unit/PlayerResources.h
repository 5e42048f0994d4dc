#pragma once

#include "Brennix/World/Unit/ResourceBlocks.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {
class Player;
class Tile;
} // namespace brennix::world

namespace brennix::world::resource {

class UnitResources;

// A player's stockpiles, research progress, shortage factors and the player-wide breakdown of
// per-turn income by source, summed from its units, cities and outposts. compute runs the
// resource jobs on the world's two pools; applyIncome adds the income at the end of a turn.
class PlayerResources : public Resources,
                        public ResourcesFromAdjacentBuildings,
                        public ResourcesFromBuildings,
                        public ResourcesFromDestruction,
                        public ResourcesFromFeatures,
                        public ResourcesFromLoyalty,
                        public ResourcesFromPopulation,
                        public ResourcesFromShortage,
                        public ResourcesFromTiles,
                        public ResourcesFromUnits,
                        public ferun::core::Serializable {
public:
    // A shortage factor falls by this much each turn end the stockpile would go negative, to
    // this floor.
    static constexpr double shortageStep = 0.1;
    static constexpr double shortageFloor = 0.5;

    explicit PlayerResources(Player& player);
    PlayerResources(const PlayerResources&) = delete;
    PlayerResources& operator=(const PlayerResources&) = delete;
    ~PlayerResources() override;

    // Rebuilds the blocks, the harvested tiles and the population (main thread). A failing job
    // reaches the caller once all jobs are done.
    void compute();
    // The end of a turn: shortage factors first, then each stockpile the faction uses.
    void applyIncome();
    void reset();
    // The smallest factor among the stockpiles the block consumes; 1 when it consumes none.
    double getShortageFactor(const AllResources& block) const;

    double getBiomass() const { return biomass; }
    double getEnergy() const { return energy; }
    double getFood() const { return food; }
    double getInfluence() const { return influence; }
    double getOre() const { return ore; }
    double getRequisitions() const { return requisitions; }
    double getResearch() const { return research; }
    double getBiomassShortageFactor() const { return biomassShortageFactor; }
    double getEnergyShortageFactor() const { return energyShortageFactor; }
    double getFoodShortageFactor() const { return foodShortageFactor; }
    double getInfluenceShortageFactor() const { return influenceShortageFactor; }
    double getOreShortageFactor() const { return oreShortageFactor; }
    double getRequisitionsShortageFactor() const { return requisitionsShortageFactor; }
    std::uint32_t getPopulation() const { return population; }
    // Outposts of the player that its units harvest, in tile id order.
    const std::vector<Tile*>& getHarvestedTiles() const { return harvestedTiles; }

    // Each stores the stockpile when the faction uses the resource and, asked to, announces the
    // change with PlayerResourcesChangedMessage; a value that is not finite is refused with a
    // warning.
    void setBiomass(double value, bool notify);
    void setEnergy(double value, bool notify);
    void setFood(double value, bool notify);
    void setInfluence(double value, bool notify);
    void setOre(double value, bool notify);
    void setRequisitions(double value, bool notify);
    void setResearch(double value, bool notify);

    // Thirteen doubles: each stockpile and its factor, then the research progress. A value that
    // is not finite, or a factor outside [0.5, 1], fails the record.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

private:
    void set(double& stockpile, bool used, double value, bool notify, const char* name);

    double biomass = 0.0;
    double biomassShortageFactor = 1.0;
    double energy = 0.0;
    double energyShortageFactor = 1.0;
    double food = 0.0;
    double foodShortageFactor = 1.0;
    std::vector<Tile*> harvestedTiles;
    double influence = 0.0;
    double influenceShortageFactor = 1.0;
    double ore = 0.0;
    double oreShortageFactor = 1.0;
    Player& player;
    std::uint32_t population = 1;
    double requisitions = 0.0;
    double requisitionsShortageFactor = 1.0;
    double research = 0.0;
    // The records of the living units of the last computation, in unit order.
    std::vector<std::unique_ptr<UnitResources>> unitRecords;
};

} // namespace brennix::world::resource
