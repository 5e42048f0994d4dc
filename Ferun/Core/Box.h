#pragma once

#include "Ferun/Core/Vector.h"

#include <string>

namespace ferun::core {

// An axis-aligned box: the GUI's margins and paddings, and the base of bounding volumes.
// Text form: the minimum corner's vector text, then optionally "; " and the maximum
// corner's; with one vector both corners are that vector.
class Box {
public:
    Box() = default;
    explicit Box(const Vector& point) : max(point), min(point) {}
    Box(const Vector& min, const Vector& max) : max(max), min(min) {}
    // Both corners start as (0, 0, 0, 1), so a corner given with three numbers is a point.
    explicit Box(const std::string& text);

    const Vector& getMin() const { return min; }
    const Vector& getMax() const { return max; }
    void setMin(const Vector& corner) { min = corner; }
    void setMax(const Vector& corner) { max = corner; }

    // Corners added in x, y, z; w of each corner stays this box's.
    Box operator+(const Box& other) const { return {min + other.min, max + other.max}; }

    // Limits x, y, z of point to the box: raised to the minimum first, then lowered to the maximum.
    void clamp(Vector& point) const;
    // Bounds included, in x, y and z.
    bool contains(const Vector& point) const;
    // Overlap or touch in x and y; z is not tested.
    bool intersects(const Box& other) const;
    // The part of this box inside other, in x and y (z and w stay this box's); empty (a width or
    // height of 0 or less) where they do not overlap.
    Box getIntersection(const Box& other) const;
    float getWidth() const { return max.x - min.x; }
    float getHeight() const { return max.y - min.y; }

    bool operator==(const Box& other) const = default;

private:
    Vector max;
    Vector min;
};

} // namespace ferun::core
