#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"

#include <vector>

// Transformation matrices, quaternions, splines, distances and intersections. Angles are
// in degrees at every interface; rotations are right-handed; quaternions are (x, y, z, w)
// with w the scalar part. None of the functions keeps state.
namespace ferun::core::Math {

Matrix getTranslationMatrix(const Vector& translation);
Matrix getScalingMatrix(const Vector& scale);
// The axis is used as given: pass a unit vector.
Matrix getRotationMatrix(const Vector& axis, float angle);
// Columns 0 to 2 are the axes scaled by the scale's x, y, z; column 3 the translation.
Matrix getTransformationMatrix(const Vector& translation, const Vector& xAxis, const Vector& yAxis,
    const Vector& zAxis, const Vector& scale);

// The axis in x, y, z (used as given) and the angle in w.
Vector getRotationQuaternion(const Vector& axisAngle);
// The quaternion of the matrix's upper 3×3 part.
Vector getQuaternion(const Matrix& rotation);
// Turns direction a onto direction b along the shortest arc.
Vector getRotationBetween(const Vector& a, const Vector& b);
// Unit length unless the squared length is below 1e-6, in which case it is left as it is.
Vector& normalizeQuaternion(Vector& quaternion);
// v rotated by the unit quaternion q; w is v's.
Vector rotate(const Vector& quaternion, const Vector& vector);
// Normalised linear blend along the shorter way round.
Vector interpolateQuaternions(const Vector& a, const Vector& b, float t);

// Rotation in the x-y plane; the result is a point in that plane (z = 0, w = 1).
Vector rotateAroundZ(const Vector& vector, float angle);
// Signed angle from a to b in the x-y plane, counter-clockwise positive, in (-180, 180].
float getAngle(const Vector& a, const Vector& b);

// Positive when p lies left of the direction from a to b (x and y only).
float getSignedDistanceToLine(const Vector& point, const Vector& a, const Vector& b);
float getSignedDistanceToPlane(const Vector& point, const Vector& planePoint, const Vector& planeNormal);
Vector getLinePlaneIntersection(const Vector& origin, const Vector& direction, const Vector& planePoint,
    const Vector& planeNormal);
// The ray parameter of the hit in units of the direction's length, or -1 when the ray
// misses the triangle; both faces count.
float getRayTriangleIntersection(const Vector& origin, const Vector& direction, const Vector& a, const Vector& b,
    const Vector& c);

// A point on the uniform Catmull-Rom spline through the points, t from 0 (first point) to
// 1 (last point); the ends repeat the first and last point.
Vector catmullRomInterpolation(const std::vector<Vector>& controlPoints, float t);
// The segment between p1 (u = 0) and p2 (u = 1); w is p0's.
Vector catmullRom(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3, float u);

} // namespace ferun::core::Math
