#pragma once

#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/Quest/Objective/CountingObjective.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class Building;
class BuildingType;
}

namespace brennix::world::quest::objective {

// The player owns "count" constructed buildings (1 by default) of "buildingType": those standing
// at the start, then one more for each whose construction completes. Without a type nothing
// matches.
class ConstructBuilding : public CountingObjective, public BuildingListener {
public:
    struct Data {
        const BuildingType* buildingType = nullptr;
        std::uint32_t count = 1;
    };

    explicit ConstructBuilding(Stage& stage);

    // "buildingType", "count".
    void deserializeNode(const Node& node) override;
    void addToListeners() override;
    void removeFromListeners() override;
    // The type's name, the count and the target.
    std::string getDescription() const override;
    // Counts the player's constructed buildings of the type in id order, stopping once complete.
    void start() override;
    std::uint32_t getTarget() const override { return data->count; }

    void onMessage(const BuildingConstructedMessage& message) override;
    using BuildingListener::onMessage;

protected:
    // A building of the player and of the type.
    bool matches(const Building& building) const;
    // One matching building counted (by the start scan or its message).
    virtual void count(const Building& building);
    const Data& getKindData() const { return *data; }

private:
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
