#pragma once

#include "Brennix/Scene/Overlay/OverlayModel.h"

#include <memory>

namespace brennix::world {
class Tile;
}

namespace brennix::scene::overlay {

// The flat ring on the tile the player aims at, green when the chosen action may target it and
// red when not, with an arrow floating above it.
class TargetCircle : public OverlayModel {
public:
    // The arrow above the circle: placed in world space, hidden with the circle.
    class TargetArrow : public OverlayModel {
    public:
        explicit TargetArrow(Overlay& root);
    };

    explicit TargetCircle(Overlay& root);
    ~TargetCircle() override;

    // Null hides the circle and its arrow.
    void set(const world::Tile* tile, bool valid);

    TargetArrow& getArrow() const { return *arrow; }

private:
    std::unique_ptr<TargetArrow> arrow;
};

} // namespace brennix::scene::overlay
