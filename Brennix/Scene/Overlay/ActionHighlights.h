#pragma once

#include "Brennix/Scene/Overlay/OverlayModel.h"
#include "Ferun/Core/Vector.h"

#include <memory>

namespace brennix::world {
class Tile;
namespace action {
class Action;
}
} // namespace brennix::world

namespace brennix::scene::overlay {

class OverlayMesh;

// Marks every tile the action being aimed may target: red under an enemy unit, green elsewhere;
// a tinted quad 32 above the ground a tile.
class ActionHighlights : public OverlayModel {
public:
    explicit ActionHighlights(Overlay& root);
    ~ActionHighlights() override;

    // Null hides the highlights (the mesh keeps its content).
    void set(const world::action::Action* action);

    // The 320 x 277.5 quad over the tile, 32 above the ground there.
    static void addTileQuad(OverlayMesh& mesh, const Overlay& root, const world::Tile& tile, const ferun::core::Vector& color);

    OverlayMesh& getOverlayMesh() const { return *generated; }

private:
    std::unique_ptr<OverlayMesh> generated;
};

} // namespace brennix::scene::overlay
