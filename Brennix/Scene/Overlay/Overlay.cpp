#include "Brennix/Scene/Overlay/Overlay.h"

#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Overlay/ActionHighlights.h"
#include "Brennix/Scene/Overlay/AttackHighlights.h"
#include "Brennix/Scene/Overlay/Borders.h"
#include "Brennix/Scene/Overlay/CliffHighlights.h"
#include "Brennix/Scene/Overlay/Grid.h"
#include "Brennix/Scene/Overlay/MovementArea.h"
#include "Brennix/Scene/Overlay/MovementLine.h"
#include "Brennix/Scene/Overlay/QuestHighlights.h"
#include "Brennix/Scene/Overlay/RallyLine.h"
#include "Brennix/Scene/Overlay/SelectionCircle.h"
#include "Brennix/Scene/Overlay/TargetCircle.h"
#include "Brennix/Scene/Overlay/TileMarkers.h"
#include "Brennix/Scene/Overlay/TipHighlights.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>

namespace brennix::scene::overlay {

using ferun::core::Vector;

Overlay::Overlay(Scene& scene) : ferun::scene::Container(&scene), gameScene(scene)
{
    ferun::video::Video& video = scene.getVideo();
    mesh = &video.getMeshManager().get("Quad", true);
    camera = std::make_unique<ferun::scene::Camera>(&scene);
    camera->setPerspective(true);
    uniformBufferPool = &video.getUniformBufferManager().getPool<Uniforms>();
    // Children in the order they are drawn and updated; the others hang on scene tiles or draw
    // nothing of their own.
    grid = std::make_unique<Grid>(*this);
    add(*grid);
    borders = std::make_unique<Borders>(*this);
    cliffHighlights = std::make_unique<CliffHighlights>(*this);
    selectionCircle = std::make_unique<SelectionCircle>(*this);
    movementArea = std::make_unique<MovementArea>(*this);
    add(*movementArea);
    movementLine = std::make_unique<MovementLine>(*this);
    add(*movementLine);
    actionHighlights = std::make_unique<ActionHighlights>(*this);
    add(*actionHighlights);
    attackHighlights = std::make_unique<AttackHighlights>(*this);
    add(*attackHighlights);
    targetCircle = std::make_unique<TargetCircle>(*this);
    add(*targetCircle);
    questHighlights = std::make_unique<QuestHighlights>(*this);
    add(*questHighlights);
    tileMarkers = std::make_unique<TileMarkers>(*this);
    add(*tileMarkers);
    rallyLine = std::make_unique<RallyLine>(*this);
    add(*rallyLine);
    tipHighlights = std::make_unique<TipHighlights>(*this);
    add(*tipHighlights);
    addRenderQueue("Overlay", nullptr);
    addUpdateQueue(scene.getUpdateQueueManager().get("Parallel0"));
}

Overlay::~Overlay()
{
    tipHighlights.reset();
    tileMarkers.reset();
    targetCircle.reset();
    selectionCircle.reset();
    rallyLine.reset();
    questHighlights.reset();
    movementLine.reset();
    movementArea.reset();
    grid.reset();
    cliffHighlights.reset();
    camera.reset();
    borders.reset();
    attackHighlights.reset();
    actionHighlights.reset();
}

void Overlay::applySettings()
{
    const ferun::core::Configuration& configuration = getCore().getConfiguration();
    cliffHighlights->setVisible(configuration.getBool("Video/ShowCliffHighlights"));
    grid->setVisible(configuration.getBool("Video/ShowGrid"));
}

void Overlay::clearTiles()
{
    selectionCircle->set(nullptr);
    tipHighlights->set({});
    questHighlights->clear();
    tileMarkers->clear();
    borders->clear();
    cliffHighlights->clear();
}

void Overlay::update(double)
{
    const ferun::scene::Camera* sceneCamera = gameScene.getCamera();
    if (sceneCamera == nullptr) {
        return;
    }
    camera->setPosition(sceneCamera->getPosition());
    camera->updateTransformation();
    camera->setRotation(sceneCamera->getRotation());
    camera->updateTransformation();
    camera->setZoom(sceneCamera->getZoom());
    // The same eye and zoom seeing a quarter more to every side: flat overlays just outside the
    // picture still reach the terrain's edge when the composite samples around a pixel.
    ferun::scene::Camera::Bounds bounds = sceneCamera->getFrustum();
    bounds.left *= 1.25f;
    bounds.right *= 1.25f;
    bounds.bottom *= 1.25f;
    bounds.top *= 1.25f;
    camera->setFrustum(bounds);
}

void Overlay::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    Uniforms uniforms;
    if (const ferun::scene::Camera* sceneCamera = gameScene.getCamera()) {
        uniforms.inverseProjection = sceneCamera->getInverseProjection();
        uniforms.inverseView = sceneCamera->getInverseView();
    }
    uniforms.overlayProjection = camera->getProjection();
    uniforms.overlayView = camera->getView();
    uniforms.mapExtent = gameScene.getWorld().getMapExtent();
    uniformBuffer.update(uniforms);
}

void Overlay::render()
{
    ferun::scene::Container::render();
    if (visible && !grid->isVisible()) {
        grid->ferun::scene::Component::render();
    }
}

void Overlay::render(ferun::video::CommandBuffer& commandBuffer)
{
    if (mesh != nullptr) {
        mesh->draw(commandBuffer);
    }
}

ferun::core::Matrix Overlay::getFlatTransformation(const ferun::scene::Component& model) const
{
    return camera->getViewProjection() * model.getWorldTransformation();
}

ferun::video::DefaultUniforms Overlay::getDefaultUniforms(const ferun::scene::Component& model, bool flat) const
{
    ferun::video::DefaultUniforms uniforms;
    if (flat) {
        uniforms.transformation = getFlatTransformation(model);
    } else if (const ferun::scene::Camera* sceneCamera = gameScene.getCamera()) {
        uniforms.transformation = sceneCamera->getViewProjection() * model.getWorldTransformation();
    }
    const auto* drawn = dynamic_cast<const ferun::scene::Model*>(&model);
    uniforms.color = drawn != nullptr ? drawn->getColor() : Vector(1, 1, 1, 1);
    return uniforms;
}

Vector Overlay::getNamedColor(const std::string& name, float alpha) const
{
    const ferun::core::Color& color = getCore().getColorManager().get(name, true);
    return {color.r, color.g, color.b, alpha < 0 ? color.a : alpha};
}

float Overlay::getGroundLevel(const Vector& point) const
{
    // Below -16 lies water: what floats keeps to its surface.
    return std::max(gameScene.getGround().getHeight(point), -16.0f);
}

} // namespace brennix::scene::overlay
