#pragma once

#include "Brennix/World/Quest/Objective/CountingObjective.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class UnitType;
}

namespace brennix::world::quest::objective {

// The player's units kill "count" units (1 by default) of "unitType", or with "native" any unit
// of the neutral player. With "highlight" the map shows the enemy units of the type.
class KillUnit : public CountingObjective, public UnitListener {
public:
    struct Data {
        std::uint32_t count = 1;
        bool highlight = false;
        bool native = false;
        const UnitType* unitType = nullptr;
    };

    explicit KillUnit(Stage& stage);

    void deserializeNode(const Node& node) override;
    void addToListeners() override;
    void removeFromListeners() override;
    // The native text with the kills and the target, or the type's name before them.
    std::string getDescription() const override;
    // With "highlight": the tiles of the living enemy units of the type, in the units' order.
    std::vector<Tile*> getTiles() const override;
    std::uint32_t getTarget() const override { return data->count; }

    void onMessage(const UnitKilledMessage& message) override;
    void onMessage(const UnitUpdatedMessage& message) override;
    using UnitListener::onMessage;

protected:
    const Data& getKindData() const { return *data; }
    // The name of the type, empty without one.
    std::string getUnitTypeName() const;

private:
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
