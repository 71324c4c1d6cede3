// The giant's weapons: its melee slam (the clip event "slam" shows a dust effect 1.2 ahead for 3 s; the
// damage is the melee hit at "fire") and its timed stun move (GiantStunSkill, whose clip event "skill01"
// hurts every enemy within 3 units; the toss that follows has no effect in this game).
// RiflemanDeadshotSkill is a timed move with no code of its own.
#pragma once

#include "battle/PoolManager.h"
#include "battle/SoldierAttack.h"
#include "battle/UnitSkill.h"

class GiantAttack : public eng::Cloneable<GiantAttack, SoldierMeleeAttack> {
public:
    static constexpr float SLAM_FX_SECONDS = 3.0f;

    GiantAttack() = default;
    GiantAttack(const GiantAttack& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;
    void onMessage(std::string_view pName) override;
    void slam();
    // The dust of the slams on show: each lasts 3 s and a slam comes about every 1.2 s at the fastest.
    void addPoolDemand(PoolDemand& pDemand) override;

    eng::Ref<eng::GameObject> slamFxPrefab;
    PoolRef<eng::GameObject> slamFxPool;
};

class GiantStunSkill : public eng::Cloneable<GiantStunSkill, UnitSkill> {
public:
    static constexpr float RADIUS = 3.0f;
    static constexpr float HEIGHT = 10.0f;
    static constexpr float TOSS_SPEED = 10.0f;
    static constexpr float TOSS_SECONDS = 1.5f;

    GiantStunSkill() = default;
    GiantStunSkill(const GiantStunSkill&) = default;
    void onMessage(std::string_view pName) override;
    void skill01();
};

class RiflemanDeadshotSkill : public eng::Cloneable<RiflemanDeadshotSkill, UnitSkill> {
public:
    RiflemanDeadshotSkill() = default;
    RiflemanDeadshotSkill(const RiflemanDeadshotSkill&) = default;
};
