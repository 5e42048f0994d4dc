#include "Brennix/Scene/PostEffect/FogOfWar.h"

#include "Brennix/Scene/Cull.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/ScreenProjection.h"
#include "Brennix/Scene/StreamingMesh.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/UniformBufferPool.h"
#include "Ferun/Video/Vertices.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace brennix::scene::posteffect {

static_assert(sizeof(ferun::core::Matrix) == 64);
static_assert(offsetof(FogOfWar::MaskUniforms, unused) == ferun::video::UniformBuffer::fragmentOffset<FogOfWar::MaskUniforms>());
static_assert(offsetof(FogOfWar::Uniforms, inverseProjection) ==
              ferun::video::UniformBuffer::fragmentOffset<FogOfWar::Uniforms>());

namespace {

const std::string maskMeshName = "Dynamic/FogOfWarMask";
const std::string groundMeshName = "Dynamic/FogOfWarGround";

} // namespace

FogOfWar::FogOfWar(Scene& scene, float phase0, float phase1)
    : ferun::scene::Component(&scene), phase0(phase0), phase1(phase1), gameScene(scene)
{
    ferun::video::Video& video = scene.getVideo();
    maskMesh = StreamingMesh::add(video, maskMeshName,
                                  {{"vertexPosition", 3}, {"vertexTextureCoordinate", 2}, {"vertexColor", 4}});
    groundMesh = StreamingMesh::add(video, groundMeshName, {{"vertexPosition", 3}});
    groundMesh->getVertices().getData().assign(12, 0.0f);
    groundMesh->getIndices()->getData() = {0, 1, 2, 2, 3, 0};
    maskFramebuffer = &video.getFramebufferManager().get("FogOfWarMask", true);
    fogFramebuffer = &video.getFramebufferManager().get("FogOfWar", true);
    maskPipeline = &video.getPipelineManager().get("FogOfWarMask", true);
    fogPipeline = &video.getPipelineManager().get("FogOfWar", true);
    fogMaterial = &video.getMaterialManager().get("PostEffects/FogOfWar", true);
    tileTexture = &video.getTextureManager().get("FogOfWarTile", true);
    maskUniformPool = &video.getUniformBufferManager().getPool<MaskUniforms>();
    fogUniformPool = &video.getUniformBufferManager().getPool<Uniforms>();
    addUpdateQueue(scene.getUpdateQueueManager().get("Parallel0"));
    addRenderQueue("FogPostEffects", nullptr);
    scene.getWorld().getListeners().add(*this);
}

FogOfWar::~FogOfWar()
{
    world::WorldListener::clearFromListeners();
    ferun::video::Video& video = gameScene.getVideo();
    StreamingMesh::remove(video, maskMesh);
    StreamingMesh::remove(video, groundMesh);
}

void FogOfWar::build()
{
    const std::size_t tiles = gameScene.getWorld().getTileManager().getAllocatedSize();
    exploredFades.assign(tiles, TileFade{});
    visibleFades.assign(tiles, TileFade{});
}

void FogOfWar::onMessage(const world::ControllerChangedMessage&) { build(); }

void FogOfWar::setPlayer(const world::Player* next)
{
    if (next == player) {
        return;
    }
    player = next;
    for (std::vector<TileFade>* fades : {&exploredFades, &visibleFades}) {
        for (TileFade& entry : *fades) {
            entry.target = 0;
        }
    }
}

void FogOfWar::fade(std::vector<TileFade>& fades, float step) const
{
    for (TileFade& entry : fades) {
        if (entry.target > entry.value) {
            entry.value = std::min(entry.value + step, entry.target);
        } else if (entry.target < entry.value) {
            entry.value = std::max(entry.value - step, entry.target);
        }
    }
}

void FogOfWar::update(double frameTime)
{
    phase0 = static_cast<float>(static_cast<double>(phase0) + frameTime * 0.125);
    phase1 = static_cast<float>(static_cast<double>(phase1) + frameTime * 0.125);
    const world::Player* shown = player != nullptr ? player : gameScene.getWorld().findControlledPlayer();
    if (shown != nullptr) {
        // Only the ids both the arrays and the player's sets hold.
        const std::vector<std::uint8_t>& explored = shown->getExploredTiles();
        for (std::size_t id = 0, end = std::min(explored.size(), exploredFades.size()); id < end; ++id) {
            if (explored[id] != 0) {
                exploredFades[id].target = 1;
                visibleFades[id].target = 0;
            }
        }
        const std::vector<std::uint8_t>& visible = shown->getVisibleTiles();
        for (std::size_t id = 0, end = std::min(visible.size(), visibleFades.size()); id < end; ++id) {
            if (visible[id] != 0) {
                visibleFades[id].target = 1;
            }
        }
    }
    const auto step = static_cast<float>(frameTime);
    fade(exploredFades, step);
    fade(visibleFades, step);
    rebuildMask();
    rebuildGroundQuad();
}

