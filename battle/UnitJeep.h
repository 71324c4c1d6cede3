// The suicide jeep: every move step it first looks for an enemy touching its box and, on contact, sets
// off its blast at once (JeepAttack); it may follow a list of waypoints while stepping to a point; and a
// jeep destroyed before any contact still explodes where it dies, once.
// Cost: one box query into a one-entry buffer per move step.
#pragma once

#include "battle/Soldier.h"

#include <array>
#include <vector>

class JeepAttack;

class UnitJeep : public eng::Cloneable<UnitJeep, Soldier> {
public:
    // Within this distance of a waypoint the jeep heads for the next one.
    static constexpr float WAYPOINT_REACH = 2.75f;

    UnitJeep() = default;
    UnitJeep(const UnitJeep& pOther);

    void onSpawned() override;
    void beKilled() override;
    // The blast has gone off this life.
    [[nodiscard]] bool isExplosed() const;
    // True when an enemy touches the jeep's box: the blast went off.
    bool checkCollisionWithTarget();

    bool moveOutSide = false;
    std::array<eng::Vec3, 4> exampleWaypoints{eng::Vec3{3.52f, 0, 1.89f}, eng::Vec3{4.72f, 0, 5.7f},
                                              eng::Vec3{4.65f, 0, 9.17f}, eng::Vec3{1.92f, 0, 11.93f}};
    std::vector<eng::Vec3> wayPoints;
    int wayPointIdx = 0;
    // Full edge lengths of the jeep's contact box, centred on its position.
    eng::Vec3 boxSize{0.8f, 0.8f, 1.2f};

protected:
    void onStateMove(float pDt) override;

private:
    [[nodiscard]] JeepAttack* jeepAttack() const;
    std::array<eng::Collider*, 1> mHits{};
};
