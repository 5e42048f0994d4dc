#pragma once

#include "Ferun/Core/ResourceFactory.h"

#include <memory>

namespace brennix::world {

class World;

// Makes the unloaded type of one name and file for a world registry, bound to the world.
template <typename T>
class WorldResourceFactory : public ferun::core::ResourceFactory<T> {
public:
    explicit WorldResourceFactory(World& world) : world(world) {}

    std::unique_ptr<T> create(const std::string& name, const std::filesystem::path& file) override
    {
        return std::make_unique<T>(world, name, file);
    }

private:
    World& world;
};

} // namespace brennix::world
