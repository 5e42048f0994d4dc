#include "Brennix/GUI/World/SceneSelectionOverlay.h"

#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Scene/Overlay/ActionHighlights.h"
#include "Brennix/Scene/Overlay/AttackHighlights.h"
#include "Brennix/Scene/Overlay/MovementArea.h"
#include "Brennix/Scene/Overlay/MovementLine.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/RallyLine.h"
#include "Brennix/Scene/Overlay/SelectionCircle.h"
#include "Brennix/Scene/Overlay/TargetCircle.h"
#include "Brennix/Scene/Overlay/TipHighlights.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"

#include <set>

namespace brennix::gui::world {

SceneSelectionOverlay::SceneSelectionOverlay(WorldScreen& screen) : screen(screen) {}

brennix::scene::Scene* SceneSelectionOverlay::findScene() const
{
    brennix::scene::Scene* scene = screen.getScene();
    return scene != nullptr && scene->isSetUp() ? scene : nullptr;
}

void SceneSelectionOverlay::setSelectionCircle(const brennix::world::Unit* unit)
{
    if (brennix::scene::Scene* scene = findScene()) {
        // A unit the scene has not shown yet (made this frame, or during a rebuild) has no
        // circle until it is selected again.
        const bool shown = unit != nullptr && scene->getUnitGroupManager().find(unit->getID()) != nullptr &&
                           scene->getTiles().find(unit->getTile().getID()) != nullptr;
        scene->getOverlay().getSelectionCircle().set(shown ? unit : nullptr);
    }
}

void SceneSelectionOverlay::setTargetCircle(const brennix::world::Tile* tile, bool valid)
{
    if (brennix::scene::Scene* scene = findScene()) {
        const bool shown = tile != nullptr && scene->getTiles().find(tile->getID()) != nullptr;
        scene->getOverlay().getTargetCircle().set(shown ? tile : nullptr, valid);
    }
}

void SceneSelectionOverlay::setMovementArea(const std::vector<brennix::world::Tile*>& tiles)
{
    if (brennix::scene::Scene* scene = findScene()) {
        scene->getOverlay().getMovementArea().set(std::set<const brennix::world::Tile*>(tiles.begin(), tiles.end()));
    }
}

void SceneSelectionOverlay::setMovementLine(const brennix::world::Path* path)
{
    if (brennix::scene::Scene* scene = findScene()) {
        scene->getOverlay().getMovementLine().set(path);
    }
}

void SceneSelectionOverlay::setActionHighlights(const brennix::world::action::Action* action)
{
    if (brennix::scene::Scene* scene = findScene()) {
        scene->getOverlay().getActionHighlights().set(action);
    }
}

void SceneSelectionOverlay::setAttackHighlights(const brennix::world::Unit* unit, const brennix::world::Tile* tile)
{
    if (brennix::scene::Scene* scene = findScene()) {
        scene->getOverlay().getAttackHighlights().set(unit, tile);
    }
}

void SceneSelectionOverlay::setTipHighlights(const std::vector<brennix::world::Tile*>& tiles)
{
    if (brennix::scene::Scene* scene = findScene()) {
        scene->getOverlay().getTipHighlights().set(std::vector<const brennix::world::Tile*>(tiles.begin(), tiles.end()));
    }
}

void SceneSelectionOverlay::setRallyLine(const brennix::world::City* city)
{
    if (brennix::scene::Scene* scene = findScene()) {
        scene->getOverlay().getRallyLine().set(city);
    }
}

} // namespace brennix::gui::world
