#include "Brennix/Scene/Minimap.h"

#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Cull.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/QuestHighlights.h"
#include "Brennix/Scene/Overlay/TileMarker.h"
#include "Brennix/Scene/Overlay/TileMarkers.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/StreamingMesh.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Video/DefaultUniforms.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/UniformBufferPool.h"
#include "Ferun/Video/Vertices.h"
#include "Ferun/Video/Video.h"

#include <array>
#include <cstddef>
#include <vector>

namespace brennix::scene {

static_assert(offsetof(Minimap::BackgroundUniforms, lowland) ==
              ferun::video::UniformBuffer::fragmentOffset<Minimap::BackgroundUniforms>());
static_assert(offsetof(Minimap::FogOfWarUniforms, size) ==
              ferun::video::UniformBuffer::fragmentOffset<Minimap::FogOfWarUniforms>());
static_assert(offsetof(Minimap::Uniforms, unused) == ferun::video::UniformBuffer::fragmentOffset<Minimap::Uniforms>());

using ferun::core::Vector;

namespace {

// The camera looks down on the map from far above it.
constexpr float minimapCameraHeight = 5000;

// Two triangles of one icon around the point, all four corners in the colour.
void appendMinimapQuad(ferun::video::Mesh& mesh, float x, float y, const Minimap::Icon& icon, const Vector& color)
{
    std::vector<float>& vertices = mesh.getVertices().getData();
    std::vector<std::uint32_t>& indices = mesh.getIndices()->getData();
    const auto first = static_cast<std::uint32_t>(vertices.size() / Minimap::quadStride);
    const float left = x - icon.halfWidth;
    const float right = x + icon.halfWidth;
    const float top = y + icon.halfHeight;
    const float bottom = y - icon.halfHeight;
    vertices.insert(vertices.end(), {left, top, icon.left, icon.top, color.x, color.y, color.z, color.w});
    vertices.insert(vertices.end(), {left, bottom, icon.left, icon.bottom, color.x, color.y, color.z, color.w});
    vertices.insert(vertices.end(), {right, bottom, icon.right, icon.bottom, color.x, color.y, color.z, color.w});
    vertices.insert(vertices.end(), {right, top, icon.right, icon.top, color.x, color.y, color.z, color.w});
    indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void clearMinimapMesh(ferun::video::Mesh& mesh)
{
    mesh.getVertices().getData().clear();
    if (ferun::video::Indices* indices = mesh.getIndices()) {
        indices->getData().clear();
    }
}

// An icon of a tile only explored is drawn at half the brightness.
Vector dimmedUnlessSeen(const Vector& color, bool seen)
{
    return seen ? color : Vector(color.x / 2, color.y / 2, color.z / 2, color.w);
}

bool isMinimapMeshEmpty(const ferun::video::Mesh& mesh)
{
    const ferun::video::Indices* indices = mesh.getIndices();
    return indices != nullptr ? indices->getData().empty() : mesh.getVertices().getData().empty();
}

} // namespace

Minimap::Minimap(Scene& scene) : ferun::scene::Component(&scene), gameScene(scene)
{
    ferun::video::Video& video = scene.getVideo();
    backgroundFramebuffer = &video.getFramebufferManager().get("MinimapBackground", true);
    backgroundTexture = &video.getTextureManager().get("Dynamic/MinimapBackground", true);
    fogOfWarMaterial = &video.getMaterialManager().get("Minimap/FogOfWar", true);
    fogOfWarPipeline = &video.getPipelineManager().get("MinimapFogOfWar", true);
    framebuffer = &video.getFramebufferManager().get("Minimap", true);
    frustumPipeline = &video.getPipelineManager().get("MinimapFrustum", true);
    iconsTexture = &video.getTextureManager().get("GUI/MinimapIcons", true);
    iconPipeline = &video.getPipelineManager().get("Minimap", true);
    texture = &video.getTextureManager().get("Dynamic/Minimap", true);
    fogOfWarUniformPool = &video.getUniformBufferManager().getPool<FogOfWarUniforms>();
    frustumUniformPool = &video.getUniformBufferManager().getPool<ferun::video::DefaultUniforms>();
    iconUniformPool = &video.getUniformBufferManager().getPool<Uniforms>();

    addRenderQueue("Minimap", nullptr);
    addUpdateQueue(scene.getUpdateQueueManager().get("Parallel1"));

    const StreamingMesh::Attributes quads = {{"vertexPosition", 2}, {"vertexTextureCoordinate", 2}, {"vertexColor", 4}};
    iconMesh = StreamingMesh::add(video, "Dynamic/Minimap", quads);
    knowledgeMesh = StreamingMesh::add(video, "", quads);
    frustumMesh = StreamingMesh::add(video, "Dynamic/MinimapFrustum", {{"vertexPosition", 3}});
    // A line through its points in their order.
    frustumMesh->setIndices(nullptr, false);

    camera = std::make_unique<ferun::scene::Camera>(&scene);
    camera->setPerspective(false);
    camera->updateTransformation();
    camera->lookAt(Vector(0, 0, -1, 1), Vector(0, 1, 0, 0));
    camera->setPosition(Vector(0, 0, minimapCameraHeight, 1));
    camera->updateTransformation();
}

Minimap::~Minimap()
{
    ferun::video::Video& video = gameScene.getVideo();
    StreamingMesh::remove(video, iconMesh);
    StreamingMesh::remove(video, knowledgeMesh);
    StreamingMesh::remove(video, frustumMesh);
    camera.reset();
}

void Minimap::setSize(const Vector& value)
{
    const Vector next(value.x, value.y, 0, 0);
    if (!(next.x >= 1) || !(next.y >= 1) || (next.x == size.x && next.y == size.y)) {
        return;
    }
    size = next;
    // A build in progress draws the pictures on its own thread (the screens lay nothing out
    // meanwhile, so no resize comes then).
    if (gameScene.isBuilding()) {
        return;
    }
    if (!gameScene.getWorld().isGameLoaded()) {
        // The pictures are made at this size when the next game's scene is built.
        backgroundTexture->setSize(Vector(size.x, size.y, 0, 1));
        texture->setSize(Vector(size.x, size.y, 0, 1));
        return;
    }
    // Frames in flight still read the pictures about to be made anew.
    gameScene.getVideo().getRenderer().waitForDeviceToIdle();
    buildBackground();
}

void Minimap::buildBackground()
{
    ferun::core::logger.log("Building minimap ...");
    ferun::video::Video& video = gameScene.getVideo();
    ferun::video::PrimaryCommandBuffer commandBuffer(video);
    commandBuffer.setTrackingFrame(false);
    commandBuffer.build();
    commandBuffer.begin();

    const auto width = static_cast<float>(static_cast<std::uint32_t>(size.x));
    const auto height = static_cast<float>(static_cast<std::uint32_t>(size.y));
    for (ferun::video::Texture* target : {backgroundTexture, texture}) {
        // Its framebuffer and the material that samples it go with it.
        target->release();
        target->getPixels().clear();
        target->setSize(Vector(width, height, 0, 1));
        target->build(commandBuffer);
    }
    backgroundFramebuffer->build();
    framebuffer->build();
    for (ferun::video::Pipeline* pipeline : {fogOfWarPipeline, iconPipeline, frustumPipeline}) {
        if (!pipeline->isBuilt()) {
            pipeline->build();
        }
    }
    iconsTexture->markUsed(commandBuffer);
    fogOfWarMaterial->markUsed(commandBuffer);
    ferun::video::Texture& heightmap = video.getTextureManager().get("Heightmap", true);
    heightmap.markUsed(commandBuffer);
    ferun::video::Mesh& quad = video.getMeshManager().get("Quad", true);
    quad.markUsed(commandBuffer);
    ferun::video::Pipeline& backgroundPipeline = video.getPipelineManager().get("MinimapBackground", true);
    if (!backgroundPipeline.isBuilt()) {
        backgroundPipeline.build();
    }

    ferun::video::UniformBuffer uniformBuffer(video);
    uniformBuffer.build(BackgroundUniforms::getVertexUniformsSize(), BackgroundUniforms::getFragmentUniformsSize());
    uniformBuffer.buildDescriptorSet();
    uniformBuffer.update(BackgroundUniforms{});

    ferun::video::RenderPass& backgroundPass = *backgroundFramebuffer->getRenderPass();
    backgroundPass.begin({{0, 0, 0, 1}, commandBuffer, 0, *backgroundFramebuffer});
    backgroundPipeline.bind(commandBuffer);
    uniformBuffer.bind(commandBuffer);
    heightmap.bind(commandBuffer);
    quad.bind(commandBuffer);
    quad.draw(commandBuffer);
    backgroundPass.end(commandBuffer);

    updateFrustum();

    // Black until the first frame draws it.
    ferun::video::RenderPass& pass = *framebuffer->getRenderPass();
    pass.begin({{0, 0, 0, 1}, commandBuffer, 0, *framebuffer});
    pass.end(commandBuffer);

    commandBuffer.end();
    commandBuffer.submit();
    uniformBuffer.release();
}

void Minimap::updateFrustum()
{
    const Vector extent = gameScene.getWorld().getMapExtent();
    ferun::scene::Camera::Bounds bounds;
    bounds.left = 0;
    bounds.right = extent.x;
    bounds.bottom = 0;
    bounds.top = extent.y;
    bounds.near = 1;
    bounds.far = 10000;
    const ferun::scene::Camera::Bounds& current = camera->getFrustum();
    if (current.right != bounds.right || current.top != bounds.top || current.left != 0 || current.bottom != 0) {
        camera->setFrustum(bounds);
    }
    camera->updateTransformation();
}

Vector Minimap::getMapPoint(const Vector& position)
{
    updateFrustum();
    const Vector device((position.x - 0.5f) * 2, (position.y - 0.5f) * 2, 0, 1);
    Vector point = camera->getViewProjection().getInverse() * device;
    if (point.w != 0 && point.w != 1) {
        point = Vector(point.x / point.w, point.y / point.w, point.z / point.w, 1);
    }
    return point;
}

void Minimap::pick(const Vector& position) { gameScene.getCameraManager().moveTo(getMapPoint(position), 0.04); }

void Minimap::update(double)
{
    rebuildKnowledge();
    rebuildIcons();
    rebuildFrustum();
}

void Minimap::rebuildKnowledge()
{
    clearMinimapMesh(*knowledgeMesh);
    const world::World& world = gameScene.getWorld();
    if (const world::Player* player = world.findControlledPlayer()) {
        const world::TileManager& tiles = world.getTileManager();
        const std::vector<std::uint8_t>& explored = player->getExploredTiles();
        const std::vector<std::uint8_t>& visible = player->getVisibleTiles();
        const auto seen = [&visible](std::size_t id) { return id < visible.size() && visible[id] != 0; };
        // The explored cells first: the pass keeps the brighter one where a seen cell overlaps.
        for (std::uint32_t id = 0; id < explored.size(); ++id) {
            const world::Tile* tile = explored[id] != 0 && !seen(id) ? tiles.find(id) : nullptr;
            if (tile != nullptr) {
                appendMinimapQuad(*knowledgeMesh, tile->getPosition().x, tile->getPosition().y, knowledgeCell,
                                  Vector(1, 1, 1, 0.5f));
            }
        }
        for (std::uint32_t id = 0; id < visible.size(); ++id) {
            const world::Tile* tile = visible[id] != 0 ? tiles.find(id) : nullptr;
            if (tile != nullptr) {
                appendMinimapQuad(*knowledgeMesh, tile->getPosition().x, tile->getPosition().y, knowledgeCell,
                                  Vector(1, 1, 1, 1));
            }
        }
    }
    knowledgeMesh->invalidate();
}

void Minimap::rebuildIcons()
{
    clearMinimapMesh(*iconMesh);
    const world::World& world = gameScene.getWorld();
    if (const world::Player* player = world.findControlledPlayer()) {
        const std::vector<world::Tile*> tiles = world.getTileManager().getEntities();
        for (const world::Tile* tile : tiles) {
            if (!player->hasExplored(*tile)) {
                continue;
            }
            const bool seen = player->isVisible(*tile);
            const Vector& at = tile->getPosition();
            if (const world::City* city = tile->getCity()) {
                const Vector color = dimmedUnlessSeen(city->getPlayer().getColor(), seen);
                appendMinimapQuad(*iconMesh, at.x, at.y, cityIcon, color);
            } else if (const world::Player* owner = tile->getPlayer()) {
                appendMinimapQuad(*iconMesh, at.x, at.y, outpostIcon, dimmedUnlessSeen(owner->getColor(), seen));
            }
        }
        for (const world::Tile* tile : tiles) {
            const world::Unit* unit = tile->getUnit();
            if (unit != nullptr && player->isVisible(*tile)) {
                appendMinimapQuad(*iconMesh, tile->getPosition().x, tile->getPosition().y, unitIcon,
                                  unit->getPlayer().getColor());
            }
        }
    }
    if (gameScene.isSetUp()) {
        const overlay::Overlay& overlay = gameScene.getOverlay();
        for (const auto& [tile, marker] : overlay.getTileMarkers().getMarkers()) {
            appendMinimapQuad(*iconMesh, tile->getPosition().x, tile->getPosition().y + markerOffset, markerIcon,
                              marker->getColor());
        }
        for (const auto& entry : overlay.getQuestHighlights().getMarkers()) {
            appendMinimapQuad(*iconMesh, entry.first->getPosition().x, entry.first->getPosition().y, markerIcon,
                              Vector(1, 1, 0, 1));
        }
    }
    iconMesh->invalidate();
}

void Minimap::rebuildFrustum()
{
    std::vector<float>& vertices = frustumMesh->getVertices().getData();
    vertices.clear();
    const std::array<Vector, 4>& outline = gameScene.getCull().getGroundOutline();
    for (std::size_t corner = 0; corner <= outline.size(); ++corner) {
        const Vector& point = outline[corner % outline.size()];
        vertices.insert(vertices.end(), {point.x, point.y, point.z});
    }
    frustumMesh->invalidate();
}

void Minimap::markUsed()
{
    ferun::scene::Component::markUsed();
    for (ferun::video::Pipeline* pipeline : {fogOfWarPipeline, iconPipeline, frustumPipeline}) {
        if (!pipeline->isBuilt()) {
            pipeline->build();
        }
    }
    if (!framebuffer->isBuilt()) {
        framebuffer->build();
    }
    fogOfWarMaterial->markUsed();
    iconsTexture->markUsed();
    for (ferun::video::Mesh* mesh : {knowledgeMesh, iconMesh, frustumMesh}) {
        if (!isMinimapMeshEmpty(*mesh)) {
            mesh->markUsed();
        }
    }
}

void Minimap::render(ferun::video::CommandBuffer& commandBuffer)
{
    ferun::video::RenderPass& pass = *framebuffer->getRenderPass();
    pass.begin({{0, 0, 0, 1}, commandBuffer, 0, *framebuffer});
    const ferun::core::Matrix& viewProjection = camera->getViewProjection();

    if (!isMinimapMeshEmpty(*knowledgeMesh)) {
        fogOfWarPipeline->bind(commandBuffer);
        ferun::video::UniformBuffer& uniformBuffer = fogOfWarUniformPool->acquire(commandBuffer);
        FogOfWarUniforms uniforms;
        uniforms.viewProjection = viewProjection;
        // The picture as its framebuffer was built, which the cells' pixels lie in.
        uniforms.size =
            Vector(static_cast<float>(framebuffer->getWidth()), static_cast<float>(framebuffer->getHeight()), 0, 0);
        uniformBuffer.update(uniforms);
        uniformBuffer.bind(commandBuffer);
        fogOfWarMaterial->bind(commandBuffer);
        knowledgeMesh->bind(commandBuffer);
        knowledgeMesh->draw(commandBuffer);
    }

    if (!isMinimapMeshEmpty(*iconMesh)) {
        iconPipeline->bind(commandBuffer);
        ferun::video::UniformBuffer& uniformBuffer = iconUniformPool->acquire(commandBuffer);
        Uniforms uniforms;
        uniforms.viewProjection = viewProjection;
        uniformBuffer.update(uniforms);
        uniformBuffer.bind(commandBuffer);
        iconsTexture->bind(commandBuffer);
        iconMesh->bind(commandBuffer);
        iconMesh->draw(commandBuffer);
    }

    if (!isMinimapMeshEmpty(*frustumMesh)) {
        frustumPipeline->bind(commandBuffer);
        ferun::video::UniformBuffer& uniformBuffer = frustumUniformPool->acquire(commandBuffer);
        ferun::video::DefaultUniforms uniforms;
        uniforms.transformation = viewProjection;
        uniforms.color = Vector(1, 1, 1, 1);
        uniformBuffer.update(uniforms);
        uniformBuffer.bind(commandBuffer);
        frustumMesh->bind(commandBuffer);
        frustumMesh->draw(commandBuffer);
    }
    pass.end(commandBuffer);
}

} // namespace brennix::scene
