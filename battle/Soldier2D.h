// Soldier2D: marks a flat figure of a soldier; it has no behaviour of its own.
#pragma once

#include "engine/core/Component.h"

class Soldier2D final : public eng::Cloneable<Soldier2D> {
public:
    Soldier2D() = default;
    Soldier2D(const Soldier2D&) = default;
};
