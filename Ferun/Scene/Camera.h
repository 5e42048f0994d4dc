#pragma once

#include "Ferun/Scene/Component.h"

#include <array>

namespace ferun::scene {

// A node that turns its place in the tree into a view matrix and its frustum bounds into a
// projection, keeps the products and inverses models, lights and shadow maps need, converts
// between world points and display pixels and places the audio listener. Both projections
// are reversed: the near plane maps to depth 1, the far plane to 0.
class Camera : public Component {
public:
    // Bottom, far, left, near, right, top, in view space; near and far are distances.
    struct Bounds {
        float bottom = -1;
        float far = 2;
        float left = -1;
        float near = 1;
        float right = 1;
        float top = 1;
    };

    explicit Camera(Scene* scene);

    void setFrustum(const Bounds& value);
    void setZoom(float value);
    void updateProjection();
    void updateTransformation() override;
    void updateView();

    // A world point to (x, y) in display pixels, z the depth, w 1.
    ferun::core::Vector project(const ferun::core::Vector& point) const;
    // A display point (pixels and depth) back to the world point.
    ferun::core::Vector unproject(const ferun::core::Vector& point) const;
    // A point of the normalised device square (x and y in [-1, 1], the depth) back to the world
    // point: what needs the whole view, not a pixel, asks this way, which holds also while the
    // display has no pixels (a minimised window).
    ferun::core::Vector unprojectDevice(const ferun::core::Vector& device) const;
    // Listener position, orientation and velocity of the scene's audio mixer; nothing without
    // audio.
    void updateAudioListener() const;

    // Orthographic while clear, perspective while set; takes effect at the next setFrustum or
    // setZoom.
    void setPerspective(bool value) { perspective = value ? 1 : 0; }
    bool isPerspective() const { return perspective != 0; }
    void setVelocity(const ferun::core::Vector& value) { velocity = value; }

    const Bounds& getFrustum() const { return frustum; }
    float getZoom() const { return zoom; }
    const ferun::core::Matrix& getInverseProjection() const { return inverseProjection; }
    const ferun::core::Matrix& getInverseView() const { return inverseView; }
    const ferun::core::Matrix& getProjection() const { return projection; }
    const ferun::core::Matrix& getView() const { return view; }
    const ferun::core::Matrix& getViewProjection() const { return viewProjection; }
    const ferun::core::Vector& getVelocity() const { return velocity; }

private:
    // The display's drawable size in pixels.
    ferun::core::Vector getDisplaySize() const;

    Bounds frustum;
    ferun::core::Matrix inverseProjection;
    ferun::core::Matrix inverseView;
    ferun::core::Matrix projection;
    std::uint32_t perspective = 0;
    ferun::core::Vector velocity{0, 0, 0, 1};
    ferun::core::Matrix view;
    ferun::core::Matrix viewProjection;
    float zoom = 1.0f;
};

} // namespace ferun::scene
