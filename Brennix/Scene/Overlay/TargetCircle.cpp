#include "Brennix/Scene/Overlay/TargetCircle.h"

#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::overlay {

using ferun::core::Vector;

TargetCircle::TargetArrow::TargetArrow(Overlay& root) : OverlayModel(root, false)
{
    setAbsoluteCoordinates(true);
    setPipelineByName("Overlay3D");
    setScale(Vector(48, 48, 48, 1));
    mesh = &getVideo().getMeshManager().get("Overlay/TargetArrow", true);
    setMaterialByName("Overlay/TargetArrow");
    updateTransformation();
    addRenderQueue("Overlay3D", nullptr);
}

TargetCircle::TargetCircle(Overlay& root) : OverlayModel(root, true)
{
    mesh = &getVideo().getMeshManager().get("QuadTextured3D", true);
    setScale(Vector(128, 128, 1, 1));
    updateTransformation();
    addRenderQueue("DefaultTexturedOverlay", nullptr);
    setVisible(false);
    arrow = std::make_unique<TargetArrow>(root);
    add(*arrow);
}

TargetCircle::~TargetCircle() { arrow.reset(); }

void TargetCircle::set(const world::Tile* tile, bool valid)
{
    if (tile == nullptr) {
        setVisible(false);
        return;
    }
    setVisible(true);
    setMaterialByName(valid ? "Overlay/TargetCircleValid" : "Overlay/TargetCircleInvalid");
    setColor(root.getNamedColor(valid ? "Scene/Green" : "Scene/Red", 0.75f));
    setPosition(tile->getPosition());
    updateTransformation();
    Scene& scene = root.getGameScene();
    // Over unexplored land the terrain's height would give the land away.
    const bool explored = scene.getWorld().getControlledPlayer().hasExplored(*tile);
    const Vector base = explored ? scene.getGround().getPosition(tile->getPosition()) : tile->getPosition();
    arrow->setPosition(base + Vector(0, 0, 96, 0));
    arrow->updateTransformation();
    arrow->setColor(getColor());
}

} // namespace brennix::scene::overlay
