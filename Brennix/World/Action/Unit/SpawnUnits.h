#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {
class UnitType;
}

namespace brennix::world::action {

// A unit brings forth one unit of a type on its own tile per use; the newcomer walks at once to
// the best free tile nearby. A computer player keeps using it until a number of such units born
// on the spawner's present tile are alive.
class SpawnUnits : public UnitAction {
public:
    struct Data {
        // Living units of the type born on the spawner's tile a computer player aims for.
        std::int32_t countMax = 1;
        const UnitType* unitType = nullptr;
    };

    explicit SpawnUnits(World& world);
    SpawnUnits(const SpawnUnits& other);
    ~SpawnUnits() override;

    // "countMax" and "unit"; the rest to the unit action's reader.
    void deserializeNode(const Node& node) override;
    using UnitAction::deserialize;

    // Asserts "data->unitType".
    const UnitType& getUnitType() const;
    std::int32_t getCountMax() const { return typeData->countMax; }

    // The unit action's test, and a free tile exists nearby for a new unit.
    bool canBegin(const Tile* target) const override;
    // The spawner's own tile, while the computer player wants more units of the type here.
    void addOrders(ai::OrderAgent& agent) override;
    // One new unit on the spawner's tile, without a city, walking off. Asserts "freeTile".
    void begin() override;
    double getScore(const Tile* target) const override;
    // The hint of the unit the spawner would bring forth.
    std::string getHint(const HintParameters& parameters) const override;
    // The living units of the player's of the type whose origin is the spawner's present tile
    // number fewer than countMax: the computer player would spawn here.
    bool wantsMoreUnits() const;

    const std::vector<Unit*>& getSpawnedUnits() const { return spawnedUnits; }
    std::vector<Unit*>& getSpawnedUnits() { return spawnedUnits; }

    // After the action's record: pass 2 the spawned units (count and ids). Saves older than
    // 1.5.0 carry eight more bytes in pass 1, which are dropped.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::shared_ptr<Data> typeData;
    std::vector<Unit*> spawnedUnits;
};

} // namespace brennix::world::action
