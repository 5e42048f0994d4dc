#include "Brennix/Scene/Portrait.h"

#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitFactory.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/PointLight.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Scene/SimpleModel.h"
#include "Ferun/Scene/SimpleModelOccluder.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brennix::scene {

namespace {

const ferun::core::Vector up(0.0f, 0.0f, 1.0f, 0.0f);

// The rotation about the z axis by the angle in degrees.
ferun::core::Matrix turnAboutZ(double degrees)
{
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    ferun::core::Matrix rotation;
    rotation[0] = c;
    rotation[1] = s;
    rotation[4] = -s;
    rotation[5] = c;
    return rotation;
}

} // namespace

const ferun::core::Vector Portrait::offset(0.0f, -223.60680f, 111.80340f, 0.0f);

Portrait::Portrait(Scene& scene) : ferun::scene::Container(&scene), scene(scene)
{
    // Hidden from the map's passes: the selection panel draws and advances it itself.
    setVisible(false);
    setActive(false);
    ferun::core::UpdateQueueManager& queues = scene.getUpdateQueueManager();
    addUpdateQueue(queues.get("Parallel0"));

    camera = std::make_unique<ferun::scene::Camera>(&scene);
    camera->setPerspective(true);
    desiredCameraPosition = target + offset;
    desiredCameraPosition.w = 1.0f;
    camera->setPosition(desiredCameraPosition);
    aimCamera();

    light = std::make_unique<ferun::scene::PointLight>(&scene, ferun::core::Vector(5773.5027f, -5773.5027f, 5773.5027f, 1.0f));
    light->setAmbient(ferun::core::Vector(0.2f, 0.2f, 0.2f, 1.0f));
    light->setDiffuse(ferun::core::Vector(0.8f, 0.8f, 0.8f, 1.0f));
    light->setCamera(camera.get());
    light->addUpdateQueue(queues.get("Parallel1"));
    add(*light);

    ferun::video::Video& video = scene.getVideo();
    // The same shadow textures as the map's: the portrait is drawn in a pass of its own.
    shadowMap = std::make_unique<ferun::scene::ShadowMap>(&scene);
    add(*shadowMap);
    shadowMap->setColorFramebuffer(video.getFramebufferManager().find("ShadowMapColor"));
    shadowMap->setDepthFramebuffer(video.getFramebufferManager().find("ShadowMapDepth"));
    shadowMap->setSceneCamera(camera.get());
    ferun::scene::Camera& lightCamera = shadowMap->getLightCamera();
    lightCamera.setPosition(light->getPosition());
    lightCamera.updateTransformation();
    lightCamera.lookAt(ferun::core::Vector(0.0f, 0.0f, 0.0f, 1.0f), up);
    lightCamera.updateTransformation();
    shadowMap->addUpdateQueue(queues.get("Parallel1"));
    // A quarter of the shared shadow textures each way: the scene root limits the portrait's
    // casters to that corner, and the shadow matrix maps into it.
    shadowMap->setSize(ferun::core::Vector(0.25f, 0.25f, 0.0f, 1.0f));
    fitShadowMap();

    ground = std::make_unique<ferun::scene::SimpleModel>(&scene);
    ground->setMesh(&video.getMeshManager().get("PortraitGround", true));
    ground->setMaterial(video.getMaterialManager().find("PortraitGround"));
    ground->setScale(ferun::core::Vector(1.0f, 1.0f, 1.0f, 1.0f));
    ground->setView(this);
    ground->addRenderQueue("PortraitSimpleModels", nullptr);
    ground->addRenderQueue("PortraitSimpleModelOccluders", std::make_unique<ferun::scene::SimpleModelOccluder>(*ground));
    add(*ground);

    postEffects = std::make_unique<posteffect::PostEffects>(scene, *this);
    add(*postEffects);
    setSize(ferun::core::Vector(64.0f, 64.0f, 0.0f, 0.0f));
}

Portrait::~Portrait()
{
    unit.reset();
    shadowMap.reset();
    postEffects.reset();
    light.reset();
    ground.reset();
    camera.reset();
}

ferun::scene::ShadowMap* Portrait::getShadowMap() const { return shadowMap.get(); }

void Portrait::fitShadowMap()
{
    if (shadowMap->getTexelSize().x != 0) {
        return;
    }
    shadowMap->fit({ferun::core::Vector(-307.2f, -307.2f, 0.0f, 1.0f), ferun::core::Vector(307.2f, -307.2f, 0.0f, 1.0f),
                    ferun::core::Vector(307.2f, 307.2f, 0.0f, 1.0f), ferun::core::Vector(-307.2f, 307.2f, 0.0f, 1.0f)});
}

ferun::scene::Camera* Portrait::getCamera() const
{
    return camera.get();
}

ferun::scene::Light* Portrait::getLight() const
{
    return light.get();
}

void Portrait::aimCamera()
{
    camera->updateTransformation();
    camera->lookAt(target, up);
    camera->updateTransformation();
}

