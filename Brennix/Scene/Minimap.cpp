#include "Brennix/Scene/Minimap.h"

#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Scene/Camera.h"

namespace brennix::scene {

namespace {

// The camera looks down on the map from far above it.
constexpr float cameraHeight = 5000;

} // namespace

Minimap::Minimap(Scene& scene) : ferun::scene::Component(&scene), gameScene(scene)
{
    camera = std::make_unique<ferun::scene::Camera>(&scene);
    camera->setPerspective(false);
    camera->updateTransformation();
    camera->lookAt(ferun::core::Vector(0, 0, -1, 1), ferun::core::Vector(0, 1, 0, 0));
    camera->setPosition(ferun::core::Vector(0, 0, cameraHeight, 1));
    camera->updateTransformation();
}

Minimap::~Minimap() = default;

void Minimap::setSize(const ferun::core::Vector& value)
{
    size = ferun::core::Vector(value.x, value.y, 0, 0);
}

void Minimap::updateFrustum()
{
    const ferun::core::Vector extent = gameScene.getWorld().getMapExtent();
    ferun::scene::Camera::Bounds bounds;
    bounds.left = 0;
    bounds.right = extent.x;
    bounds.bottom = 0;
    bounds.top = extent.y;
    bounds.near = 1;
    bounds.far = 10000;
    const ferun::scene::Camera::Bounds& current = camera->getFrustum();
    if (current.right != bounds.right || current.top != bounds.top || current.left != 0 || current.bottom != 0) {
        camera->setFrustum(bounds);
    }
    camera->updateTransformation();
}

ferun::core::Vector Minimap::getMapPoint(const ferun::core::Vector& position)
{
    updateFrustum();
    const ferun::core::Vector device((position.x - 0.5f) * 2, (position.y - 0.5f) * 2, 0, 1);
    ferun::core::Vector point = camera->getViewProjection().getInverse() * device;
    if (point.w != 0 && point.w != 1) {
        point = ferun::core::Vector(point.x / point.w, point.y / point.w, point.z / point.w, 1);
    }
    return point;
}

void Minimap::pick(const ferun::core::Vector& position)
{
    gameScene.getCameraManager().moveTo(getMapPoint(position), 0.04);
}

} // namespace brennix::scene
