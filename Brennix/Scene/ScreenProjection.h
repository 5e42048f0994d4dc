#pragma once

#include "Ferun/Core/Vector.h"

#include <vector>

namespace brennix::scene {

class Scene;

// Screen points (display pixels) as points on the map: the cursor's ray from the camera, where
// it meets a horizontal plane or the terrain, and the stretch of ground the screen shows.
class ScreenProjection {
public:
    explicit ScreenProjection(Scene& scene);

    // The ray through the screen point from the near plane to the far plane: its near point,
    // and far minus near with the far point's w.
    void computeRay(const ferun::core::Vector& point, ferun::core::Vector& rayOrigin,
                    ferun::core::Vector& rayDirection) const;
    // The object's own ray through the point (main thread).
    void update(const ferun::core::Vector& point);
    // Where the ray meets the plane z = height.
    ferun::core::Vector getPointAtHeight(float height) const;
    // Where the ray first meets the terrain raised by the offset, searched over the 64 x 64
    // cells around its plane point; the plane point when it meets none.
    ferun::core::Vector getGroundPoint(float heightOffset) const;
    // The screen corners' points on the plane z = height (top-left, top-right, bottom-right,
    // bottom-left), each pushed away from the centre's point by the margin.
    std::vector<ferun::core::Vector> getGroundArea(float height, float margin) const;

    // Moller-Trumbore: the ray parameter of the hit, or -1 for a miss (t must be positive).
    static float intersect(const ferun::core::Vector& rayOrigin, const ferun::core::Vector& rayDirection,
                           const ferun::core::Vector& a, const ferun::core::Vector& b, const ferun::core::Vector& c);

    const ferun::core::Vector& getOrigin() const { return origin; }
    const ferun::core::Vector& getDirection() const { return direction; }

private:
    static ferun::core::Vector onPlane(const ferun::core::Vector& rayOrigin, const ferun::core::Vector& rayDirection,
                                       float height);

    ferun::core::Vector direction{0, 0, 0, 1};
    ferun::core::Vector origin{0, 0, 0, 1};
    Scene& scene;
};

} // namespace brennix::scene
