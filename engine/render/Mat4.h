// Column-major 4x4 matrices for the GL side of the renderer, in the engine's frame (left-handed, y up,
// z forward). view() maps the world into GL's eye space (looking down -z), so models keep the engine's
// winding turned around: the 3D layers treat clockwise triangles as front faces.
#pragma once

#include "engine/core/Math.h"

namespace eng::render {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    [[nodiscard]] static constexpr Mat4 identity() { return {}; }
    [[nodiscard]] float& at(int pRow, int pCol) { return m[pCol * 4 + pRow]; }
    [[nodiscard]] float at(int pRow, int pCol) const { return m[pCol * 4 + pRow]; }

    [[nodiscard]] Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k)
                    s += at(row, k) * o.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    [[nodiscard]] Vec3 transformPoint(Vec3 p) const {
        const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        const float iw = w != 0 ? 1.0f / w : 1.0f;
        return {(at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3)) * iw,
                (at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3)) * iw,
                (at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)) * iw};
    }

    // Translation, rotation, then per-axis scale (scale applied first to a point).
    [[nodiscard]] static Mat4 trs(Vec3 pPos, Quat pRot, Vec3 pScale) {
        const Vec3 ax = pRot * Vec3{1, 0, 0}, ay = pRot * Vec3{0, 1, 0}, az = pRot * Vec3{0, 0, 1};
        Mat4 r;
        r.m[0] = ax.x * pScale.x, r.m[1] = ax.y * pScale.x, r.m[2] = ax.z * pScale.x, r.m[3] = 0;
        r.m[4] = ay.x * pScale.y, r.m[5] = ay.y * pScale.y, r.m[6] = ay.z * pScale.y, r.m[7] = 0;
        r.m[8] = az.x * pScale.z, r.m[9] = az.y * pScale.z, r.m[10] = az.z * pScale.z, r.m[11] = 0;
        r.m[12] = pPos.x, r.m[13] = pPos.y, r.m[14] = pPos.z, r.m[15] = 1;
        return r;
    }
    // World to GL eye space for an eye at pEye turned by pRot (its forward +z).
    [[nodiscard]] static Mat4 view(Vec3 pEye, Quat pRot) {
        const Quat inv = pRot.inverse();
        const Vec3 ax = inv * Vec3{1, 0, 0}, ay = inv * Vec3{0, 1, 0}, az = inv * Vec3{0, 0, 1};
        const Vec3 t = inv * (-pEye);
        Mat4 r;
        // Column j holds inv applied to axis j; the z row is negated into GL's eye space.
        r.m[0] = ax.x, r.m[1] = ax.y, r.m[2] = -ax.z, r.m[3] = 0;
        r.m[4] = ay.x, r.m[5] = ay.y, r.m[6] = -ay.z, r.m[7] = 0;
        r.m[8] = az.x, r.m[9] = az.y, r.m[10] = -az.z, r.m[11] = 0;
        r.m[12] = t.x, r.m[13] = t.y, r.m[14] = -t.z, r.m[15] = 1;
        return r;
    }
    // GL perspective projection; pFovY in degrees.
    [[nodiscard]] static Mat4 perspective(float pFovY, float pAspect, float pNear, float pFar) {
        const float f = 1.0f / std::tan(pFovY * DEG2RAD * 0.5f);
        Mat4 r;
        r.m[0] = f / pAspect;
        r.m[5] = f;
        r.m[10] = (pFar + pNear) / (pNear - pFar);
        r.m[11] = -1;
        r.m[14] = 2 * pFar * pNear / (pNear - pFar);
        r.m[15] = 0;
        return r;
    }
    // Pixels with the origin at the bottom left, y up, depth -1..1.
    [[nodiscard]] static Mat4 ortho(float pLeft, float pRight, float pBottom, float pTop) {
        Mat4 r;
        r.m[0] = 2 / (pRight - pLeft);
        r.m[5] = 2 / (pTop - pBottom);
        r.m[10] = -1;
        r.m[12] = -(pRight + pLeft) / (pRight - pLeft);
        r.m[13] = -(pTop + pBottom) / (pTop - pBottom);
        return r;
    }
};

} // namespace eng::render
