#include "common/src/math/Matrix.h"

#include "common/src/math/Math.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

Matrix fromRows(const Vertex4f& a, const Vertex4f& b, const Vertex4f& c, const Vertex4f& d)
{
    return {a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w, c.x, c.y, c.z, c.w, d.x, d.y, d.z, d.w};
}

/// The index, in the whole, of the `n`th row or column that is left when one is struck out.
int skipping(int struckOut, int n)
{
    return n < struckOut ? n : n + 1;
}

} // namespace

Vertex4f Matrix::getRow(int row) const
{
    const int first = 4 * row;
    return {m_[first], m_[first + 1], m_[first + 2], m_[first + 3]};
}

Vertex4f Matrix::getCol(int column) const
{
    return {m_[column], m_[column + 4], m_[column + 8], m_[column + 12]};
}

Matrix Matrix::operator*(const Matrix& next) const
{
    return fromRows(next.transformVertex(getRow(0)), next.transformVertex(getRow(1)), next.transformVertex(getRow(2)),
                    next.transformVertex(getRow(3)));
}

Matrix Matrix::operator+(const Matrix& other) const
{
    Matrix sum;
    for (int i = 0; i < 16; ++i)
        sum[i] = m_[i] + other[i];
    return sum;
}

Matrix Matrix::operator-(const Matrix& other) const
{
    Matrix difference;
    for (int i = 0; i < 16; ++i)
        difference[i] = m_[i] - other[i];
    return difference;
}

bool Matrix::isIdentity() const
{
    using Bits = std::array<std::uint32_t, 16>;
    return std::bit_cast<Bits>(m_) == std::bit_cast<Bits>(IDENTITY.m_);
}

void Matrix::setPersp(float fovYDegrees, float nearZ, float farZ, float aspect)
{
    const float top = std::tan(fovYDegrees * Math::RADIANS_PER_DEGREE / 2) * nearZ;
    const float right = top * aspect;
    const float depth = farZ - nearZ;
    *this = fromRows({nearZ / right, 0, 0, 0}, {0, nearZ / top, 0, 0}, {0, 0, -(farZ + nearZ) / depth, -1},
                     {0, 0, -2 * farZ * nearZ / depth, 0});
}

void Matrix::setOrtho(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    const float width = right - left;
    const float height = top - bottom;
    const float depth = farZ - nearZ;
    *this = fromRows({2 / width, 0, 0, 0}, {0, 2 / height, 0, 0}, {0, 0, -2 / depth, 0},
                     {-(right + left) / width, -(top + bottom) / height, -(farZ + nearZ) / depth, 1});
}

void Matrix::setLookAtLH(const Vertex3f& eye, const Vertex3f& target, const Vertex3f& up)
{
    setView(eye, Math::normalized(target - eye), up);
}

void Matrix::setLookAtRH(const Vertex3f& eye, const Vertex3f& target, const Vertex3f& up)
{
    setView(eye, Math::normalized(eye - target), up);
}

void Matrix::setView(const Vertex3f& eye, const Vertex3f& zAxis, const Vertex3f& up)
{
    const Vertex3f xAxis = Math::normalized(Math::cross(up, zAxis));
    const Vertex3f yAxis = Math::cross(zAxis, xAxis);
    const auto column = [&eye](const Vertex3f& axis) { return Vertex4f(axis, -Math::dot(axis, eye)); };
    *this = fromRows(column(xAxis), column(yAxis), column(zAxis), {0, 0, 0, 1}).getTranspose();
}

void Matrix::translate(const Vertex3f& offset)
{
    if (offset == Vertex3f())
        return;
    const Matrix step = fromRows({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {offset, 1});
    *this = isIdentity() ? step : *this * step;
}

void Matrix::scale(const Vertex3f& factors)
{
    if (factors == Vertex3f(1, 1, 1))
        return;
    const Matrix step = fromRows({factors.x, 0, 0, 0}, {0, factors.y, 0, 0}, {0, 0, factors.z, 0}, {0, 0, 0, 1});
    *this = isIdentity() ? step : *this * step;
}

Matrix Matrix::get3x3() const
{
    return fromRows(getRow(0), getRow(1), getRow(2), {0, 0, 0, 1});
}

Matrix Matrix::getTranspose() const
{
    return fromRows(getCol(0), getCol(1), getCol(2), getCol(3));
}

float Matrix::coFactor(int row, int column) const
{
    const auto minorRow = [&](int n) {
        const Vertex4f whole = getRow(skipping(row, n));
        return Vertex3f(whole[skipping(column, 0)], whole[skipping(column, 1)], whole[skipping(column, 2)]);
    };
    const float minor = Math::dot(minorRow(0), Math::cross(minorRow(1), minorRow(2)));
    return (row + column) % 2 == 0 ? minor : -minor;
}

float Matrix::determinant() const
{
    return Math::dot(getRow(0), {coFactor(0, 0), coFactor(0, 1), coFactor(0, 2), coFactor(0, 3)});
}

Matrix Matrix::getInverse() const
{
    const float divisor = determinant();
    Matrix inverse;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            inverse[4 * column + row] = coFactor(row, column) / divisor;
    }
    return inverse;
}

Vertex3f Matrix::transformVertex(const Vertex3f& v) const
{
    return transformVertex(Vertex4f(v, 1)).xyz();
}

Vertex4f Matrix::transformVertex(const Vertex4f& v) const
{
    return getRow(0) * v.x + getRow(1) * v.y + getRow(2) * v.z + getRow(3) * v.w;
}
