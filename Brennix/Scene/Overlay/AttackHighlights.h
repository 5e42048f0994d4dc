#pragma once

#include "Brennix/Scene/Overlay/OverlayModel.h"
#include "Ferun/Core/Vector.h"

#include <memory>

namespace brennix::world {
class Actor;
class Tile;
} // namespace brennix::world

namespace brennix::scene::overlay {

class OverlayMesh;

// Marks the units a unit on a tile could attack (red) or capture (blue) from there.
class AttackHighlights : public OverlayModel {
public:
    explicit AttackHighlights(Overlay& root);
    ~AttackHighlights() override;

    // The actor is a unit; either argument null hides the highlights. A tile that holds a
    // capturable or attackable unit is the only one marked; otherwise every such unit in range.
    void set(const world::Actor* actor, const world::Tile* tile);

    OverlayMesh& getOverlayMesh() const { return *generated; }

private:
    ferun::core::Vector attackColor{1, 1, 1, 1};
    ferun::core::Vector captureColor{1, 1, 1, 1};
    std::unique_ptr<OverlayMesh> generated;
};

} // namespace brennix::scene::overlay
