#include "Brennix/Scene/Walls.h"

#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/RenderQueue/RenderQueueTable.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/WallsManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Scene/SimpleModelOccluder.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/VertexLayout.h"
#include "Ferun/Video/Vertices.h"
#include "Ferun/Video/Video.h"

#include <cmath>

namespace brennix::scene {

using ferun::core::Matrix;
using ferun::core::Vector;

namespace {

// Turned about z by the angle in degrees (counter-clockwise seen from above).
Matrix wallTurn(double degrees)
{
    const double radians = degrees * 3.1415927 / 180.0;
    Matrix rotation;
    rotation[0] = static_cast<float>(std::cos(radians));
    rotation[1] = static_cast<float>(std::sin(radians));
    rotation[4] = -rotation[1];
    rotation[5] = rotation[0];
    return rotation;
}

// Moved out along x.
Matrix wallShift(float x)
{
    Matrix translation;
    translation[12] = x;
    return translation;
}

} // namespace

std::string Walls::getMeshName(const world::Tile& tile) { return "Dynamic/Walls" + tile.getCoordinatesText(); }

Walls::Walls(WallsManager& manager, const world::Tile& tile)
    : ferun::scene::SimpleModel(&manager.getScene()), manager(manager), tile(tile)
{
    FERUN_ASSERT(tile.getCity());
    Scene& scene = manager.getScene();
    ferun::video::Video& video = scene.getVideo();
    auto made = std::make_unique<ferun::video::Mesh>(video, getMeshName(tile));
    ferun::video::VertexLayout& layout = made->getVertices().getLayout();
    layout.clear();
    layout.addAttribute("vertexPosition", 3);
    layout.addAttribute("vertexTextureCoordinate", 2);
    layout.addAttribute("vertexNormal", 3);
    layout.addAttribute("vertexTangent", 4);
    made->setIndices(nullptr, false);
    made->setUsage(ferun::video::Mesh::Usage::DYNAMIC);
    made->setEvictable(false);
    if (std::unique_ptr<ferun::video::Mesh> earlier = video.getMeshManager().remove(made->getName())) {
        video.getDeletionQueue().add(std::move(earlier));
    }
    mesh = video.getMeshManager().add(std::move(made));
    material = video.getMaterialManager().find("Buildings/" + tile.getCity()->getFaction().getName() + "/Buildings");
    setPosition(tile.getPosition());
    setScale(Vector(1, 1, 1, 1));
    if (renderqueue::hasPipeline(scene, "IndividualFeatures")) {
        addRenderQueue("IndividualFeatures", nullptr);
        // The pieces carry the features' vertex layout (position, texture coordinate, normal,
        // tangent): the plain occluder's pipeline reads six floats a vertex and would throw
        // stray triangles into the shadow map.
        auto occluder = std::make_unique<ferun::scene::SimpleModelOccluder>(*this);
        occluder->setPipeline(video.getPipelineManager().find("FeatureOccluder"));
        addRenderQueue("SimpleModelOccluders", std::move(occluder));
    }
    attach();

    // Walls the world announces again (a game loaded, the scene rebuilt) were built long ago.
    const world::Faction& faction = tile.getCity()->getFaction();
    if (!scene.getWorld().isSendingCreationMessages() && !faction.getConstructSound().empty()) {
        if (const Tile* sceneTile = scene.getTiles().find(tile.getID())) {
            sceneTile->playSound(faction.getConstructSound(), scene.getGround().getPosition(tile.getPosition()),
                                 Vector(0, 0, 0, 0), manager.drawPitch(), true);
        }
    }
    build();
}

Walls::~Walls()
{
    ferun::video::Video& video = getVideo();
    if (mesh != nullptr && video.getMeshManager().find(mesh->getName()) == mesh) {
        if (std::unique_ptr<ferun::video::Mesh> removed = video.getMeshManager().remove(mesh->getName())) {
            video.getDeletionQueue().add(std::move(removed));
        }
    }
}

void Walls::attach()
{
    if (Tile* sceneTile = manager.getScene().getTiles().find(tile.getID())) {
        sceneTile->addComponent(*this, 1, false);
        updateTransformation();
    }
}

void Walls::build()
{
    FERUN_ASSERT(tile.getCity());
    const world::Faction& faction = tile.getCity()->getFaction();
    mesh->getVertices().getData().clear();
    const Ground& ground = manager.getScene().getGround();
    const Vector& centre = tile.getPosition();
    // Each piece stands on the terrain under its own origin.
    const auto fit = [&](Matrix matrix) {
        matrix[14] += ground.getHeight(Vector(centre.x + matrix[12], centre.y + matrix[13], 0, 1));
        return matrix;
    };
    for (std::int32_t i = 0; i < 6; ++i) {
        const world::Tile* neighbor = tile.getNeighbor(static_cast<world::TileNeighbor>(i));
        if (neighbor == nullptr || neighbor->getCity() != nullptr || !faction.isWalls()) {
            continue;
        }
        const ferun::video::Mesh* wall = manager.findPiece(faction, "Wall");
        const ferun::video::Mesh* tower = manager.findPiece(faction, "WallTower");
        if (wall == nullptr || tower == nullptr) {
            break;
        }
        // Out along x to the edge, then turned to face neighbour i.
        mesh->add(*wall, fit(wallTurn(60.0 * i) * wallShift(134)));
        // The tower at the corner after it turns along a wall that goes on into the city.
        const world::Tile* next = tile.getNeighbor(static_cast<world::TileNeighbor>((i + 1) % 6));
        const double turn = next != nullptr && next->getCity() != nullptr ? -60.0 : 0.0;
        mesh->add(*tower, fit(wallTurn(60.0 * i + 30) * wallShift(154) * wallTurn(turn)));
    }
    mesh->invalidate();
}

} // namespace brennix::scene