void FogOfWar::rebuildMask()
{
    std::vector<float>& vertices = maskMesh->getVertices().getData();
    std::vector<std::uint32_t>& indices = maskMesh->getIndices()->getData();
    vertices.clear();
    indices.clear();
    const world::TileManager& worldTiles = gameScene.getWorld().getTileManager();
    const Cull& cull = gameScene.getCull();
    std::uint32_t quads = 0;
    for (std::uint32_t id = 0; id < exploredFades.size(); ++id) {
        const world::Tile* tile = worldTiles.find(id);
        // Border tiles stay in the dark the mask is cleared to.
        if (tile == nullptr || tile->isOnMapEdge() || !cull.isInView(id)) {
            continue;
        }
        const ferun::core::Vector& position = tile->getPosition();
        const float visible = visibleFades[id].value;
        const float explored = exploredFades[id].value;
        const float left = position.x - quadHalfWidth;
        const float right = position.x + quadHalfWidth;
        const float bottom = position.y - quadHalfHeight;
        const float top = position.y + quadHalfHeight;
        vertices.insert(vertices.end(), {left, bottom, 0, 0, 1, visible, explored, 1, 1});
        vertices.insert(vertices.end(), {right, bottom, 0, 1, 1, visible, explored, 1, 1});
        vertices.insert(vertices.end(), {right, top, 0, 1, 0, visible, explored, 1, 1});
        vertices.insert(vertices.end(), {left, top, 0, 0, 0, visible, explored, 1, 1});
        const std::uint32_t first = 4 * quads;
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
        ++quads;
    }
    maskMesh->invalidate();
}

void FogOfWar::rebuildGroundQuad()
{
    // A minimised display shows no ground: the quad stays as it was.
    const ferun::video::Display::Resolution& display = gameScene.getVideo().getDisplay().getFramebufferSize();
    if (!(display.x > 0) || !(display.y > 0)) {
        return;
    }
    const std::vector<ferun::core::Vector> area = gameScene.getScreenProjection().getGroundArea(0, 8);
    if (area.size() != 4) {
        return;
    }
    std::vector<float>& vertices = groundMesh->getVertices().getData();
    vertices.clear();
    for (auto point = area.rbegin(); point != area.rend(); ++point) {
        vertices.insert(vertices.end(), {point->x, point->y, point->z});
    }
    groundMesh->invalidate();
}

void FogOfWar::markUsed()
{
    ferun::scene::Component::markUsed();
    for (ferun::video::Framebuffer* framebuffer : {fogFramebuffer, maskFramebuffer}) {
        if (!framebuffer->isBuilt()) {
            framebuffer->build();
        }
    }
    for (ferun::video::Pipeline* pipeline : {maskPipeline, fogPipeline}) {
        if (!pipeline->isBuilt()) {
            pipeline->build();
        }
    }
    tileTexture->markUsed();
    fogMaterial->markUsed();
    if (!maskMesh->getVertices().getData().empty()) {
        maskMesh->markUsed();
    }
    groundMesh->markUsed();
}

void FogOfWar::render(ferun::video::CommandBuffer& commandBuffer)
{
    ferun::scene::Camera& camera = gameScene.getSceneCamera();
    const ferun::scene::Camera::Bounds own = camera.getFrustum();
    ferun::scene::Camera::Bounds widened = own;
    widened.left *= widening;
    widened.right *= widening;
    widened.bottom *= widening;
    widened.top *= widening;
    camera.setFrustum(widened);

    ferun::video::RenderPass& maskPass = *maskFramebuffer->getRenderPass();
    maskPass.begin({{0, 0, 0, 1}, commandBuffer, 0, *maskFramebuffer});
    maskPipeline->bind(commandBuffer);
    ferun::video::UniformBuffer& maskUniforms = maskUniformPool->acquire(commandBuffer);
    MaskUniforms mask;
    mask.viewProjection = camera.getViewProjection();
    maskUniforms.update(mask);
    maskUniforms.bind(commandBuffer);
    tileTexture->bind(commandBuffer);
    if (!maskMesh->getIndices()->getData().empty()) {
        maskMesh->bind(commandBuffer);
        maskMesh->draw(commandBuffer);
    }
    maskPass.end(commandBuffer);

    ferun::video::RenderPass& fogPass = *fogFramebuffer->getRenderPass();
    fogPass.begin({{0, 0, 0, 1}, commandBuffer, 0, *fogFramebuffer});
    ferun::video::UniformBuffer& fogUniforms = fogUniformPool->acquire(commandBuffer);
    Uniforms fog;
    fog.widenedProjection = camera.getProjection();
    fog.view = camera.getView();
    const ferun::core::Matrix& eye = camera.getWorldTransformation();
    fog.cameraPosition = ferun::core::Vector(eye[12], eye[13], eye[14], 1);
    camera.setFrustum(own);
    fog.inverseProjection = camera.getInverseProjection();
    fog.inverseView = camera.getInverseView();
    fog.viewProjection = camera.getViewProjection();
    fog.phase0 = phase0;
    fog.phase1 = phase1;
    fogUniforms.update(fog);
    fogPipeline->bind(commandBuffer);
    fogUniforms.bind(commandBuffer);
    fogMaterial->bind(commandBuffer);
    groundMesh->bind(commandBuffer);
    groundMesh->draw(commandBuffer);
    fogPass.end(commandBuffer);
}

} // namespace brennix::scene::posteffect
