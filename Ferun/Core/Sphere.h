#pragma once

#include "Ferun/Core/Vector.h"

namespace ferun::core {

// A sphere by its centre and radius: the base of bounding spheres.
class Sphere {
public:
    Sphere() = default;
    Sphere(const Vector& center, float radius) : center(center), radius(radius) {}

    const Vector& getCenter() const { return center; }
    float getRadius() const { return radius; }
    void setCenter(const Vector& point) { center = point; }
    void setRadius(float value) { radius = value; }

    bool operator==(const Sphere& other) const = default;

protected:
    Vector center;
    float radius = 1.0f;
};

} // namespace ferun::core
