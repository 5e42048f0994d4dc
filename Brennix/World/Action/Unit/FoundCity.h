#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world::action {

// A unit founds a city of its player on the tile it stands on and then leaves the map. The city
// exists from the moment the order begins; the unit disappears when it ends. The siting rules
// are the deployment's, except that the tile need only be explored and may lie in another
// city's territory.
class FoundCity : public UnitAction {
public:
    struct Data {
        // No city centre may lie closer than this many tiles; 1 to 9.
        std::int32_t minCityDistance = 5;
    };

    explicit FoundCity(World& world);
    // Shares the siting record.
    FoundCity(const FoundCity& other);
    ~FoundCity() override;

    // "minCityDistance"; every other key to the unit action's reader.
    void deserializeNode(const Node& node) override;
    std::string getDescription() const override;

    void registerWith(Actions& actions) override;
    // Never counts as something the unit still has to do.
    bool isAvailable() const override { return false; }
    // Not from inside a transport.
    bool isUsable() const override;
    // A player that has lost founds nothing more.
    bool isExhausted() const override;
    bool canBegin(const Tile* target) const override;
    bool isValid(const Tile* target) const override;
    // The first siting rule the tile breaks, in the order isValid checks them.
    std::string getTileRefusal(const Tile& target) const override;
    double getScore(const Tile* target) const override;
    // Whether the score may be above 0 anywhere: the player wants cities, is not the neutral one,
    // and can pay for this one.
    bool mayScore() const;
    // The score where mayScore holds: the site's worth, less towards the far side of the focus.
    double getSiteScore(const Tile& target) const;
    // The unit's own tile when a city may stand there; better sites are reached by moving.
    void addOrders(ai::OrderAgent& agent) override;
    // The unit leaves its tile and the city is founded there.
    void begin() override;
    // The unit's order ends and it disappears.
    void end() override;
    // The two best explored tiles within three steps of the unit, the better first.
    std::vector<Tile*> getSuggestedTargets() const override;
    bool movesToTarget() const override { return true; }

    std::int32_t getMinCityDistance() const { return foundData->minCityDistance; }

private:
    std::shared_ptr<Data> foundData;
};

} // namespace brennix::world::action
