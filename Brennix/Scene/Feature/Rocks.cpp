#include "Brennix/Scene/Feature/Rocks.h"

#include "Brennix/Scene/Feature/BlockLayout.h"
#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/MeshAppend.h"
#include "Brennix/Scene/Feature/ModelElement.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Map/TerrainObjects.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/SimpleModel.h"
#include "Ferun/Video/Mesh.h"

namespace brennix::scene::feature {

Rocks::Rocks(Scene& scene, const world::Feature& feature, const world::RocksModel&)
    : GenericFeature<ferun::scene::Container>(scene, feature),
      generated(scene.getVideo(), false, {}, [this](ferun::video::Mesh& mesh) { writeVertices(mesh.getVertices().getData()); })
{
    FeatureManager& manager = scene.getFeatureManager();
    model = std::make_unique<ferun::scene::SimpleModel>(&scene);
    model->setAbsoluteCoordinates(true);
    // The shared queue fills the block of all its rocks.
    model->setUniformBufferPool(nullptr);
    model->setMesh(&generated.get());
    model->setMaterial(manager.getMaterial(feature.getTile().getRocks().getMaterial()));
    model->addRenderQueue("Features", nullptr);
    model->addRenderQueue("SimpleModelOccluders", manager.makeOccluder(*model));
    add(*model);
}

Rocks::~Rocks() { model.reset(); }

void Rocks::refresh()
{
    generated.clear();
    pieces.clear();
    const world::Tile& tile = getWorldTile();
    const world::Rocks rocks = tile.getRocks();
    if (rocks.getClusterSizeMax() <= 0 || rocks.getMeshes().empty() || rocks.getTotalWeight() <= 0) {
        setVisible(false);
        generated.invalidate();
        return;
    }
    setVisible(true);
    FeatureManager& manager = gameScene.getFeatureManager();
    ferun::core::MersenneTwister random(manager.getLayoutSeed(tile));
    const std::array<std::uint32_t, BlockLayout::count> order = BlockLayout::shuffle(random);
    // The last six drawn, last first.
    for (std::uint32_t taken = 0; taken < 6; ++taken) {
        const ferun::core::Matrix transformation =
            BlockLayout::getTransformation(tile.getPosition(), order[BlockLayout::count - 1 - taken]);
        const std::string& name = rocks.getRandomMesh(random);
        if (ferun::core::Blueprint* blueprint = manager.findBlueprint(name)) {
            currentTransformation = &transformation;
            currentRandom = &random;
            applyBlueprint(*blueprint);
            currentTransformation = nullptr;
            currentRandom = nullptr;
        }
    }
    if (pieces.capacity() > pieces.size()) {
        pieces.shrink_to_fit();
    }
    generated.invalidate();
}

void Rocks::writeVertices(std::vector<float>& out) const
{
    std::size_t vertexCount = 0;
    for (const Piece& piece : pieces) {
        vertexCount += getAppendedVertexCount(*piece.mesh);
    }
    const std::uint32_t stride = generated.get().getVertices().getLayout().getSize();
    out.reserve(out.size() + vertexCount * stride);
    for (const Piece& piece : pieces) {
        appendMesh(out, stride, *piece.mesh, piece.transformation);
    }
}

std::vector<float> Rocks::getVertexData() const
{
    std::vector<float> data;
    writeVertices(data);
    return data;
}

void Rocks::deserializeNode(const Node& node)
{
    if (node.first != "model" || currentTransformation == nullptr) {
        return;
    }
    ModelElement element = ModelElement::read(node, true);
    FeatureManager& manager = gameScene.getFeatureManager();
    const ferun::video::Mesh& rock = manager.getMesh("Terrain/Rocks/" + element.mesh);
    const float radius = manager.getRadius(rock);
    const float factor = static_cast<float>(ferun::core::Random::getReal(*currentRandom, 0.5, 1.5));
    const ferun::core::Vector size(element.scale.x * factor, element.scale.y * factor, element.scale.z * factor, element.scale.w);
    element.scale = ferun::core::Vector(1, 1, 1, 1);
    const ferun::core::Matrix world = *currentTransformation * element.getTransformation();
    const ferun::core::Vector p(world[12], world[13], 0, 1);
    if (isCovered(p, 0)) {
        return;
    }
    const Ground& ground = gameScene.getGround();
    ferun::core::Vector heading(world[0], world[1], world[2], 0);
    if (heading.getLengthSquared() <= 0.0f || (heading.x == 0.0f && heading.y == 0.0f)) {
        heading = ferun::core::Vector(1, 0, 0, 0);
    }
    heading.normalize();
    ferun::core::Vector normal = ground.getSmoothedNormal(p, ferun::core::Vector(heading.x, heading.y, 0, 0), radius);
    normal.normalize();
    // The rock keeps its heading and leans with the ground.
    ferun::core::Vector across = normal.cross(heading);
    if (across.getLengthSquared() <= 1e-12f) {
        across = ferun::core::Vector(0, 1, 0, 0);
    }
    across.normalize();
    ferun::core::Vector along = across.cross(normal);
    along.normalize();
    const float tilt = normal.getAngle(ferun::core::Vector(0, 0, 1, 0));
    const ferun::core::Vector position(p.x, p.y, ground.getHeight(p) - tilt / 5.0f, 1);
    const ferun::core::Matrix placed = ferun::core::Math::getTransformationMatrix(position, along, across, normal, size);
    pieces.push_back({&rock, placed});
}

} // namespace brennix::scene::feature
