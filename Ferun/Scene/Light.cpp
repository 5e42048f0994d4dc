#include "Ferun/Scene/Light.h"

#include "Ferun/Scene/Camera.h"

namespace ferun::scene {

Light::Light(Scene* scene, const ferun::core::Vector& position) : Component(scene) { setPosition(position); }

void Light::update(double frameTime)
{
    static_cast<void>(frameTime);
    if (camera != nullptr) {
        const ferun::core::Matrix& world = worldTransformation;
        viewPosition = camera->getView() * ferun::core::Vector(world[12], world[13], world[14], 1);
    }
}

} // namespace ferun::scene
