// A few soldiers on the headless engine, spawned from pools by the real battle controller (which also
// steps them, as in a battle), each with exact stats and a scripted weapon, on the engine's components
// (a test animator stepped by the soldier, a kinematic body with its team capsule, a navigation agent
// when its UnitSpec asks for one): what the soldier's own tests need, without the game's templates or
// player data.
#pragma once

#include "battle/BattleContext.h"
#include "battle/Soldier.h"
#include "battle/SoldierAttack.h"
#include "battle/SoldierManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Controller.h"
#include "engine/nav/NavAgentComponent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/testkit/HeadlessEngine.h"

#include <memory>
#include <string>
#include <vector>

namespace soldier_test {

// A weapon whose attack clip has a chosen length; it counts the clip's hit events.
class ScriptedAttack : public eng::Cloneable<ScriptedAttack, SoldierAttack> {
public:
    float clipLength = 0.6f;
    int startCount = 0;
    int fireCount = 0;
    int clearCount = 0;
    float startAttack() override {
        ++startCount;
        return clipLength;
    }
    void fireTrigger() override { ++fireCount; }
    void clearAttackState() override { ++clearCount; }
};

// Opens the soldier's protected steps to the tests.
class TestSoldier : public eng::Cloneable<TestSoldier, Soldier> {
public:
    using Soldier::findTarget;
    using Soldier::getInRangeAttack;
    using Soldier::moveToPoint;
    using Soldier::randomMove;
    using Soldier::selectTarget;
};

struct UnitSpec {
    int id = 2;
    int hp = 100;
    float speed = 2.0f;
    float minRange = 0.0f;
    float maxRange = 5.0f;
    float period = 1.0f;
    int damage = 10;
    int unitClass = 2;
    std::vector<SkillData> skills;
    // Walks on a navigation agent (radius 0.2) instead of in straight lines.
    bool agent = false;
};

class SoldierFixture {
public:
    SoldierFixture();
    ~SoldierFixture();

    // A soldier of pSpec on pTag's side at pPosition, spawned (onSpawned) and in the manager's lists.
    TestSoldier& add(SoldierTag pTag, eng::Vec3 pPosition, const UnitSpec& pSpec = {});
    // startBattle() on every soldier added so far.
    void startAll();
    // pCount physics steps of the running battle (the controller steps the soldiers).
    void step(int pCount = 1);
    // Steps until pSoldier has started an attack cycle; false after pMaxSteps.
    bool stepUntilFiring(Soldier& pSoldier, int pMaxSteps = 500);
    // Frames of the whole engine (routines, delayed actions) without stepping the soldiers.
    void frames(int pCount) { mEngine.runFrames(pCount); }

    [[nodiscard]] ScriptedAttack& attackOf(Soldier& pSoldier);
    [[nodiscard]] eng::Animator& animatorOf(Soldier& pSoldier);
    [[nodiscard]] SoldierManager& manager() { return *mManager; }
    [[nodiscard]] testkit::HeadlessEngine& engine() { return mEngine; }

    static SkillData skill(int pId, float pConfigValue, float pCooldown = 0, int pCondition = 2);

private:
    testkit::HeadlessEngine mEngine;
    SoldierManager* mManager = nullptr;
    std::shared_ptr<const eng::anim::Controller> mController;
    std::vector<std::unique_ptr<BaseUnitData>> mRows;
    std::vector<Soldier*> mSoldiers;
    std::unique_ptr<BattleContext> mContext;
};

} // namespace soldier_test
