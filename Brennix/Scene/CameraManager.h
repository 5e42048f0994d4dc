#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Component.h"

#include <limits>
#include <memory>

namespace brennix::world {
class Unit;
}

namespace brennix::scene {

class Scene;

// Places the map camera: it looks at a point on the map plane from 2500 x zoom units away,
// behind the point towards -y and raised (30 + 30 x zoom) degrees above the plane. The look-at
// point approaches its destination and the zoom its target each frame; both stay inside the
// map's bounds (two tile columns and two rows in from the edges). It reads no device itself:
// the world screen's controllers set its scroll inputs, held button and target zoom. While the
// controlled player waits for others, it may go to look at what they do; a nearby blow shakes
// it. The map camera is the one the audio listener hears from.
class CameraManager : public ferun::scene::Component {
public:
    explicit CameraManager(Scene& scene);
    ~CameraManager() override;

    // Scroll inputs, each 0 or 1.
    struct ScrollInputs {
        double down = 0;
        double left = 0;
        double right = 0;
        double up = 0;
    };

    // The scroll, the approach, the zoom, the placement and the shake of one frame ("Serial"
    // update queue), then the audio listener.
    void update(double frameTime) override;

    // Moves the look-at point towards the position (clamped), covering dt / duration of the way
    // left each frame; 0 jumps there at the next update. A target that is not a number anywhere
    // is refused with a warning.
    void moveTo(const ferun::core::Vector& target, double duration);
    // Jumps to the controlled player's start tile at the next update; asserts "startTile".
    void focusStartTile();
    // A blow at the world position: the camera swings by up to the strength in degrees, less
    // with the distance from the look-at point (nothing from 2048 away), only when the
    // controlled player sees the tile there and no stronger shake runs.
    void shake(const ferun::core::Vector& position, double strength);
    // The camera placed for the current look-at point and zoom.
    void place();

    // The point clamped into the map's bounds: x in [512, E.x - 512], y in [444, E.y - 444],
    // z in [0, E.z] for the map extent E, the upper bound applied last; a coordinate that is
    // not a number takes its lower bound.
    ferun::core::Vector clamp(const ferun::core::Vector& point) const;

    const ferun::core::Vector& getLookAt() const { return position; }
    const ferun::core::Vector& getDestination() const { return destination; }
    double getMoveDuration() const { return moveDuration; }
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

    // Going to look at other players' actions while the controlled player cannot act.
    bool isFollowingActions() const { return followActions; }
    void setFollowingActions(bool value) { followActions = value; }
    const world::Unit* getFollowedActor() const { return followedActor; }
    double getFollowScore() const { return followScore; }
    // No unit followed, and the next candidate is taken whatever its score.
    void resetFollowing();

    double getShakeAmplitude() const { return shakeAmplitude; }

    // A removed unit is no longer followed (the world's units are heard through a listener of
    // the manager's own).
    void onUnitRemoved(const world::Unit& unit);

private:
    class UnitRemovals;

    // The other players' unit whose order began last to look at, if it beats the one followed.
    void followActionsOfOthers();
    void startShakeSwing();
    void advanceShake(double frameTime);
    // The scroll settings, bounded: an acceleration that is not a number freezes the velocity,
    // a speed outside the settings' range [0, 1] is brought into it (not a number: 0).
    static double scrollBlend(double acceleration, double frameTime);
    static double scrollSpeed(double speed);

    // The look-at point; the component's own position stays at the origin.
    ferun::core::Vector position{0, 0, 0, 1};
    double moveDuration = 0.125;
    ferun::core::Vector destination{0, 0, 0, 1};
    const world::Unit* followedActor = nullptr;
    double followScore = std::numeric_limits<double>::max();
    double velocityX = 0;
    ScrollInputs keys;
    bool buttonDown = false;
    ScrollInputs edges;
    // The camera's rotation rows and position as placed this frame, before any shake.
    ferun::core::Matrix cameraMatrix;
    Scene& gameScene;
    double shakePeriod = 0.1;
    double shakeAmplitude = 0;
    bool shakeSign = false;
    double shakeTime = 0;
    ferun::core::Vector shakeFrom{0, 0, 0, 1};
    ferun::core::Vector shakeTo{0, 0, 0, 1};
    bool followActions = false;
    double velocityY = 0;
    double zoom = 0.6;
    bool zooming = false;
    double zoomDuration = 0.125;
    double targetZoom = 0.6;
    // The camera's own draws (following, shaking): never the generator the game's rules use.
    ferun::core::MersenneTwister random;
    std::unique_ptr<UnitRemovals> unitRemovals;
};

} // namespace brennix::scene
