#pragma once

#include "Brennix/Scene/Feature/GeneratedMesh.h"
#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Scene/Container.h"

#include <memory>

namespace ferun::scene {
class SimpleModel;
}
namespace brennix::world {
class HegemonRuinModel;
}

namespace brennix::scene::feature {

class MaskedGroundDecal;

// Ruins on six of the tile's block places: each place applies one of six ruin blueprints,
// whose "model" elements place ruin pieces clear of the footprints around, over a ground mask
// cut to the block mask. The layout is the tile's own. Removed during play the ruins sink and
// their mask fades within a second.
class HegemonRuin : public GenericFeature<ferun::scene::Container> {
public:
    HegemonRuin(Scene& scene, const world::Feature& feature, const world::HegemonRuinModel& model);
    ~HegemonRuin() override;

    void refresh() override;
    bool avoidsFootprints() const override { return true; }
    void disappear() override;
    bool isDeletable() const override { return sinkTime >= 1.0f; }
    void update(double frameTime) override;
    // "model" elements while a blueprint is applied; others are ignored.
    void deserializeNode(const Node& node) override;

    ferun::scene::SimpleModel& getModel() const { return *model; }
    MaskedGroundDecal& getGroundMask() const { return *groundMask; }
    std::uint32_t getPieceCount() const { return pieceCount; }

private:
    GeneratedMesh modelMesh;
    GeneratedMesh maskMesh;
    std::unique_ptr<ferun::scene::SimpleModel> model;
    std::unique_ptr<MaskedGroundDecal> groundMask;
    const ferun::core::Matrix* currentTransformation = nullptr;
    std::uint32_t pieceCount = 0;
    float sinkTime = 0.0f;
};

} // namespace brennix::scene::feature
