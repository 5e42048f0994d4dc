#pragma once

#include "Brennix/Scene/Overlay/OverlayModel.h"
#include "Brennix/World/Map/TileListener.h"
#include "Ferun/Core/Entity.h"
#include "Ferun/Core/EntityManager.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class Tile;
}

namespace brennix::scene::overlay {

class OverlayMesh;

// Orange strips inside the edges of tiles below a cliff (a neighbour two or more levels
// higher), following the terrain. Built once per tile as the world announces its tiles; shown
// after "Video/ShowCliffHighlights".
class CliffHighlights : public world::TileListener {
public:
    // The strips of one tile, x and y local to it; its entity id is the world tile's.
    class Tile : public OverlayModel, public ferun::core::Entity {
    public:
        // Hangs on layer 2 of the scene tile.
        Tile(Overlay& root, const world::Tile& tile);
        ~Tile() override;

        // One strip per set bit of the mask (bit i: neighbour i is a cliff above).
        void rebuild(std::uint32_t mask);

        const world::Tile& getWorldTile() const { return worldTile; }
        OverlayMesh& getOverlayMesh() const { return *generated; }

    private:
        std::unique_ptr<OverlayMesh> generated;
        const world::Tile& worldTile;
    };

    explicit CliffHighlights(Overlay& root);
    ~CliffHighlights() override;

    void onMessage(const world::TileAddedMessage& message) override;
    void onMessage(const world::TileRemovedMessage& message) override;
    using world::TileListener::onMessage;

    // Shows or hides the existing strips and those built later.
    void setVisible(bool show);
    // Every strip goes.
    void clear();
    // Builds the tile's strips when it lies below a cliff.
    void build(const world::Tile& tile);

    // Bit i set where neighbour i exists, is accessible and stands two or more levels higher.
    // Map-edge tiles count as inaccessible: nobody reaches them, so they mark no cliff.
    static std::uint32_t getCliffMask(const world::Tile& tile);

    bool isShown() const { return show; }
    const ferun::core::EntityManager<Tile>& getTiles() const { return tiles; }

private:
    ferun::core::EntityManager<Tile> tiles;
    Overlay& root;
    bool show = false;
};

} // namespace brennix::scene::overlay
