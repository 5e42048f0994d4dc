#pragma once

#include "Ferun/Core/Vector.h"

#include <array>

namespace ferun::core {

// A 4×4 matrix stored column by column: element 4c + r is row r of column c, elements
// 12, 13 and 14 hold the translation. Points are column vectors transformed as M·p, and
// in a product A·B, B is applied first. A plain 64-byte value; the default is the identity.
class Matrix {
public:
    constexpr Matrix() : elements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    constexpr explicit Matrix(const std::array<float, 16>& columnMajor) : elements(columnMajor) {}

    float& operator[](int index) { return elements[static_cast<std::size_t>(index)]; }
    float operator[](int index) const { return elements[static_cast<std::size_t>(index)]; }
    const float* data() const { return elements.data(); }

    Matrix operator*(const Matrix& other) const
    {
        Matrix product;
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                product[4 * column + row] = (*this)[row] * other[4 * column] + (*this)[4 + row] * other[4 * column + 1]
                    + (*this)[8 + row] * other[4 * column + 2] + (*this)[12 + row] * other[4 * column + 3];
            }
        }
        return product;
    }

    // All four components, w included, so a point (w = 1) is translated and a direction (w = 0) is not.
    Vector operator*(const Vector& vector) const
    {
        const auto& m = elements;
        return {m[0] * vector.x + m[4] * vector.y + m[8] * vector.z + m[12] * vector.w,
            m[1] * vector.x + m[5] * vector.y + m[9] * vector.z + m[13] * vector.w,
            m[2] * vector.x + m[6] * vector.y + m[10] * vector.z + m[14] * vector.w,
            m[3] * vector.x + m[7] * vector.y + m[11] * vector.z + m[15] * vector.w};
    }

    // The adjugate over the determinant; a singular matrix gives non-finite elements.
    Matrix getInverse() const;

    bool operator==(const Matrix& other) const = default;

private:
    std::array<float, 16> elements;
};

} // namespace ferun::core
