#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Component.h"

namespace brennix::scene {

class Scene;

// Places the map camera: it looks at a point on the map plane from 2500 x zoom units away,
// behind the point towards -y and raised (30 + 30 x zoom) degrees above the plane. The look-at
// point approaches its destination and the zoom its target each frame; both stay inside the
// map's bounds (two tile columns and two rows in from the edges). It reads no device itself:
// the world screen's controllers set its scroll inputs, held button and target zoom.
class CameraManager : public ferun::scene::Component {
public:
    explicit CameraManager(Scene& scene);

    // Scroll inputs, each 0 or 1.
    struct ScrollInputs {
        double down = 0;
        double left = 0;
        double right = 0;
        double up = 0;
    };

    // The scroll, the approach, the zoom and the placement of one frame ("Serial" update queue).
    void update(double frameTime) override;

    // Moves the look-at point towards the position (clamped), covering dt / duration of the way
    // left each frame; 0 jumps there at the next update.
    void moveTo(const ferun::core::Vector& target, double duration);
    // Jumps to the controlled player's start tile at the next update; asserts "startTile".
    void focusStartTile();
    // The camera placed for the current look-at point and zoom.
    void place();

    // The point clamped into the map's bounds: x in [512, E.x - 512], y in [444, E.y - 444],
    // z in [0, E.z] for the map extent E, the upper bound applied last.
    ferun::core::Vector clamp(const ferun::core::Vector& point) const;

    const ferun::core::Vector& getLookAt() const { return position; }
    const ferun::core::Vector& getDestination() const { return destination; }
    double getZoom() const { return zoom; }
    double getTargetZoom() const { return targetZoom; }
    void setTargetZoom(double value) { targetZoom = value; }
    bool isZooming() const { return zooming; }

    ScrollInputs& getKeyInputs() { return keys; }
    ScrollInputs& getEdgeInputs() { return edges; }
    // Keyboard and edge scrolling stop at once (the world view is left, the display changed).
    void clearScrollInputs();
    bool isButtonDown() const { return buttonDown; }
    void setButtonDown(bool value) { buttonDown = value; }
    double getVelocityX() const { return velocityX; }
    double getVelocityY() const { return velocityY; }

private:
    // The look-at point; the component's own position stays at the origin.
    ferun::core::Vector position{0, 0, 0, 1};
    double moveDuration = 0.125;
    ferun::core::Vector destination{0, 0, 0, 1};
    double velocityX = 0;
    ScrollInputs keys;
    bool buttonDown = false;
    ScrollInputs edges;
    Scene& gameScene;
    double zoom = 0.6;
    bool zooming = false;
    double zoomDuration = 0.125;
    double targetZoom = 0.6;
    double velocityY = 0;
};

} // namespace brennix::scene
