#pragma once

#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Map/TileListener.h"
#include "Brennix/World/Unit/TraitListener.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Message/WorldListener.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class Player;

// What one player did over a game: three series with one value per processed turn (economy,
// military, research) and counts and sums by unit, building or resource name, plus whether the
// player ever broke a unit. It learns all of it from the world's messages; the end-of-game
// charts and the achievements read it. Saved with its player. Main thread only.
class Statistics : public BuildingListener,
                   public PlayerListener,
                   public TileListener,
                   public TraitListener,
                   public UnitListener,
                   public WorldListener {
public:
    // Hears the building, player, tile, trait and unit managers and the world from now on.
    explicit Statistics(Player& player);
    Statistics(const Statistics&) = delete;
    Statistics& operator=(const Statistics&) = delete;
    ~Statistics() override;

    using BuildingListener::onMessage;
    using PlayerListener::onMessage;
    using TileListener::onMessage;
    using TraitListener::onMessage;
    using UnitListener::onMessage;
    using WorldListener::onMessage;
    void onMessage(const BuildingAddedMessage& message) override;
    void onMessage(const PlayerResourcesChangedMessage& message) override;
    void onMessage(const TraitAddedMessage& message) override;
    void onMessage(const UnitAddedMessage& message) override;
    void onMessage(const UnitHitpointsChangedMessage& message) override;
    void onMessage(const UnitRemovedMessage& message) override;
    void onMessage(const WorldProcessingCompleteMessage& message) override;

    // First pass only: the three series, then (from "1.6.5") the tables, and (from "1.11.0")
    // the broken-unit flag. Every count is checked against the bytes left; a short or damaged
    // record leaves the packet invalid and the statistics as they were.
    void serialize(ferun::core::Packet& packet) const;
    void deserialize(ferun::core::Packet& packet);

    // Each series divided by the largest value of the same series among the players that are
    // not neutral (0 when that is not above 0; values not above 0 give 0).
    std::vector<double> getEconomyChart() const;
    std::vector<double> getMilitaryChart() const;
    std::vector<double> getResearchChart() const;
    // The same for (4 x military + economy + 0.05 x research) / 3 per turn.
    std::vector<double> getTotalChart() const;

    const std::vector<double>& getEconomy() const { return economy; }
    // (4 x military + economy + 0.05 x research) / 3 per turn, as the total's chart weighs them.
    std::vector<double> getTotals() const;
    const std::vector<double>& getMilitary() const { return military; }
    const std::vector<double>& getResearch() const { return research; }
    const std::map<std::string, std::uint32_t>& getBuildingsAdded() const { return buildingsAdded; }
    const std::map<std::string, double>& getDamageDealt() const { return damageDealt; }
    const std::map<std::string, double>& getDamageTaken() const { return damageTaken; }
    const std::map<std::string, double>& getResourcesGained() const { return resourcesGained; }
    const std::map<std::string, std::uint32_t>& getUnitsAdded() const { return unitsAdded; }
    const std::map<std::string, std::uint32_t>& getUnitsKilled() const { return unitsKilled; }
    const std::map<std::string, std::uint32_t>& getUnitsLost() const { return unitsLost; }
    bool hasBrokenUnit() const { return brokeUnit; }

private:
    // The world re-announces what a save held: nothing of that is new.
    bool isReplaying() const;

    std::map<std::string, std::uint32_t> buildingsAdded;
    std::map<std::string, double> damageDealt;
    std::map<std::string, double> damageTaken;
    std::vector<double> economy;
    std::vector<double> military;
    bool brokeUnit = false;
    Player& player;
    std::vector<double> research;
    std::map<std::string, double> resourcesGained;
    std::map<std::string, std::uint32_t> unitsAdded;
    std::map<std::string, std::uint32_t> unitsKilled;
    std::map<std::string, std::uint32_t> unitsLost;
};

} // namespace brennix::world
