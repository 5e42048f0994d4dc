#include "Ferun/Core/Math.h"

#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ferun::core::Math {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

float toRadians(float degrees) { return degrees * pi / 180.0f; }

float toDegrees(float radians) { return radians * 180.0f / pi; }

float dot4(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Vector scale4(const Vector& vector, float factor)
{
    return {vector.x * factor, vector.y * factor, vector.z * factor, vector.w * factor};
}

} // namespace

Matrix getTranslationMatrix(const Vector& translation)
{
    Matrix matrix;
    matrix[12] = translation.x;
    matrix[13] = translation.y;
    matrix[14] = translation.z;
    return matrix;
}

Matrix getScalingMatrix(const Vector& scale)
{
    Matrix matrix;
    matrix[0] = scale.x;
    matrix[5] = scale.y;
    matrix[10] = scale.z;
    return matrix;
}

Matrix getRotationMatrix(const Vector& axis, float angle)
{
    const float radians = toRadians(angle);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float k = 1.0f - c;
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;
    return Matrix({x * x * k + c, x * y * k + z * s, x * z * k - y * s, 0, //
        x * y * k - z * s, y * y * k + c, y * z * k + x * s, 0, //
        x * z * k + y * s, y * z * k - x * s, z * z * k + c, 0, //
        0, 0, 0, 1});
}

Matrix getTransformationMatrix(const Vector& translation, const Vector& xAxis, const Vector& yAxis,
    const Vector& zAxis, const Vector& scale)
{
    return Matrix({xAxis.x * scale.x, xAxis.y * scale.x, xAxis.z * scale.x, 0, //
        yAxis.x * scale.y, yAxis.y * scale.y, yAxis.z * scale.y, 0, //
        zAxis.x * scale.z, zAxis.y * scale.z, zAxis.z * scale.z, 0, //
        translation.x, translation.y, translation.z, 1});
}

Vector getRotationQuaternion(const Vector& axisAngle)
{
    const float half = toRadians(axisAngle.w) / 2.0f;
    const float s = std::sin(half);
    return {axisAngle.x * s, axisAngle.y * s, axisAngle.z * s, std::cos(half)};
}

Vector getQuaternion(const Matrix& m)
{
    const float trace = m[0] + m[5] + m[10];
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f);
        const float f = 0.5f / s;
        return {(m[6] - m[9]) * f, (m[8] - m[2]) * f, (m[1] - m[4]) * f, s / 2.0f};
    }
    // Near a half turn the trace vanishes: start from the largest diagonal element instead.
    const auto at = [&m](int row, int column) { return m[4 * column + row]; };
    int i = m[0] < m[5] ? 1 : 0;
    if (m[10] > at(i, i)) {
        i = 2;
    }
    const int next[3] = {1, 2, 0};
    const int j = next[i];
    const int k = next[j];
    const float s = std::sqrt(at(i, i) - at(j, j) - at(k, k) + 1.0f);
    const float f = 0.5f / s;
    float components[3];
    components[i] = s / 2.0f;
    components[j] = (at(j, i) + at(i, j)) * f;
    components[k] = (at(k, i) + at(i, k)) * f;
    return {components[0], components[1], components[2], (at(k, j) - at(j, k)) * f};
}

Vector getRotationBetween(const Vector& a, const Vector& b)
{
    const Vector axis = a.cross(b);
    Vector quaternion(axis.x, axis.y, axis.z, std::sqrt(a.getLengthSquared() * b.getLengthSquared()) + a.dot(b));
    return normalizeQuaternion(quaternion);
}

Vector& normalizeQuaternion(Vector& quaternion)
{
    const float lengthSquared = dot4(quaternion, quaternion);
    if (lengthSquared >= 1e-6f) {
        quaternion = scale4(quaternion, 1.0f / std::sqrt(lengthSquared));
    }
    return quaternion;
}

