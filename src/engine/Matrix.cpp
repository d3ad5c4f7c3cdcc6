// 2D affine matrices for the display list.
#include <cmath>
#include "engine/Display.h"

namespace eng {

Matrix Matrix::operator*(const Matrix& o) const {
    Matrix r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Matrix Matrix::inverse() const {
    double det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-300) return Matrix{0, 0, 0, 0, 0, 0};
    Matrix r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Matrix Matrix::translate(double x, double y) { return Matrix{1, 0, 0, 1, x, y}; }

Matrix Matrix::rotate(double degrees) {
    // Quarter turns exactly, so mirrored and turned groups map points without noise.
    double q = degrees / 90.0;
    double s, co;
    if (std::isfinite(q) && q == std::floor(q)) {
        long k = long(std::fmod(q, 4.0));
        if (k < 0) k += 4;
        static const double S[4] = {0, 1, 0, -1}, C[4] = {1, 0, -1, 0};
        s = S[k];
        co = C[k];
    } else {
        double rad = degrees * M_PI / 180.0;
        s = std::sin(rad);
        co = std::cos(rad);
    }
    // y points down, so a positive angle turns clockwise on screen.
    return Matrix{co, s, -s, co, 0, 0};
}

Matrix Matrix::scale(double sx, double sy) { return Matrix{sx, 0, 0, sy, 0, 0}; }

}  // namespace eng
