#include "Brennix/Scene/Feature/River.h"

#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/Flow.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/SimpleModelUniforms.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::feature {

namespace {

// The water mask's block: the view-projection alone, the mesh holding the map's positions.
struct RiverMaskUniforms {
    ferun::core::Matrix viewProjection;
    std::uint8_t none = 0;
    static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 1; }
};

} // namespace

// Both proxies draw the river's own mesh; they differ in their blocks.
class River::MaskProxy : public ferun::video::Renderable {
public:
    explicit MaskProxy(River& river) : river(river)
    {
        mesh = river.getMesh();
        uniformBufferPool = &river.getVideo().getUniformBufferManager().getPool<RiverMaskUniforms>();
    }

    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override
    {
        RiverMaskUniforms uniforms;
        if (const ferun::scene::Camera* camera = river.getView() != nullptr ? river.getView()->getCamera() : nullptr) {
            uniforms.viewProjection = camera->getProjection() * camera->getView();
        }
        uniformBuffer.update(uniforms);
    }

    void render(ferun::video::CommandBuffer& commandBuffer) override { river.render(commandBuffer); }

private:
    River& river;
};

class River::SandProxy : public ferun::video::Renderable {
public:
    explicit SandProxy(River& river) : river(river)
    {
        mesh = river.getMesh();
        uniformBufferPool = &river.getVideo().getUniformBufferManager().getPool<ferun::scene::SimpleModelUniforms>();
    }

    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override
    {
        river.ferun::scene::SimpleModel::updateUniforms(uniformBuffer);
    }

    void render(ferun::video::CommandBuffer& commandBuffer) override { river.render(commandBuffer); }

private:
    River& river;
};

River::Piece River::choosePiece(std::int32_t in, std::int32_t out)
{
    if (in == -1) {
        return {"Terrain/Rivers/RiverStart", out};
    }
    // The side opposite the inflow, from -3 to 2, as it is.
    const std::int32_t turns = in - 3;
    if (out == -1) {
        return {"Terrain/Rivers/RiverEnd", turns};
    }
    static const char* const bends[6] = {"Terrain/Rivers/RiverStraight",      "Terrain/Rivers/RiverFarCurveUp",
                                         "Terrain/Rivers/RiverNearCurveUp",   "Terrain/Rivers/RiverStraight",
                                         "Terrain/Rivers/RiverNearCurveDown", "Terrain/Rivers/RiverFarCurveDown"};
    // Back through the inflow side cannot come from the generator: it draws the straight piece.
    return {bends[((out - turns) % 6 + 6) % 6], turns};
}

River::River(Scene& scene, const world::Feature& feature, const world::RiverModel&)
    : GenericFeature<FlowingModel>(scene, feature), generated(scene.getVideo(), true)
{
    FeatureManager& manager = scene.getFeatureManager();
    // Neighbouring pieces do not pulse in step.
    setFlow(std::make_unique<Flow>(10.0f, manager.drawReal(0.0f, 10.0f)));
    const world::Tile& tile = getWorldTile();
    const Piece piece = choosePiece(tile.getRiverInDirection(), tile.getRiverOutDirection());
    // One variant of each piece so far.
    rotation = 60.0f * static_cast<float>(piece.turns);
    pieceMesh = &manager.getMesh(piece.name + "0");
    scene.getGround().projectMesh(generated.get(), *pieceMesh, tile.getPosition(), rotation, 1.0f, 16.0f, false, false);
    generated.invalidate();
    setMesh(&generated.get());
    // The vertices are the map's own positions.
    setAbsoluteCoordinates(true);
    addRenderQueue("RiverMasks", std::make_unique<MaskProxy>(*this));
    addRenderQueue("RiverSand", std::make_unique<SandProxy>(*this));
    addRenderQueue("RiverWater", nullptr);
    addUpdateQueue(scene.getUpdateQueueManager().get("Parallel0"));
    updateTransformation();
}

River::~River() = default;

bool River::contains(const ferun::core::Vector& point, float tolerance) const
{
    if (pieceMesh == nullptr) {
        return false;
    }
    const ferun::core::Vector& centre = getWorldTile().getPosition();
    const ferun::core::Vector local =
        ferun::core::Math::rotateAroundZ(ferun::core::Vector(point.x - centre.x, point.y - centre.y, 0, 1), -rotation);
    return footprintContains(*pieceMesh, local, tolerance);
}

} // namespace brennix::scene::feature
