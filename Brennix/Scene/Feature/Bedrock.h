#pragma once

#include "Brennix/Scene/Feature/GeneratedMesh.h"
#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Ferun/Scene/Container.h"

#include <memory>

namespace brennix::world {
class BedrockModel;
}

namespace brennix::scene::feature {

class MaskedGroundDecal;

// The bare rock a city leaves: nine pieces of the terrain cut to the block mask, on the
// tile's block places at 1.25 times the mask, appended in the order the tile's own generator
// shuffles them. Revealed during play it raises dust; removed during play it fades out in a
// second, drawing its own block so that its colour fades.
class Bedrock : public GenericFeature<ferun::scene::Container> {
public:
    Bedrock(Scene& scene, const world::Feature& feature, const world::BedrockModel& model);
    ~Bedrock() override;

    void refresh() override;
    void appear() override;
    void disappear() override;
    bool isDeletable() const override { return fadeTime >= 1.0f; }
    void update(double frameTime) override;

    MaskedGroundDecal& getSurface() const { return *surface; }
    float getFadeTime() const { return fadeTime; }

private:
    GeneratedMesh generated;
    std::unique_ptr<MaskedGroundDecal> surface;
    float fadeTime = 0.0f;
};

} // namespace brennix::scene::feature
