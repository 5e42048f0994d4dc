#include "Brennix/Scene/CameraManager.h"

#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"

#include <algorithm>
#include <cmath>

namespace brennix::scene {

using ferun::core::Vector;

namespace {

constexpr double pi = 3.1415927;

} // namespace

CameraManager::CameraManager(Scene& scene) : ferun::scene::Component(&scene), gameScene(scene)
{
    addUpdateQueue(scene.getUpdateQueueManager().get("Serial"));
}

Vector CameraManager::clamp(const Vector& point) const
{
    const Vector extent = gameScene.getWorld().getMapExtent();
    Vector result = point;
    result.x = std::min(std::max(result.x, 512.0f), extent.x - 512.0f);
    result.y = std::min(std::max(result.y, 444.0f), extent.y - 444.0f);
    result.z = std::min(std::max(result.z, 0.0f), extent.z);
    return result;
}

void CameraManager::moveTo(const Vector& target, double duration)
{
    destination = clamp(target);
    moveDuration = duration;
}

void CameraManager::focusStartTile()
{
    const world::Tile* startTile = gameScene.getWorld().getControlledPlayer().getStartTile();
    FERUN_ASSERT(startTile);
    destination = clamp(startTile->getPosition());
    moveDuration = 0;
}

void CameraManager::clearScrollInputs()
{
    keys = {};
    edges = {};
}

void CameraManager::update(double frameTime)
{
    // Read every frame: the settings screen changes them while a game runs.
    ferun::core::Configuration& configuration = gameScene.getCore().getConfiguration();
    const double acceleration = configuration.getDouble("General/ScrollAcceleration");
    const double speed = configuration.getDouble("General/ScrollSpeed");
    // An acceleration of 1 or more follows the inputs at once; 0 or less keeps the velocity.
    const double blend = acceleration >= 1 ? 1.0 : std::clamp(frameTime * 10 * std::max(acceleration, 0.0), 0.0, 1.0);
    velocityY += blend * (((edges.up - edges.down) + (keys.up - keys.down)) * speed - velocityY);
    velocityX += blend * (((edges.right - edges.left) + (keys.right - keys.left)) * speed - velocityX);
    if (std::hypot(velocityX, velocityY) > 0.001) {
        // Both points move together, so scrolling never lags behind a move in progress.
        const auto dx = static_cast<float>(velocityX * frameTime * 4000);
        const auto dy = static_cast<float>(velocityY * frameTime * 4000);
        destination = clamp(Vector(destination.x + dx, destination.y + dy, destination.z, destination.w));
        position = clamp(Vector(position.x + dx, position.y + dy, position.z, position.w));
    }

    const Vector way = destination - position;
    const double distance = std::sqrt(double(way.x) * way.x + double(way.y) * way.y + double(way.z) * way.z);
    if (distance > 0.001) {
        const double step = moveDuration > 0 ? frameTime / moveDuration * distance : distance;
        if (step >= distance) {
            position = destination;
        } else {
            const auto factor = static_cast<float>(step / distance);
            position = clamp(Vector(position.x + way.x * factor, position.y + way.y * factor,
                                    position.z + way.z * factor, position.w));
        }
    }

    const double gap = std::abs(targetZoom - zoom);
    zooming = gap > 0.001;
    if (zooming) {
        const double step = std::max(0.001, frameTime / zoomDuration * gap);
        zoom = targetZoom > zoom ? std::min(targetZoom, zoom + step) : std::max(targetZoom, zoom - step);
    }
    place();
}

void CameraManager::place()
{
    ferun::scene::Camera& camera = gameScene.getSceneCamera();
    // (0, -2500, 0) turned about (-1, 0, 0): up and behind the look-at point.
    const double angle = (30.0 * zoom + 30.0) * pi / 180.0;
    const double distance = 2500.0 * zoom;
    const Vector eye(position.x, static_cast<float>(position.y - distance * std::cos(angle)),
                     static_cast<float>(position.z + distance * std::sin(angle)), position.w);
    camera.setPosition(eye);
    camera.updateTransformation();
    camera.lookAt(position, Vector(0, 0, 1, 0));
    camera.updateTransformation();
}

} // namespace brennix::scene
