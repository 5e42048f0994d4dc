#include "Brennix/Scene/ScreenProjection.h"

#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/TerrainSize.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Scene/Camera.h"

#include <cmath>

namespace brennix::scene {

using ferun::core::Vector;

ScreenProjection::ScreenProjection(Scene& scene) : scene(scene) {}

void ScreenProjection::computeRay(const Vector& point, Vector& rayOrigin, Vector& rayDirection) const
{
    const ferun::scene::Camera& camera = scene.getSceneCamera();
    // The camera's depth is reversed: the near plane is at depth 1, the far plane at 0.
    const Vector near = camera.unproject(Vector(point.x, point.y, 1, 1));
    const Vector far = camera.unproject(Vector(point.x, point.y, 0, 1));
    rayOrigin = near;
    rayDirection = Vector(far.x - near.x, far.y - near.y, far.z - near.z, far.w);
}

void ScreenProjection::update(const Vector& point) { computeRay(point, origin, direction); }

Vector ScreenProjection::onPlane(const Vector& rayOrigin, const Vector& rayDirection, float height)
{
    // The camera always looks down on the map, so the ray is never parallel to the plane; a
    // degenerate ray answers its origin rather than infinity.
    const float t = rayDirection.z != 0 ? (height - rayOrigin.z) / rayDirection.z : 0.0f;
    return {rayOrigin.x + t * rayDirection.x, rayOrigin.y + t * rayDirection.y, rayOrigin.z + t * rayDirection.z,
            rayOrigin.w};
}

Vector ScreenProjection::getPointAtHeight(float height) const { return onPlane(origin, direction, height); }

float ScreenProjection::intersect(const Vector& rayOrigin, const Vector& rayDirection, const Vector& a, const Vector& b,
                                  const Vector& c)
{
    const Vector edge1(b.x - a.x, b.y - a.y, b.z - a.z, 0);
    const Vector edge2(c.x - a.x, c.y - a.y, c.z - a.z, 0);
    const Vector d(rayDirection.x, rayDirection.y, rayDirection.z, 0);
    const Vector p = d.cross(edge2);
    const float determinant = edge1.x * p.x + edge1.y * p.y + edge1.z * p.z;
    if (determinant == 0) {
        return -1;
    }
    const float inverse = 1.0f / determinant;
    const Vector s(rayOrigin.x - a.x, rayOrigin.y - a.y, rayOrigin.z - a.z, 0);
    const float u = (s.x * p.x + s.y * p.y + s.z * p.z) * inverse;
    if (u < 0 || u > 1) {
        return -1;
    }
    const Vector q = s.cross(edge1);
    const float v = (d.x * q.x + d.y * q.y + d.z * q.z) * inverse;
    if (v < 0 || u + v > 1) {
        return -1;
    }
    const float t = (edge2.x * q.x + edge2.y * q.y + edge2.z * q.z) * inverse;
    return t > 0 ? t : -1;
}

Vector ScreenProjection::getGroundPoint(float heightOffset) const
{
    const Vector plane = getPointAtHeight(heightOffset);
    const Ground& ground = scene.getGround();
    constexpr float dx = TerrainSize::sampleSpacingX;
    constexpr float dy = TerrainSize::sampleSpacingY;
    // A ray that is not a number, or one along the ground that meets its plane out of all reach,
    // has no sample to start from: converting it to an integer would be undefined.
    constexpr float reach = 1.0e9f;
    if (!(std::abs(plane.x / dx) < reach) || !(std::abs(plane.y / dy) < reach)) {
        return plane;
    }
    const auto cx = static_cast<std::int64_t>(std::round(plane.x / dx));
    const auto cy = static_cast<std::int64_t>(std::round(plane.y / dy));
    const auto corner = [&](std::int64_t c, std::int64_t r) {
        Vector point = ground.getPosition(Vector(dx * static_cast<float>(c), dy * static_cast<float>(r), 0, 1));
        point.z += heightOffset;
        return point;
    };
    for (std::int64_t r = cy - 32; r < cy + 32; ++r) {
        for (std::int64_t c = cx - 32; c < cx + 32; ++c) {
            const Vector a = corner(c, r);
            const Vector b = corner(c + 1, r);
            const Vector cc = corner(c, r + 1);
            const Vector d = corner(c + 1, r + 1);
            float t = intersect(origin, direction, b, a, d);
            if (t < 0) {
                t = intersect(origin, direction, cc, d, a);
            }
            if (t >= 0) {
                return {origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z, origin.w};
            }
        }
    }
    return plane;
}

std::vector<Vector> ScreenProjection::getGroundArea(float height, float margin) const
{
    // The display's corners and centre in the device square: the same rays as through its
    // pixels, and a display without pixels (a minimised window) still gets the camera's area.
    const ferun::scene::Camera& camera = scene.getSceneCamera();
    const auto deviceRay = [&camera](float x, float y, Vector& rayOrigin, Vector& rayDirection) {
        const Vector near = camera.unprojectDevice(Vector(x, y, 1, 1));
        const Vector far = camera.unprojectDevice(Vector(x, y, 0, 1));
        rayOrigin = near;
        rayDirection = Vector(far.x - near.x, far.y - near.y, far.z - near.z, far.w);
    };
    std::vector<Vector> corners;
    for (const Vector& point : {Vector(-1, -1, 0, 1), Vector(1, -1, 0, 1), Vector(1, 1, 0, 1), Vector(-1, 1, 0, 1)}) {
        Vector rayOrigin;
        Vector rayDirection;
        deviceRay(point.x, point.y, rayOrigin, rayDirection);
        corners.push_back(onPlane(rayOrigin, rayDirection, height));
    }
    if (margin != 0) {
        Vector rayOrigin;
        Vector rayDirection;
        deviceRay(0, 0, rayOrigin, rayDirection);
        const Vector centre = onPlane(rayOrigin, rayDirection, height);
        for (Vector& corner : corners) {
            Vector away(corner.x - centre.x, corner.y - centre.y, corner.z - centre.z, 0);
            away.normalize();
            corner = Vector(corner.x + away.x * margin, corner.y + away.y * margin, corner.z + away.z * margin, corner.w);
        }
    }
    return corners;
}

} // namespace brennix::scene
