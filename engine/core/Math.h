// Small float vector and rotation types for the engine and the game.
// Left-handed, y up, z forward (the battlefield lies in the x-z plane).
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float pX, float pY) : x(pX), y(pY) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    [[nodiscard]] constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] constexpr float sqrLength() const { return x * x + y * y; }
    // Unit vector, or zero when the length is 1e-6 or less, which avoids dividing by almost
    // nothing. (3, 4) has length 5 and gives (0.6, 0.8).
    [[nodiscard]] Vec2 normalized() const {
        const float l = length();
        return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float pX, float pY, float pZ) : x(pX), y(pY), z(pZ) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Exact comparison of the components with no tolerance, so results of different calculations
    // may differ in the last bits.
    constexpr bool operator==(const Vec3&) const = default;
    [[nodiscard]] constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    // Order matters: right cross up gives forward (0, 0, 1), and swapping the operands flips the
    // sign.
    [[nodiscard]] constexpr Vec3 cross(Vec3 o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    // Multiplies component by component, unlike dot, which sums the products.
    [[nodiscard]] constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] constexpr float sqrLength() const { return x * x + y * y + z * z; }
    [[nodiscard]] Vec3 normalized() const {
        const float l = length();
        return l > 1e-6f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    // Drops the height: z becomes the y of the result.
    [[nodiscard]] constexpr Vec2 xz() const { return {x, z}; }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}
// t is not clamped, so values outside 0 to 1 extrapolate past a or b.
inline constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
// Not clamped either: lerp(10, 20, 1.5) gives 25. Pass t through clamp01 first where the result
// must stay between a and b.
inline constexpr float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// NaN fails both comparisons and comes back unchanged.
inline constexpr float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Unit quaternion rotation.
struct Quat {
    // The default is the identity rotation; w must be 1, as four zeros would not be a unit
    // quaternion.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float pX, float pY, float pZ, float pW) : x(pX), y(pY), z(pZ), w(pW) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat identity() { return {}; }
    static Quat axisAngle(Vec3 pAxis, float pDegrees) {
        // The axis may have any length above the normalized() threshold, since it is scaled to
        // unit length here.
        const Vec3 a = pAxis.normalized();
        // A quaternion stores half the angle because rotating a vector applies it twice: 90
        // degrees about y gives y = w = sin 45 = 0.707.
        const float h = pDegrees * DEG2RAD * 0.5f;
        const float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Rotation about z, then x, then y (degrees), as engine euler angles.
    static Quat euler(float pX, float pY, float pZ) {
        // The rightmost factor acts on a vector first, so the product reads in reverse of the
        // order applied. euler(90, 0, 0) turns forward to (0, -1, 0), so positive pX tilts it
        // down.
        return axisAngle(Vec3::up(), pY) * axisAngle(Vec3::right(), pX) * axisAngle(Vec3::forward(), pZ);
    }
    // Rotation whose forward (+z) points along pForward, with y up.
    static Quat lookRotation(Vec3 pForward) {
        // Height is discarded, so the result turns about y only and a sloping direction does not
        // tilt the object.
        const Vec3 f{pForward.x, 0, pForward.z};
        // A direction that is zero or almost vertical has no heading; identity is returned. The
        // limit is on the squared length, so it equals a length of 1e-6.
        if (f.sqrLength() < 1e-12f) return {};
        // x comes first in atan2 because the angle is measured from +z towards +x: (1, 5, 0) gives
        // 90 degrees.
        return axisAngle(Vec3::up(), std::atan2(f.x, f.z) * RAD2DEG);
    }

    // Composes rotations: (a * b) * v equals a * (b * v), so the order of operands matters.
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Rotates v without building a matrix, and assumes a unit quaternion. For 90 degrees about y
    // and v = forward, t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last cross adds (0, 0,
    // -1), leaving (1, 0, 0).
    constexpr Vec3 operator*(Vec3 v) const {
        const Vec3 q{x, y, z};
        const Vec3 t = q.cross(v) * 2.0f;
        return v + t * w + q.cross(t);
    }
    // The conjugate, which equals the inverse only at unit length.
    [[nodiscard]] constexpr Quat inverse() const { return {-x, -y, -z, w}; }
    // Heading about y in degrees, for rotations that turn about y only.
    [[nodiscard]] float yawDegrees() const {
        // The heading is read from where forward ends up, so it lies between -180 and 180: a turn
        // of 270 comes back as -90.
        const Vec3 f = (*this) * Vec3::forward();
        return std::atan2(f.x, f.z) * RAD2DEG;
    }
};

} // namespace eng
