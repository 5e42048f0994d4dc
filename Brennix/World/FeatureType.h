#pragma once

#include "Brennix/World/BuildableResource.h"

namespace brennix::world {

// One kind of map feature. Its category, model, terrain objects, exploration rules and rewards
// join with the features on the map.
class FeatureType : public BuildableResource {
public:
    FeatureType(World& world, const std::string& name, const std::filesystem::path& path);
    ~FeatureType() override;

    std::string getKeyPrefix() const override { return "Features/"; }
    void load() override;
};

} // namespace brennix::world
