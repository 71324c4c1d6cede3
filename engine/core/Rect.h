// An axis-aligned rectangle by its corner and size, and an RGBA colour: the
// small value types of screen-space helpers and debug drawing.
#pragma once

#include "engine/core/Math.h"

namespace eng {

// (x, y) is the corner the size grows from; a negative size extends the other way.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float pX, float pY, float pWidth, float pHeight)
        : x(pX), y(pY), width(pWidth), height(pHeight) {}
    constexpr bool operator==(const Rect&) const = default;

    [[nodiscard]] constexpr float xMin() const { return width < 0 ? x + width : x; }
    [[nodiscard]] constexpr float yMin() const { return height < 0 ? y + height : y; }
    [[nodiscard]] constexpr float xMax() const { return width < 0 ? x : x + width; }
    [[nodiscard]] constexpr float yMax() const { return height < 0 ? y : y + height; }
    [[nodiscard]] constexpr Vec2 size() const { return {width, height}; }
    [[nodiscard]] constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Components from 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
};

} // namespace eng
