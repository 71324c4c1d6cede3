// Ground pieces of the field, drawn flat on y = their object's height by the ground layer (first, with
// the light of Lighting.h): GroundRenderer is a coloured rectangle (grass, the road cover) with an
// optional faint checker; FieldCell is one home cell tile with an open, locked or marker look.
// Both join the engine's FieldRegistry while enabled; neither does work per frame on its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace eng::render {

class GroundRenderer final : public Cloneable<GroundRenderer> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    GroundRenderer() = default;
    GroundRenderer(const GroundRenderer&) = default;

    Vec2 size{10, 10}; // world units along the object's x and z, centred on it
    Color color{0.427f, 0.745f, 0.271f, 1};
    // A lighter checker of checkerCells squares checkerSize wide from the corner checkerOrigin (world
    // x, z); checkerSize 0 for none.
    float checkerSize = 0;
    Vec2 checkerOrigin{0, 0};
    Vec2 checkerCells{5, 5};
    float checkerLightness = 0.06f;
    // Drawn above other ground pieces of lower order (a road over the grass).
    int order = 0;

protected:
    void onEnable() override;
    void onDisable() override;
};

// How a cell tile looks. The marker looks highlight a cell for a move, a swap, a merge or a deploy.
enum class CellLook { Open, Locked, Move, Swap, Merge, Deploy };

class FieldCell final : public Cloneable<FieldCell> {
public:
    [[nodiscard]] uint8_t frameHooks() const override { return NO_FRAME_HOOKS; }
    FieldCell() = default;
    FieldCell(const FieldCell&) = default;

    float size = 1.5f; // the tile's side, world units
    void setLook(CellLook pLook) { mLook = pLook; }
    [[nodiscard]] CellLook look() const { return mLook; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    CellLook mLook = CellLook::Open;
};

} // namespace eng::render
