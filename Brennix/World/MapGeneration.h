#pragma once

#include <memory>

namespace brennix::world {

class Player;
class World;

// What the world asks of the map generator, which stands above it: the generator reads and fills
// the whole world, and the world only runs it when a new game starts. The generator's folder
// defines the factory below, so no source of the world's lower folders includes the generator.
class MapGeneration {
public:
    // The generator of a new game's map for the world.
    static std::unique_ptr<MapGeneration> create(World& world);

    MapGeneration() = default;
    MapGeneration(const MapGeneration&) = delete;
    MapGeneration& operator=(const MapGeneration&) = delete;
    virtual ~MapGeneration() = default;

    // Makes the new game's map from the world's seed, options and data.
    virtual void generate() = 0;
    // The player the last generation found no start for (a map too small for its seats); the
    // map is then unfinished. None when every player has its start.
    virtual Player* findPlayerWithoutStart() const = 0;
};

} // namespace brennix::world
