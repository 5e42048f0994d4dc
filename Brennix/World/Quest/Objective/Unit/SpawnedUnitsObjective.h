#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {
class Unit;
class UnitSpawner;
class UnitType;
}

namespace brennix::world::quest::objective {

// Places "count" neutral units of "unitType" near the player's cities at the start and follows
// them until none is left to deal with: each is either done (killed, captured: the kind says
// which) or gone from the world. The units are kept by id; a unit that leaves the world leaves
// the pending list at once, so no id is read after its unit is gone.
class SpawnedUnitsObjective : public Objective, public UnitListener {
public:
    struct Data {
        std::uint32_t count = 0;
        const UnitType* unitType = nullptr;
    };

    static constexpr std::uint32_t noUnit = 0xFFFFFFFFu;

    explicit SpawnedUnitsObjective(Stage& stage);

    // "count", "unitType".
    void deserializeNode(const Node& node) override;
    // Pass 2: the done units, then the pending ones, each a count and one id per entry (-1 for
    // none). Pending ids that name no unit are dropped; the done list keeps its length.
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    // The own text with the done count and the done and pending counts together.
    std::string getDescription() const override;
    // The tiles of the pending units.
    std::vector<Tile*> getTiles() const override;
    void addToListeners() override;
    void removeFromListeners() override;

    // A pending unit leaves the world: it no longer needs dealing with.
    void onMessage(const UnitRemovedMessage& message) override;
    using UnitListener::onMessage;

    const std::vector<std::uint32_t>& getDoneUnits() const { return doneUnits; }
    const std::vector<std::uint32_t>& getPendingUnits() const { return pendingUnits; }
    // The pending units that exist, in list order.
    std::vector<Unit*> findPendingUnits() const;

protected:
    // Asserts "data->unitType" and "data->count > 0", then spawns up to count units of the
    // spawner on tiles near the player's cities, one per tile, until the tiles run out.
    void spawnUnits(UnitSpawner& spawner);
    const Data& getKindData() const { return *data; }
    bool isPending(const Unit& unit) const;
    // Moves a pending unit to the done list; completes when nothing is pending any more.
    void markDone(const Unit& unit);

private:
    // Drops the unit from the pending list; false when it was not there.
    bool dropPending(const Unit& unit);
    void onPendingChanged();

    std::shared_ptr<Data> data;
    std::vector<std::uint32_t> doneUnits;
    std::vector<std::uint32_t> pendingUnits;
};

} // namespace brennix::world::quest::objective
