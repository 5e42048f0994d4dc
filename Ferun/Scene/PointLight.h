#pragma once

#include "Ferun/Scene/Light.h"

namespace ferun::scene {

// A light that shines from one point: the kind the game lights its map with.
class PointLight : public Light {
public:
    PointLight(Scene* scene, const ferun::core::Vector& position) : Light(scene, position) {}
};

} // namespace ferun::scene
