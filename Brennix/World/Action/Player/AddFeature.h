#pragma once

#include "Brennix/World/Type/Action.h"

#include <memory>

namespace brennix::world {
class FeatureType;
}

namespace brennix::world::action {

// The map tool that places a feature of one type on a tile at once; every faction has one per
// feature type, named "AddFeature/" and the type's name.
class AddFeature : public Action {
public:
    struct Data {
        const FeatureType* featureType;
    };

    explicit AddFeature(const FeatureType& type);
    // Shares the type record.
    AddFeature(const AddFeature& other);
    ~AddFeature() override;

    // Runs at once, costs nothing and uses no charge.
    void execute(Tile* target) override;
    bool isValid(const Tile* target) const override;

    const FeatureType& getFeatureType() const { return *typeData->featureType; }

private:
    std::shared_ptr<Data> typeData;
};

} // namespace brennix::world::action
