#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Container.h"
#include "Ferun/Scene/View.h"

#include <memory>

namespace ferun::scene {
class Camera;
class PointLight;
class ShadowMap;
class SimpleModel;
} // namespace ferun::scene

namespace brennix::world {
class Unit;
}

namespace brennix::scene {

class Scene;
namespace posteffect {
class PostEffects;
}
namespace unit {
class Unit;
}

// The selected unit alone on a small turning piece of ground, seen by a camera and lit by a
// light of its own, for the selection panel. The map's passes skip it: the panel draws and
// advances it through the scene's renderPortrait and updatePortrait, into the "Portrait" queues
// and textures. It is the view of its components: they take its camera, light and shadow map.
class Portrait : public ferun::scene::Container, public ferun::scene::View {
public:
    // The point the portrait's camera keeps from what it looks at: (0, -1, 0.5) normalised, 250 long.
    static const ferun::core::Vector offset;

    explicit Portrait(Scene& scene);
    ~Portrait() override;

    // The camera and the target ease a part dt / 0.4 of the way left towards their framing
    // each frame; the ground turns a full turn every 10 seconds while a unit stands on it.
    void update(double frameTime) override;

    ferun::scene::Camera* getCamera() const override;
    ferun::scene::Light* getLight() const override;
    ferun::scene::ShadowMap* getShadowMap() const override;

    // Shows the world unit's scene unit, built by the scene's unit factory while the creating flag is set
    // and started on the unit's current action; none shows the ground alone. The camera eases
    // to the unit's framing from where it is.
    void setActor(const world::Unit* actor);
    // The portrait textures' size and its chain's, the camera's frustum of that aspect.
    void setSize(const ferun::core::Vector& size);
    // The camera and the target jump to their framing.
    void resetView();

    bool isCreatingUnit() const { return creatingUnit; }
    unit::Unit* getUnit() const { return unit.get(); }
    ferun::scene::SimpleModel& getGround() const { return *ground; }
    posteffect::PostEffects& getPostEffects() const { return *postEffects; }
    const ferun::core::Vector& getTarget() const { return target; }
    const ferun::core::Vector& getDesiredTarget() const { return desiredTarget; }
    const ferun::core::Vector& getDesiredCameraPosition() const { return desiredCameraPosition; }

private:
    void aimCamera();
    // Fits the shadow map to 1.2 tile widths around the ground once its target has a size.
    void fitShadowMap();

    std::unique_ptr<ferun::scene::Camera> camera;
    ferun::core::Vector target{0.0f, 0.0f, 32.0f, 1.0f};
    ferun::core::Vector desiredTarget{0.0f, 0.0f, 32.0f, 1.0f};
    ferun::core::Vector desiredCameraPosition;
    bool creatingUnit = false;
    std::unique_ptr<ferun::scene::SimpleModel> ground;
    std::unique_ptr<ferun::scene::PointLight> light;
    std::unique_ptr<posteffect::PostEffects> postEffects;
    Scene& scene;
    std::unique_ptr<ferun::scene::ShadowMap> shadowMap;
    std::unique_ptr<unit::Unit> unit;
};

} // namespace brennix::scene
