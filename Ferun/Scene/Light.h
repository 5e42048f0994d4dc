#pragma once

#include "Ferun/Scene/Component.h"

namespace ferun::scene {

class Camera;

// The scene's light: three colours and its position in the view space of a camera, kept
// current by its update.
class Light : public Component {
public:
    Light(Scene* scene, const ferun::core::Vector& position);

    // Ignores the frame time: view position = world position x camera view, when there is a
    // camera; otherwise the last one stays.
    void update(double frameTime) override;

    void setAmbient(const ferun::core::Vector& value) { ambient = value; }
    void setDiffuse(const ferun::core::Vector& value) { diffuse = value; }
    void setSpecular(const ferun::core::Vector& value) { specular = value; }
    void setCamera(Camera* value) { camera = value; }
    const ferun::core::Vector& getAmbient() const { return ambient; }
    const ferun::core::Vector& getDiffuse() const { return diffuse; }
    const ferun::core::Vector& getSpecular() const { return specular; }
    const ferun::core::Vector& getViewPosition() const { return viewPosition; }
    Camera* getCamera() const { return camera; }

private:
    ferun::core::Vector ambient{0.1f, 0.1f, 0.1f, 1};
    Camera* camera = nullptr;
    ferun::core::Vector diffuse{0.9f, 0.9f, 0.9f, 1};
    ferun::core::Vector viewPosition{0, 0, 0, 1};
    ferun::core::Vector specular{1, 1, 1, 1};
};

} // namespace ferun::scene
