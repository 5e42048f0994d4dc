#pragma once

#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Ferun/Scene/SimpleModel.h"

namespace brennix::world {
class StasimorDomeModel;
}

namespace brennix::scene::feature {

// A dome over the tile centre, built from its blueprint and drawn by its own pipeline, turning
// counter-clockwise at 15 degrees a second when its blueprint puts it into an update queue.
class StasimorDome : public GenericFeature<ferun::scene::SimpleModel> {
public:
    StasimorDome(Scene& scene, const world::Feature& feature, const world::StasimorDomeModel& model);

    void update(double frameTime) override;
    // The inverse of the model-view matrix, then the model-view-projection.
    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;

    float getAngle() const { return angle; }

private:
    float angle = 0.0f;
};

} // namespace brennix::scene::feature
