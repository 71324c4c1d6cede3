// The nurse's weapon: the rifle shot for a plain attack, and for its heal skill a healing bullet thrown on
// a 60 degree arc from the hand onto the wounded ally the skill chose. The clip events
// "nurseShowHealBullet" and "nurseHideHealBullet" show and hide the bullet held in the hand.
// Cost: one pooled bullet and a ballistic solve per heal.
#pragma once

#include "battle/NurseHealingBullet.h"
#include "battle/RiflemanAttack.h"

class ProjectileAttack;

class NurseAttack : public eng::Cloneable<NurseAttack, RiflemanAttack> {
public:
    static constexpr float HEAL_FIRE_ANGLE = 60.0f;
    static constexpr float HEAL_SECONDS = 1.5f;
    static constexpr float EFFECT_SECONDS = 2.5f;

    NurseAttack() = default;
    NurseAttack(const NurseAttack& pOther);
    void remapRefs(const eng::RefRemap& pMap) override;

    // Throws a heal worth the skill's configValue percent of the nurse's max hp at the skill's target;
    // nothing when the target is gone.
    void healing(Skill& pSkill) override;
    void addPoolDemand(PoolDemand& pDemand) override;
    void onMessage(std::string_view pName) override;
    void nurseShowHealBullet();
    void nurseHideHealBullet();

    ProjectileAttack* projectileAttack = nullptr;
    NurseHealingBullet* healBulletPrefab = nullptr;
    PoolRef<NurseHealingBullet> healBulletPool;
    eng::GameObject* healBulletRender = nullptr;
    eng::Transform* handReleasePoint = nullptr;

protected:
    void fetchPools() override;
};
