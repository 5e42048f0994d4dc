#pragma once

#include "Ferun/Scene/Component.h"

#include <memory>
#include <vector>

namespace ferun::video {
class Framebuffer;
}

namespace ferun::scene {

class Camera;

// The scene's shadow: an orthographic light camera fitted around the shadowed area and kept on
// whole shadow-map texels, and the shadow matrix that takes a point of the scene camera's view
// space to shadow-map texture coordinates (x, y in [0, size]) and light depth (z).
class ShadowMap : public Component {
public:
    explicit ShadowMap(Scene* scene);
    ~ShadowMap() override;

    // Bias rows (s.x/2, 0, 0, 0), (0, s.y/2, 0, 0), (0, 0, 1, 0), (s.x/2, s.y/2, 0, 1).
    void setSize(const ferun::core::Vector& value);
    // The light camera's volume around the points, and the texel size that follows; nothing
    // without colour framebuffer.
    void fit(const std::vector<ferun::core::Vector>& points);
    // Puts the light camera at the target snapped to whole texels across the light, plus the
    // offset.
    void setCenter(const ferun::core::Vector& target, const ferun::core::Vector& offset);
    // Builds the colour framebuffer, then the depth framebuffer; false without them.
    bool build();
    // shadow = scene camera's inverse view, then light view-projection, then bias; nothing
    // without scene camera or colour framebuffer.
    void update(double frameTime) override;

    void setColorFramebuffer(ferun::video::Framebuffer* value) { colorFramebuffer = value; }
    void setDepthFramebuffer(ferun::video::Framebuffer* value) { depthFramebuffer = value; }
    void setSceneCamera(Camera* value) { sceneCamera = value; }
    ferun::video::Framebuffer* getColorFramebuffer() const { return colorFramebuffer; }
    ferun::video::Framebuffer* getDepthFramebuffer() const { return depthFramebuffer; }
    Camera& getLightCamera() const { return *lightCamera; }
    Camera* getSceneCamera() const { return sceneCamera; }
    const ferun::core::Matrix& getBias() const { return bias; }
    const ferun::core::Vector& getSize() const { return size; }
    const ferun::core::Vector& getTexelSize() const { return texelSize; }
    const ferun::core::Matrix& getShadowMatrix() const { return shadowMatrix; }

private:
    ferun::core::Matrix bias;
    ferun::video::Framebuffer* depthFramebuffer = nullptr;
    std::unique_ptr<Camera> lightCamera;
    ferun::core::Vector size{1, 1, 0, 1};
    ferun::core::Vector texelSize{0, 0, 0, 1};
    ferun::video::Framebuffer* colorFramebuffer = nullptr;
    ferun::core::Matrix shadowMatrix;
    Camera* sceneCamera = nullptr;
};

} // namespace ferun::scene
