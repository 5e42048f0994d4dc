#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"

// The small vector steps particle systems, emitters and affectors share. Matrices are read in
// the row-vector convention of the scene (p' = p x M): row r is the image of the r-th axis.
namespace ferun::scene::ParticleMath {

// Unit length in x, y, z with w = 1; a zero vector (a particle born at the centre of its
// sphere, an axis parallel to the direction) stays zero instead of failing an assertion on an
// update worker.
inline ferun::core::Vector normalized(ferun::core::Vector vector)
{
    const float length = vector.getLength();
    if (length > 0) {
        vector = vector / length;
    }
    vector.w = 1;
    return vector;
}

inline ferun::core::Vector getRow(const ferun::core::Matrix& matrix, int row)
{
    return {matrix[4 * row], matrix[4 * row + 1], matrix[4 * row + 2], 1};
}

// p x M for a point (translated), w = 1.
inline ferun::core::Vector transformPoint(const ferun::core::Matrix& matrix, const ferun::core::Vector& point)
{
    ferun::core::Vector result = matrix * ferun::core::Vector(point.x, point.y, point.z, 1);
    result.w = 1;
    return result;
}

// d x R with R the upper 3 x 3 part of M (not translated), w = 1.
inline ferun::core::Vector transformDirection(const ferun::core::Matrix& matrix, const ferun::core::Vector& direction)
{
    ferun::core::Vector result = matrix * ferun::core::Vector(direction.x, direction.y, direction.z, 0);
    result.w = 1;
    return result;
}

} // namespace ferun::scene::ParticleMath
