#pragma once

#include "Brennix/Scene/Overlay/OverlayModel.h"
#include "Brennix/World/Map/TileListener.h"
#include "Ferun/Core/Entity.h"
#include "Ferun/Core/EntityManager.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class Player;
class Tile;
} // namespace brennix::world

namespace brennix::scene::overlay {

class OverlayMesh;

// The borders of owned land in the owner's colour. A tile belongs to its city's player, or
// without a city to its outpost's owner; every owned tile with a differently owned neighbour has
// a small mesh of its own with one band a border edge, drawn flat outside the tile. Follows the
// world's tile messages.
class Borders : public world::TileListener {
public:
    // The bands of one owned tile, local to it; its entity id is the world tile's.
    class Tile : public OverlayModel, public ferun::core::Entity {
    public:
        // Hangs on layer 1 of the scene tile.
        Tile(Overlay& root, const world::Tile& tile);
        ~Tile() override;

        // One band per set bit of the mask (bit i: the edge towards neighbour i is a border).
        void rebuild(std::uint32_t mask, const world::Player& owner);

        const world::Tile& getWorldTile() const { return worldTile; }
        OverlayMesh& getOverlayMesh() const { return *generated; }

    private:
        std::unique_ptr<OverlayMesh> generated;
        const world::Tile& worldTile;
    };

    explicit Borders(Overlay& root);
    ~Borders() override;

    void onMessage(const world::TileAddedMessage& message) override;
    void onMessage(const world::TileUpdatedMessage& message) override;
    void onMessage(const world::TileRemovedMessage& message) override;
    using world::TileListener::onMessage;

    // The tile's border tile made, rebuilt or dropped after its ownership.
    void refresh(const world::Tile& tile);
    // Every border tile goes.
    void clear();

    // The owner of a tile: its city's player, else its outpost's; null for none.
    static const world::Player* getOwner(const world::Tile& tile);
    // Bit i set where neighbour i is owned otherwise (another city, another outpost owner) or
    // missing: a tile at the map's edge has a border there.
    static std::uint32_t getBorderMask(const world::Tile& tile);

    const ferun::core::EntityManager<Tile>& getTiles() const { return tiles; }

private:
    ferun::core::EntityManager<Tile> tiles;
    Overlay& root;
};

} // namespace brennix::scene::overlay
