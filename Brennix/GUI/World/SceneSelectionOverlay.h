#pragma once

#include "Brennix/GUI/World/SelectionOverlay.h"

namespace brennix::scene {
class Scene;
}

namespace brennix::gui::world {

class WorldScreen;

// The selection controller's marks drawn by the scene's overlays. The scene makes its overlays
// when it is set up; without a scene, or before its set-up, every mark is dropped.
class SceneSelectionOverlay : public SelectionOverlay {
public:
    explicit SceneSelectionOverlay(WorldScreen& screen);

    void setSelectionCircle(const brennix::world::Unit* unit) override;
    void setTargetCircle(const brennix::world::Tile* tile, bool valid) override;
    void setMovementArea(const std::vector<brennix::world::Tile*>& tiles) override;
    void setMovementLine(const brennix::world::Path* path) override;
    void setActionHighlights(const brennix::world::action::Action* action) override;
    void setAttackHighlights(const brennix::world::Unit* unit, const brennix::world::Tile* tile) override;
    void setTipHighlights(const std::vector<brennix::world::Tile*>& tiles) override;
    void setRallyLine(const brennix::world::City* city) override;

private:
    // The set-up scene, or null.
    brennix::scene::Scene* findScene() const;

    WorldScreen& screen;
};

} // namespace brennix::gui::world
