#pragma once

#include "Brennix/World/Action/City/Build.h"

#include <memory>

namespace brennix::world {
class FeatureType;
}

namespace brennix::world::action {

// Places a feature of one type on a tile of the group's city when the order is done, for good
// or for a number of turns.
class ConstructFeature : public Build {
public:
    struct Data {
        // Turns the feature lasts; 0: for good.
        double duration = 0.0;
        const FeatureType* featureType = nullptr;
    };

    explicit ConstructFeature(World& world);
    ConstructFeature(const ConstructFeature& other);
    ~ConstructFeature() override;

    // The action's own reading, then the type joins what the required upgrade unlocks.
    void deserialize(const Node& node) override;
    using Build::deserialize;
    // "duration" and "feature"; the rest to the action's reader.
    void deserializeNode(const Node& node) override;

    // Asserts "data->featureType".
    const FeatureType& getFeatureType() const;
    double getDuration() const { return typeData->duration; }
    const Hintable& getBuildable() const override;
    const BuildableResource* findBuildableType() const override;
    std::string getDefaultIcon() const override;

    // The feature on the order's tile, FeatureAddedMessage, the notification, the group goes
    // idle, then FeatureConstructedMessage.
    void end() override;
    // A tile of the city without a feature of the type. Asserts "targetTile".
    bool isValid(const Tile* targetTile) const override;
    // Fungus on a tile with building slots: the food weight where a building there yields food,
    // else 0.1; 0 for every other case. Asserts "targetTile".
    double getScore(const Tile* targetTile) const override;
    // The hint of the feature the group would lay, with the order's requirements and cost.
    std::string getHint(const HintParameters& parameters) const override;
    // The city's tiles without fungus, as the city's strategy lists them.
    void addOrders(ai::OrderAgent& agent) override;

private:
    std::shared_ptr<Data> typeData;
};

} // namespace brennix::world::action
