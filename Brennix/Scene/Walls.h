#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Scene/SimpleModel.h"

#include <memory>
#include <string>

namespace brennix::world {
class Faction;
class Tile;
} // namespace brennix::world

namespace brennix::scene {

class Scene;
class WallsManager;

// The walls of one city tile, one mesh following the terrain: a wall piece on every edge that
// faces a tile of no city, and a tower at the corner after it, for factions whose data switch
// walls on. Its entity id is the world tile's; it hangs in layer 1 of the tile's scene tile.
class Walls : public ferun::scene::SimpleModel, public ferun::core::Entity {
public:
    // The tile must belong to a city. Plays the faction's construct sound on a tile the
    // controlled player sees, unless the world is announcing its entities again (a load).
    Walls(WallsManager& manager, const world::Tile& tile);
    // The mesh leaves the mesh manager and dies after the frames that may still draw it.
    ~Walls() override;

    // The pieces anew from the tile's neighbours; the tile must still belong to a city.
    void build();
    // Under the tile's scene tile (one of a later build replaces the old).
    void attach();

    const world::Tile& getTile() const { return tile; }
    static std::string getMeshName(const world::Tile& tile);

private:
    WallsManager& manager;
    const world::Tile& tile;
};

} // namespace brennix::scene
