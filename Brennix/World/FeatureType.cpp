#include "Brennix/World/FeatureType.h"

#include "Ferun/Core/XMLLoader.h"

namespace brennix::world {

FeatureType::FeatureType(World& world, const std::string& name, const std::filesystem::path& path)
    : BuildableResource(world, name, path)
{
}

FeatureType::~FeatureType() = default;

void FeatureType::load()
{
    ferun::core::XMLLoader("feature").load(*this);
    ferun::core::Resource::load();
}

} // namespace brennix::world
