#pragma once

#include "Ferun/Scene/ParticleSystem.h"

#include <cstdint>

namespace ferun::scene {

// Particles that play a flip-book over their lives, blending each frame into the next: per
// vertex a position (3 floats), the texture coordinates of both frames (2 each), the weight of
// the second (1) and the particle's colour (4). The flip-book sits inside each variation cell.
class AnimatedParticleSystem : public ParticleSystem {
public:
    explicit AnimatedParticleSystem(Scene* scene);

    // "frameCount" (columns and rows of the flip-book) and "loops" (runs per life) first.
    void deserializeNode(const Node& node) override;
    void updateMesh() override;

    // Columns (x) and rows (y), each at least 1; the frame total is their product.
    void setFrameCount(const ferun::core::Vector& value);
    // Greater than 0.
    void setLoops(float value);
    const ferun::core::Vector& getFrameCount() const { return frameCount; }
    std::int32_t getFrameTotal() const { return frameTotal; }
    float getLoops() const { return loops; }

private:
    ferun::core::Vector frameCount{1, 1, 0, 1};
    std::int32_t frameTotal = 1;
    float loops = 1;
};

} // namespace ferun::scene
