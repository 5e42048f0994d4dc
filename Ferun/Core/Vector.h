#pragma once

#include <cmath>
#include <string>

namespace ferun::core {

class Packet;

// Four single-precision components: points and directions use x, y, z with w = 1 for
// points; quaternions keep their scalar part in w. A plain 16-byte value: pass it by value.
//
// The operators work on x, y, z and keep the left operand's w, so sums and scalings of
// points stay points; the quaternion code in Math spells its four-wide steps out.
class Vector {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Vector() = default;
    constexpr Vector(float x, float y, float z = 0.0f, float w = 1.0f) : x(x), y(y), z(z), w(w) {}

    // Up to four numbers separated by blanks, x first. Only digits, "+", "-", "." and
    // blanks are allowed (anything else throws and leaves the vector alone); components
    // after the last number that can be read keep their values.
    Vector& operator=(const std::string& text);

    // Scales x, y, z to length 1; a zero length fails the assertion "length > 0".
    Vector& normalize();
    // x, y, z and w with six decimals, joined by blanks.
    std::string toString() const;
    // Unsigned angle to another direction, 0 to 180 degrees.
    float getAngle(const Vector& other) const;
    // Shrinks x, y, z by one factor until each positive component fits its positive
    // bound; never enlarges; w is unchanged.
    void scaleToFit(const Vector& bounds);

    // (1 - t)·a + t·b in x, y, z; w = 1.
    static Vector lerp(const Vector& a, const Vector& b, float t);

    // 16 bytes: x, y, z, w as little-endian IEEE-754 singles. A read with fewer bytes left
    // is the packet's read error and leaves the vector as it was.
    void serialize(Packet& packet) const;
    void deserialize(Packet& packet);

    float dot(const Vector& other) const { return x * other.x + y * other.y + z * other.z; }
    Vector cross(const Vector& other) const
    {
        return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x, w};
    }
    float getLengthSquared() const { return dot(*this); }
    float getLength() const { return std::sqrt(getLengthSquared()); }

    Vector operator+(const Vector& other) const { return {x + other.x, y + other.y, z + other.z, w}; }
    Vector operator-(const Vector& other) const { return {x - other.x, y - other.y, z - other.z, w}; }
    Vector operator*(float factor) const { return {x * factor, y * factor, z * factor, w}; }
    Vector operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor, w}; }
    Vector operator-() const { return {-x, -y, -z, w}; }
    Vector& operator+=(const Vector& other) { return *this = *this + other; }
    Vector& operator-=(const Vector& other) { return *this = *this - other; }
    Vector& operator*=(float factor) { return *this = *this * factor; }

    // Exact comparison of all four components.
    bool operator==(const Vector& other) const = default;
};

inline Vector operator*(float factor, const Vector& vector) { return vector * factor; }

} // namespace ferun::core
