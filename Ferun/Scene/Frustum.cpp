#include "Ferun/Scene/Frustum.h"

#include "Ferun/Scene/Camera.h"

#include <algorithm>

using ferun::core::Vector;

namespace ferun::scene {

Frustum::Frustum() : bounds(Vector(0, 0, 0, 1))
{
    centers.reserve(6);
    corners.reserve(8);
    normals.reserve(6);
}

void Frustum::update(const Camera& camera)
{
    corners.clear();
    // Depth 1 is the near plane, 0 the far plane. The display's corners are the device square's,
    // so a display without pixels (a minimised window) still has the camera's own volume.
    for (const float depth : {1.0f, 0.0f}) {
        for (const Vector& corner : {Vector(-1, -1), Vector(1, -1), Vector(1, 1), Vector(-1, 1)}) {
            corners.push_back(camera.unprojectDevice(Vector(corner.x, corner.y, depth, 1)));
        }
    }
    const auto& c = corners;
    const auto middle = [](const Vector& a, const Vector& b) { return Vector((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2, a.w); };
    centers = {middle(c[0], c[7]), middle(c[1], c[6]), middle(c[2], c[7]),
               middle(c[0], c[5]), middle(c[0], c[2]), middle(c[4], c[6])};
    const auto normal = [](const Vector& a, const Vector& b) {
        Vector result = a.cross(b);
        result.normalize();
        result.w = 1;
        return result;
    };
    normals = {normal(c[0] - c[3], c[7] - c[3]), normal(c[5] - c[6], c[2] - c[6]), normal(c[3] - c[2], c[6] - c[2]),
               normal(c[1] - c[0], c[4] - c[0]), normal(c[1] - c[0], c[0] - c[3]), normal(c[5] - c[4], c[7] - c[4])};
    Vector minimum = c[0];
    Vector maximum = c[0];
    for (const Vector& corner : c) {
        minimum = Vector(std::min(minimum.x, corner.x), std::min(minimum.y, corner.y), std::min(minimum.z, corner.z), 1);
        maximum = Vector(std::max(maximum.x, corner.x), std::max(maximum.y, corner.y), std::max(maximum.z, corner.z), 1);
    }
    bounds = ferun::core::Box(minimum, maximum);
}

} // namespace ferun::scene