void Portrait::setActor(const world::Unit* actor)
{
    if (actor == nullptr) {
        unit.reset();
        return;
    }
    creatingUnit = true;
    std::unique_ptr<unit::Unit> built;
    try {
        built = scene.getUnitGroupManager().getUnitFactory().build(*actor);
    } catch (...) {
        creatingUnit = false;
        throw;
    }
    // The earlier unit leaves the ground before the new one stands on it.
    unit = std::move(built);
    if (world::action::Action* action = actor->getCurrentOrder().findAction()) {
        try {
            unit->getStateMachine().animate(*action);
        } catch (const std::exception&) {
            // A visual that cannot be shown here (no opponent, no target tile) is left out.
            unit->getStateMachine().clear();
        }
    }
    creatingUnit = false;
    desiredTarget = unit->getPortraitFocus();
    desiredCameraPosition = unit->getPortraitCameraPosition();
    ground->setRotation(turnAboutZ(-45.0));
    ground->updateTransformation();
    ground->add(*unit);
    unit->updateTransformation();
}

void Portrait::setSize(const ferun::core::Vector& size)
{
    const float width = std::max(size.x, 1.0f);
    const float height = std::max(size.y, 1.0f);
    ferun::video::Video& video = scene.getVideo();
    std::vector<ferun::video::Texture*> resized;
    const char* const names[] = {"Portrait", "PortraitBuffer", "PortraitDepth", "PortraitBlur1", "PortraitBlur2",
                                 "PortraitFXAA", "PortraitGlow"};
    std::vector<std::pair<ferun::video::Texture*, ferun::core::Vector>> before;
    for (const char* name : names) {
        if (ferun::video::Texture* texture = video.getTextureManager().find(name)) {
            before.emplace_back(texture, texture->getSize());
        }
    }
    for (const char* name : {"Portrait", "PortraitBuffer", "PortraitDepth"}) {
        if (ferun::video::Texture* texture = video.getTextureManager().find(name)) {
            texture->setSize(ferun::core::Vector(width, height, 0.0f, 0.0f));
        }
    }
    if (postEffects) {
        postEffects->setPortraitSize(ferun::core::Vector(width, height, 0.0f, 0.0f));
    }
    for (const auto& [texture, old] : before) {
        if (texture->getSize().x != old.x || texture->getSize().y != old.y) {
            resized.push_back(texture);
        }
    }
    // Targets in use are made anew once the device is idle, with the framebuffers over them.
    const bool built = std::any_of(resized.begin(), resized.end(), [](const ferun::video::Texture* texture) {
        return texture->isBuilt();
    });
    if (built) {
        video.getRenderer().waitForDeviceToIdle();
        std::vector<ferun::video::Framebuffer*> framebuffers;
        for (const char* name : {"Portrait", "PortraitPrimaryGlow", "PortraitSecondaryGlow"}) {
            ferun::video::Framebuffer* framebuffer = video.getFramebufferManager().find(name);
            if (framebuffer != nullptr && framebuffer->isBuilt()) {
                framebuffer->release();
                framebuffers.push_back(framebuffer);
            }
        }
        // The chain's filters draw through framebuffers of their own over these textures; they
        // build them again with their next use.
        for (ferun::video::Framebuffer* framebuffer : video.getFramebufferManager().getAll()) {
            const std::vector<ferun::video::Texture*>& attachments = framebuffer->getAttachments();
            const bool over = std::any_of(attachments.begin(), attachments.end(), [&resized](const ferun::video::Texture* texture) {
                return std::find(resized.begin(), resized.end(), texture) != resized.end();
            });
            if (over && framebuffer->isBuilt()) {
                framebuffer->release();
            }
        }
        for (ferun::video::Texture* texture : resized) {
            if (texture->isBuilt()) {
                texture->release();
                // Pixels read back at the old size would be uploaded as the new picture.
                texture->getPixels().clear();
                texture->build();
            }
        }
        for (ferun::video::Framebuffer* framebuffer : framebuffers) {
            framebuffer->build();
        }
    }
    ferun::scene::Camera::Bounds bounds;
    bounds.left = -(width / height) * 0.25f;
    bounds.right = (width / height) * 0.25f;
    bounds.bottom = -0.25f;
    bounds.top = 0.25f;
    bounds.near = 1.0f;
    bounds.far = 5000.0f;
    camera->setFrustum(bounds);
}

void Portrait::resetView()
{
    target = desiredTarget;
    camera->setPosition(desiredCameraPosition);
    aimCamera();
}

void Portrait::update(double frameTime)
{
    fitShadowMap();
    if (unit) {
        const ferun::core::Matrix turned = turnAboutZ(-(frameTime / 10.0 * 360.0)) * ground->getRotation();
        ground->setRotation(turned);
        ground->updateTransformation();
        unit->updateTransformation();
    }
    const auto f = static_cast<float>(std::min(frameTime / 0.4, 1.0));
    target = target + (desiredTarget - target) * f;
    target.w = 1.0f;
    const ferun::core::Vector& position = camera->getPosition();
    ferun::core::Vector next = position + (desiredCameraPosition - position) * f;
    next.w = position.w;
    camera->setPosition(next);
    aimCamera();
}

} // namespace brennix::scene