Vector rotate(const Vector& quaternion, const Vector& vector)
{
    const Vector q(quaternion.x, quaternion.y, quaternion.z, vector.w);
    const Vector first = q.cross(vector);
    const Vector second = q.cross(first);
    return vector + first * (2.0f * quaternion.w) + second * 2.0f;
}

Vector interpolateQuaternions(const Vector& a, const Vector& b, float t)
{
    const Vector target = dot4(a, b) < 0 ? scale4(b, -1.0f) : b;
    Vector result(a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t, a.z + (target.z - a.z) * t,
        a.w + (target.w - a.w) * t);
    return normalizeQuaternion(result);
}

Vector rotateAroundZ(const Vector& vector, float angle)
{
    const float radians = toRadians(angle);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {vector.x * c - vector.y * s, vector.x * s + vector.y * c, 0.0f, 1.0f};
}

float getAngle(const Vector& a, const Vector& b)
{
    return toDegrees(std::atan2(a.x * b.y - b.x * a.y, a.x * b.x + a.y * b.y));
}

float getSignedDistanceToLine(const Vector& point, const Vector& a, const Vector& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return ((point.y - a.y) * dx - (point.x - a.x) * dy) / std::sqrt(dx * dx + dy * dy);
}

float getSignedDistanceToPlane(const Vector& point, const Vector& planePoint, const Vector& planeNormal)
{
    return (point - planePoint).dot(planeNormal) / planeNormal.getLength();
}

Vector getLinePlaneIntersection(const Vector& origin, const Vector& direction, const Vector& planePoint,
    const Vector& planeNormal)
{
    const float t = (planePoint - origin).dot(planeNormal) / direction.dot(planeNormal);
    return origin + direction * t;
}

float getRayTriangleIntersection(const Vector& origin, const Vector& direction, const Vector& a, const Vector& b,
    const Vector& c)
{
    const Vector edge1 = b - a;
    const Vector edge2 = c - a;
    const Vector p = direction.cross(edge2);
    const float determinant = edge1.dot(p);
    if (determinant == 0.0f) {
        return -1.0f;
    }
    const float inverse = 1.0f / determinant;
    const Vector s = origin - a;
    const float u = s.dot(p) * inverse;
    if (u < 0.0f || u > 1.0f) {
        return -1.0f;
    }
    const Vector q = s.cross(edge1);
    const float v = direction.dot(q) * inverse;
    if (v < 0.0f || u + v > 1.0f) {
        return -1.0f;
    }
    const float t = edge2.dot(q) * inverse;
    return t > 0.0f ? t : -1.0f;
}

Vector catmullRomInterpolation(const std::vector<Vector>& controlPoints, float t)
{
    FERUN_ASSERT(!controlPoints.empty());
    t = std::clamp(t, 0.0f, 1.0f);
    const int last = static_cast<int>(controlPoints.size()) - 1;
    const float position = static_cast<float>(last) * t;
    // Rounding may not land exactly on the last index at t = 1; keep i inside the list.
    const int i = std::min(static_cast<int>(std::floor(position)), last);
    const float u = position - static_cast<float>(i);
    const auto point = [&controlPoints](int index) -> const Vector& {
        return controlPoints[static_cast<std::size_t>(index)];
    };
    return catmullRom(point(std::max(i - 1, 0)), point(i), point(std::min(i + 1, last)), point(std::min(i + 2, last)), u);
}

Vector catmullRom(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3, float u)
{
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float f0 = -0.5f * u3 + u2 - 0.5f * u;
    const float f1 = 1.5f * u3 - 2.5f * u2 + 1.0f;
    const float f2 = -1.5f * u3 + 2.0f * u2 + 0.5f * u;
    const float f3 = 0.5f * u3 - 0.5f * u2;
    return {p0.x * f0 + p1.x * f1 + p2.x * f2 + p3.x * f3, p0.y * f0 + p1.y * f1 + p2.y * f2 + p3.y * f3,
        p0.z * f0 + p1.z * f1 + p2.z * f2 + p3.z * f3, p0.w};
}

} // namespace ferun::core::Math
