#include "Brennix/Scene/Feature/GroundDecal.h"

#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/Flow.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Portrait.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::feature {

GroundDecal::GroundDecal(Scene& scene, ferun::video::Material* material, const ferun::core::Vector& position,
                         float scale, bool flowing)
    : FlowingModel(&scene), generated(scene.getVideo(), true)
{
    const Portrait* portrait = scene.getPortrait();
    const bool inPortrait = portrait != nullptr && portrait->isCreatingUnit();
    setAbsoluteCoordinates(!inPortrait);
    if (inPortrait) {
        setPosition(position);
    }
    ferun::video::Mesh& mesh = generated.get();
    scene.getGround().projectMesh(mesh, scene.getFeatureManager().getMesh("TileGround"), position, 0,
                                  inPortrait ? 1.0f : scale, 0, inPortrait, false);
    generated.invalidate();
    setMesh(&mesh);
    setMaterial(material);
    const std::string prefix = inPortrait ? "Portrait" : "";
    if (flowing) {
        setFlow(std::make_unique<Flow>(5.0f, scene.getFeatureManager().drawReal(0.0f, 5.0f)));
        addUpdateQueue(scene.getUpdateQueueManager().get("Parallel0"));
        addRenderQueue(prefix + "FlowGroundDecals", nullptr);
    } else {
        addRenderQueue(prefix + "GroundDecals", nullptr);
    }
    updateTransformation();
}

GroundDecal::~GroundDecal() = default;

} // namespace brennix::scene::feature
