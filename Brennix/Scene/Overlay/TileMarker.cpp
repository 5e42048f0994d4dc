#include "Brennix/Scene/Overlay/TileMarker.h"

#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brennix::scene::overlay {

using ferun::core::Vector;

TileMarker::TileMarker(Overlay& root, const world::Tile& tile, const Vector& color) : OverlayModel(root, false)
{
    Scene& scene = root.getGameScene();
    addRenderQueue("Overlay3D", nullptr);
    addUpdateQueue(scene.getUpdateQueueManager().get("Parallel0"));
    setColor(color);
    setMaterialByName("Overlay/TileMarker");
    mesh = &getVideo().getMeshManager().get("Overlay/TileMarker", true);
    setPipelineByName("Overlay3D");
    setScale(Vector(50, 50, 100, 1));
    updateTransformation();
    // Over unexplored land the terrain's height would give the land away.
    const bool explored = scene.getWorld().getControlledPlayer().hasExplored(tile);
    const Vector base = explored ? scene.getGround().getPosition(tile.getPosition()) : tile.getPosition();
    restPosition = base + Vector(0, 0, 192, 0);
    setPosition(restPosition);
    updateTransformation();
    restHeight = restPosition.z;
    targetColor = color;
    Tile& sceneTile = scene.getTiles().get(tile.getID());
    sceneTile.playSound("Actions/MarkTile", scene.getGround().getPosition(tile.getPosition()), Vector(0, 0, 0, 0), 1, false);
    sceneTile.addComponent(*this, 0, false);
}

void TileMarker::remove()
{
    targetColor = color;
    restPosition = position;
    state = disappearing;
    time = 0;
}

void TileMarker::setTargetColor(const Vector& value)
{
    targetColor = value;
    color = value;
}

void TileMarker::update(double frameTime)
{
    time += static_cast<float>(frameTime);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (state) {
    case appearing: {
        const float c = std::min(time * 4, 1.0f);
        const float e = std::sin(pi * c / 2);
        setPosition(Vector(restPosition.x, restPosition.y, restPosition.z + (1 - e) * 512, 1));
        updateTransformation();
        color = Vector(targetColor.x, targetColor.y, targetColor.z, targetColor.w * e);
        if (c >= 1) {
            state = idle;
            time = 0;
        }
        break;
    }
    case idle:
        setPosition(Vector(restPosition.x, restPosition.y, restHeight + std::sin(time * pi) * 4, 1));
        updateTransformation();
        break;
    case disappearing: {
        const float c = std::min(time, 1.0f);
        const float e = std::cos(pi * c / 2);
        setPosition(Vector(restPosition.x, restPosition.y, restPosition.z - (1 - e) * 64, 1));
        updateTransformation();
        color = Vector(targetColor.x, targetColor.y, targetColor.z, targetColor.w * e);
        if (c >= 1) {
            state = finished;
            time = 0;
        }
        break;
    }
    default:
        break;
    }
}

} // namespace brennix::scene::overlay
