// GravityForce: a thrown body's own gravity, 9.81 x gravityScale downward, applied as an acceleration
// (independent of mass) every physics step while the component is enabled. The throwers read gravity()
// to solve their arcs, so a throw lands where it was aimed whatever the body's scale. Disabling the
// component stops the acceleration (a medkit that has landed stays put).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Rigidbody;
}

class GravityForce : public eng::Cloneable<GravityForce> {
public:
    static constexpr float globalGravity = -9.81f;

    GravityForce() = default;
    GravityForce(const GravityForce& pOther) : Cloneable(pOther), gravityScale(pOther.gravityScale) {}

    // Up x globalGravity x gravityScale.
    [[nodiscard]] eng::Vec3 gravity() const { return eng::Vec3::up() * (globalGravity * gravityScale); }
    void setGravityScale(float pScale);
    [[nodiscard]] float getGravityScale() const { return gravityScale; }

    float gravityScale = 1;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void apply(bool pOn);
    // The rigid body on the same object, or null.
    [[nodiscard]] eng::Rigidbody* rb() const;
};
