#pragma once

#include "Ferun/Scene/ParticleSystem.h"

namespace ferun::scene {

// Particles drawn as quads showing one cell of the texture sheet each: per vertex a position
// (3 floats), a texture coordinate (2) and the particle's colour (4).
class SimpleParticleSystem : public ParticleSystem {
public:
    explicit SimpleParticleSystem(Scene* scene);

    void updateMesh() override;
};

} // namespace ferun::scene
