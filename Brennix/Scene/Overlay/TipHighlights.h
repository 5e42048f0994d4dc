#pragma once

#include "Brennix/Scene/Overlay/OverlayModel.h"
#include "Ferun/Scene/Container.h"

#include <memory>
#include <vector>

namespace brennix::world {
class Tile;
}

namespace brennix::scene::overlay {

// Flat quads pulsing on the tiles a tutorial tip or the targeted action points at, each on
// layer 0 of its tile's scene tile.
class TipHighlights : public ferun::scene::Container {
public:
    // One pulsing quad.
    class Model : public OverlayModel {
    public:
        Model(Overlay& root, TipHighlights& owner);
        ~Model() override;

        TipHighlights& getOwner() const { return owner; }

    private:
        TipHighlights& owner;
    };

    explicit TipHighlights(Overlay& root);
    ~TipHighlights() override;

    // One quad a tile, reused across calls; the pulse restarts when their number changes. A tile
    // without a scene tile fails with "Entity does not exist.".
    void set(const std::vector<const world::Tile*>& tiles);
    void update(double frameTime) override;

    const std::vector<std::unique_ptr<Model>>& getModels() const { return models; }
    float getTime() const { return time; }

private:
    std::vector<std::unique_ptr<Model>> models;
    Overlay& root;
    float time = 0;
};

} // namespace brennix::scene::overlay
