// The suicide jeep's weapon: a self-destruct blast. At the hit moment (its suicide skill, chosen by
// startAttack), or when the jeep is destroyed before it got there (explodeOnDeath), it drops its crew
// (unit 23) where it stands, hurts and knocks back every enemy in the blast (full damage within 0.44 of
// the radius, half up to 0.78, a quarter beyond), shows an explosion and dies. It explodes once per
// life; a jeep whose unit type has no suicide skill dies without a blast.
#pragma once

#include "battle/PoolManager.h"
#include "battle/SoldierAttack.h"

class JeepAttack : public eng::Cloneable<JeepAttack, SoldierAttack> {
public:
    static constexpr float CREW_SPACING = 0.5f;
    static constexpr float CREW_INVINCIBLE_SECONDS = 1.5f;
    static constexpr float EXPLOSION_SECONDS = 2.5f;

    JeepAttack() = default;
    JeepAttack(const JeepAttack& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;

    void startGame() override;
    // The one blast of a life.
    void addPoolDemand(PoolDemand& pDemand) override;
    void suicide(Skill* pSkill) override;
    // The jeep's death: the blast of its first suicide skill unless it has already gone off.
    void explodeOnDeath();
    // The damage of the blast to a soldier pDistance away: pDamage by the rings of pRadius.
    [[nodiscard]] static int blastDamage(float pDamage, float pRadius, float pDistance);

    [[nodiscard]] bool isExplosed() const { return mIsExplosed; }
    void setExplosed(bool pExplosed) { mIsExplosed = pExplosed; }

    eng::Ref<eng::GameObject> explosionPrefab;
    PoolRef<eng::GameObject> explosionPool;

protected:
    void awake() override;

private:
    bool mIsExplosed = false;
};
