#include "Brennix/Scene/Overlay/SelectionCircle.h"

#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>

namespace brennix::scene::overlay {

using ferun::core::Vector;

SelectionCircle::SelectionCircle(Overlay& root) : OverlayModel(root, false)
{
    Scene& scene = root.getGameScene();
    mesh = &getVideo().getMeshManager().get("Overlay/SelectionCircle", true);
    setMaterialByName("Overlay/SelectionCircle");
    setPipelineByName("Overlay3D");
    setScale(Vector(144, 144, 1, 1));
    updateTransformation();
    addRenderQueue("Overlay3D", nullptr);
    addUpdateQueue(scene.getUpdateQueueManager().get("Parallel0"));
}

SelectionCircle::~SelectionCircle() { removeFromParent(); }

void SelectionCircle::set(const world::Unit* unit)
{
    if (unit == nullptr) {
        group = nullptr;
        elapsed = 0;
        removeFromParent();
        return;
    }
    if (group != nullptr && &group->getUnit() == unit) {
        return;
    }
    group = &root.getGameScene().getUnitGroupManager().get(unit->getID());
    elapsed = 0;
    attach();
}

void SelectionCircle::attach()
{
    Scene& scene = root.getGameScene();
    scene.getTiles().get(group->getUnit().getTile().getID()).addComponent(*this, 3, false);
}

void SelectionCircle::update(double frameTime)
{
    if (group == nullptr) {
        return;
    }
    elapsed += frameTime;
    attach();
    const Vector center = group->getCenter();
    const float drop = static_cast<float>(std::max(0.125 - elapsed, 0.0));
    setPosition(Vector(center.x, center.y, root.getGroundLevel(center) + 32 + drop * 2048, 1));
    updateTransformation();
    // A full turn every 20 s, clockwise seen from above.
    setRotation(rotation * ferun::core::Math::getRotationMatrix(Vector(0, 0, 1, 0), -static_cast<float>(frameTime / 20 * 360)));
    updateTransformation();
    const world::Player& owner = group->getUnit().getPlayer();
    const world::Player& controlled = root.getGameScene().getWorld().getControlledPlayer();
    const char* name = &owner == &controlled ? "Scene/Green" : controlled.isAlly(owner) ? "Scene/Turquoise" : "Scene/Red";
    setColor(root.getNamedColor(name, (1 - drop * 8) * 0.75f));
}

} // namespace brennix::scene::overlay
