#pragma once

#include "common/src/math/Vertex.h"

#include <array>

/// A 4 x 4 transform, stored row by row and applied to row vectors: `a * b` applies `a` first, and the translation is
/// in elements 12 to 14. This is the memory order that OpenGL loads.
class Matrix {
public:
    static const Matrix IDENTITY;

    constexpr Matrix() = default;
    constexpr Matrix(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
                     float m21, float m22, float m23, float m30, float m31, float m32, float m33)
        : m_{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33}
    {}

    float* operator()() { return m_.data(); }
    const float* operator()() const { return m_.data(); }
    float& operator[](int index) { return m_[index]; }
    float operator[](int index) const { return m_[index]; }
    [[nodiscard]] Vertex4f getRow(int row) const;
    [[nodiscard]] Vertex4f getCol(int column) const;

    Matrix operator*(const Matrix& next) const;
    Matrix& operator*=(const Matrix& next) { return *this = *this * next; }
    Matrix operator+(const Matrix& other) const;
    Matrix operator-(const Matrix& other) const;

    /// The inverse, not the negation.
    Matrix operator-() const { return getInverse(); }

    void doIdentity() { *this = IDENTITY; }

    /// Compares bits, so a negative zero is a difference.
    [[nodiscard]] bool isIdentity() const;

    void setPersp(float fovYDegrees, float nearZ, float farZ, float aspect);
    void setOrtho(float left, float right, float bottom, float top, float nearZ, float farZ);
    void setLookAtLH(const Vertex3f& eye, const Vertex3f& target, const Vertex3f& up);
    void setLookAtRH(const Vertex3f& eye, const Vertex3f& target, const Vertex3f& up);

    /// These append a step: it applies after what the matrix already does.
    void translate(const Vertex3f& offset);
    void translate(const Vertex2f& offset) { translate(Vertex3f(offset, 0)); }
    void scale(const Vertex3f& factors);

    /// A copy without the translation.
    [[nodiscard]] Matrix get3x3() const;
    [[nodiscard]] Matrix getTranspose() const;
    [[nodiscard]] float coFactor(int row, int column) const;
    [[nodiscard]] float determinant() const;

    /// The elements are infinite or NaN for a singular matrix.
    [[nodiscard]] Matrix getInverse() const;

    /// Transforms a point, without the division by w.
    [[nodiscard]] Vertex3f transformVertex(const Vertex3f& v) const;
    [[nodiscard]] Vertex4f transformVertex(const Vertex4f& v) const;

private:
    void setView(const Vertex3f& eye, const Vertex3f& zAxis, const Vertex3f& up);

    std::array<float, 16> m_ = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

inline constexpr Matrix Matrix::IDENTITY;
