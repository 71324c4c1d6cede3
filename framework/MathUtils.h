// Class-wide number helpers and plane shapes. Its random draws are those of
// RandomDraws (the logic random stream), so a seeded run repeats.
#pragma once

#include "engine/core/Rect.h"
#include "framework/RandomDraws.h"

#include <cstdint>
#include <optional>
#include <span>

class SecureRandom;

class MathUtils : public RandomDraws {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float DEG_TO_RAD = PI / 180.0f;
    static constexpr float RAD_TO_DEG = 180.0f / PI;

    [[nodiscard]] static float abs(float pValue);
    [[nodiscard]] static int abs(int pValue) { return pValue < 0 ? -pValue : pValue; }
    [[nodiscard]] static int64_t abs(int64_t pValue) { return pValue < 0 ? -pValue : pValue; }
    [[nodiscard]] static float max(float pA, float pB) { return pA > pB ? pA : pB; }
    [[nodiscard]] static int max(int pA, int pB) { return pA > pB ? pA : pB; }
    [[nodiscard]] static int64_t max(int64_t pA, int64_t pB) { return pA > pB ? pA : pB; }
    [[nodiscard]] static float min(float pA, float pB) { return pA < pB ? pA : pB; }
    [[nodiscard]] static int min(int pA, int pB) { return pA < pB ? pA : pB; }
    [[nodiscard]] static int64_t min(int64_t pA, int64_t pB) { return pA < pB ? pA : pB; }
    // Single precision.
    [[nodiscard]] static float pow(float pF, float pP);
    [[nodiscard]] static double pow(double pF, double pP);
    [[nodiscard]] static float sqrt(float pValue);
    [[nodiscard]] static int floorToInt(float pValue);
    [[nodiscard]] static int ceilToInt(float pValue);
    // Rounds half away from zero to pDecimals decimals.
    [[nodiscard]] static float round(float pValue, int pDecimals);
    // Equal within a relative tolerance of one part in a million (absolute near zero).
    [[nodiscard]] static bool approximately(float pA, float pB);
    [[nodiscard]] static float Sum(std::span<const float> pValues);

    [[nodiscard]] static float sin(float pRadians);
    [[nodiscard]] static float cos(float pRadians);
    [[nodiscard]] static float tan(float pRadians);
    [[nodiscard]] static float atan2(float pY, float pX);
    [[nodiscard]] static float sinDeg(float pDegrees) { return sin(pDegrees * DEG_TO_RAD); }
    [[nodiscard]] static float cosDeg(float pDegrees) { return cos(pDegrees * DEG_TO_RAD); }
    [[nodiscard]] static float tanDeg(float pDegrees) { return tan(pDegrees * DEG_TO_RAD); }

    // Plane shapes: rectangles by corner and size (a negative size extends the
    // other way), axis-aligned ellipses by centre and radii, segments by their
    // ends. Touching counts as meeting. An ellipse with a radius of 0 or less
    // meets nothing.
    [[nodiscard]] static bool intersectRectangles(const eng::Rect& pA, const eng::Rect& pB);
    [[nodiscard]] static bool ellipseContains(eng::Vec2 pCenter, eng::Vec2 pRadii, eng::Vec2 pPoint);
    [[nodiscard]] static bool intersectEllipseRectangle(eng::Vec2 pCenter, eng::Vec2 pRadii,
                                                        const eng::Rect& pRect);
    [[nodiscard]] static bool intersectEllipseLine(eng::Vec2 pCenter, eng::Vec2 pRadii, eng::Vec2 pStart,
                                                   eng::Vec2 pEnd);
    [[nodiscard]] static bool intersectRectangleLine(const eng::Rect& pRect, eng::Vec2 pStart,
                                                     eng::Vec2 pEnd);
    // Where two segments meet: the crossing point, or for overlapping
    // collinear segments the overlap's end nearest pA1; nullopt when apart.
    [[nodiscard]] static std::optional<eng::Vec2> intersectLines(eng::Vec2 pA1, eng::Vec2 pA2, eng::Vec2 pB1,
                                                                 eng::Vec2 pB2);

    // The process-wide cryptographic generator.
    [[nodiscard]] static SecureRandom& secureRandom();
};
