// The special units in battles of the game's templates: the jeep's blast on contact and at death (once),
// the miner's choice, dig and return (and a dig cut short by the end of the battle), the jetpack's climb,
// fly-over and landing, and the knifeman's special first strike.
#include "battle/JeepAttack.h"
#include "battle/PoolManager.h"
#include "battle/Soldier.h"
#include "battle/SoldierManager.h"
#include "battle/UnitJeep.h"
#include "battle/UnitJetpack.h"
#include "battle/UnitMiner.h"
#include "data/IDs.h"
#include "data/VantrelGameLayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgentComponent.h"
#include "engine/physics/PhysicsScene.h"
#include "tests/testkit/BattleHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using testkit::BattleHarness;

namespace {

constexpr int FRONT = 3; // the middle of the front row
constexpr int BACK = 23; // the middle of the back row
// Seconds in one battle step. The miner test counts afterStep calls and multiplies by this to get
// hiding time.
constexpr double STEP = 0.02;

// A battle of one blue troop against pRed, started.
void fight(BattleHarness& pH, UnitGroupData pBlue, std::vector<UnitGroupData> pRed) {
    // The context gets its level, roster and enemy army before standBlueArmy, prepare and start
    // use them, in that order. Tests that must change soldiers between prepare and start, such as
    // the knifeman's, write these steps out instead of calling this helper.
    pH.context().level = 1;
    pH.context().roster = {pBlue};
    LevelData red;
    red.level = 1;
    red.data = std::move(pRed);
    pH.context().enemyArmy = red;
    pH.standBlueArmy();
    pH.prepare();
    pH.start();
}

// Matches on the unit id alone and does not look at whether a soldier is alive, so the result
// covers whatever the list still holds.
int countUnit(const std::vector<Soldier*>& pList, int pUnitId) {
    int n = 0;
    for (const Soldier* s : pList)
        if (s->unitData().id == pUnitId) ++n;
    return n;
}

// Pooled effects hang as direct children under the pool manager, and a copy at rest is inactive.
// An explosion on show is therefore an active child whose name contains "Explosion"; deeper
// descendants are not searched.
int activeExplosions(BattleHarness& pH) {
    PoolManager* pools = PoolManager::instance();
    int n = 0;
    for (int i = 0; i < pools->transform().childCount(); ++i) {
        const eng::GameObject& o = pools->transform().child(i).gameObject();
        if (o.activeSelf() && o.name().find("Explosion") != std::string::npos) ++n;
    }
    (void)pH;
    return n;
}

// Moves pSoldier to pPoint, its agent along.
void place(Soldier& pSoldier, eng::Vec3 pPoint) {
    // The agent is warped along with the transform so the two agree on where the soldier stands. A
    // soldier without an agent just gets the new position. The physics sync comes last, so that it
    // takes up the position just set.
    pSoldier.transform().setPosition(pPoint);
    if (eng::NavAgent* agent = pSoldier.agent()) (void)agent->warp(pPoint);
    eng::Physics::syncTransforms();
}

// The guard stands in the back row, out of contact. No step is run between the start and the hit,
// so the explosion, the crew and the effect must all come about inside the getHit call itself.
TEST(Jeep, KilledBeforeContactItExplodesOnceWhereItDies) {
    BattleHarness h(21);
    fight(h, {FRONT, IDs::UNIT_JEEP, 3}, {{BACK, IDs::UNIT_GUARD, 3}});
    Soldier& jeep = *h.manager().blueSoldiers().front();
    ASSERT_NE(dynamic_cast<UnitJeep*>(&jeep), nullptr);
    const auto& blast = *jeep.gameObject().getComponent<JeepAttack>();
    // Saved before the hit, so the distance check on the crew does not depend on what happens to
    // the jeep's transform afterwards.
    const eng::Vec3 where = jeep.transform().position();
    // Zero crew and zero explosions beforehand mean that whatever is counted later came from this
    // death.
    ASSERT_EQ(countUnit(h.manager().blueSoldiers(), IDs::UNIT_JEEPSUMMONER), 0);
    ASSERT_EQ(activeExplosions(h), 0);

    EXPECT_TRUE(jeep.getHit(100000));
    EXPECT_TRUE(blast.isExplosed());
    const int crew = countUnit(h.manager().blueSoldiers(), IDs::UNIT_JEEPSUMMONER);
    EXPECT_GT(crew, 0) << "the crew jumps out where the jeep died";
    for (const Soldier* s : h.manager().blueSoldiers())
        if (s->unitData().id == IDs::UNIT_JEEPSUMMONER) {
            EXPECT_LT(eng::distance(s->transform().position(), where), 1.5f);
        }
    EXPECT_EQ(activeExplosions(h), 1);

    // Its death has run: no second blast.
    jeep.beKilled();
    (void)jeep.getHit(100000);
    // Compared with the count taken after the first death, not with a fixed number, so the test
    // holds whatever the crew size is.
    EXPECT_EQ(countUnit(h.manager().blueSoldiers(), IDs::UNIT_JEEPSUMMONER), crew);
    EXPECT_EQ(activeExplosions(h), 1);
}

TEST(Jeep, TouchingAnEnemyItBlastsAtOnceAndNotAgainAtItsDeath) {
    BattleHarness h(22);
    fight(h, {FRONT, IDs::UNIT_JEEP, 3}, {{BACK, IDs::UNIT_GUARD, 3}});
    Soldier& jeep = *h.manager().blueSoldiers().front();
    Soldier& guard = *h.manager().redSoldiers().front();
    const auto& blast = *jeep.gameObject().getComponent<JeepAttack>();
    // The blast on contact belongs to the move step, so the guard is put in the way only once the
    // jeep is moving. The check after it rules out a blast during the approach.
    ASSERT_TRUE(h.headless().runUntil([&] { return jeep.soldierState() == SoldierState::MOVE; }, 300));
    ASSERT_FALSE(blast.isExplosed());
    // Half a unit ahead along the jeep's own facing, which puts the guard in the jeep's box
    // without waiting for either of them to walk there.
    const eng::Vec3 front = jeep.transform().position() + jeep.transform().forward() * 0.5f;
    place(guard, front);
    const int hp = guard.curHp();
    // The counter is hooked up after the guard has been placed, so the run stops once one battle
    // step has passed with the enemy in reach. A blast that came some steps later would fail the
    // checks below.
    int steps = 0;
    h.afterStep = [&] { ++steps; };
    ASSERT_TRUE(h.headless().runUntil([&] { return steps >= 1; }, 5));
    EXPECT_TRUE(blast.isExplosed()) << "in the first move step with the enemy in its box";
    EXPECT_LT(guard.curHp(), hp);
    EXPECT_EQ(jeep.soldierState(), SoldierState::DIE);
    const int crew = countUnit(h.manager().blueSoldiers(), IDs::UNIT_JEEPSUMMONER);
    EXPECT_GT(crew, 0);
    // The blast has already put the jeep in DIE, so a further kill must leave the crew count as it
    // is.
    jeep.beKilled();
    EXPECT_EQ(countUnit(h.manager().blueSoldiers(), IDs::UNIT_JEEPSUMMONER), crew);
}

TEST(Miner, WhoseOnlyTargetIsAMinerNeverDigs) {
    BattleHarness h(23);
    fight(h, {FRONT, IDs::UNIT_MINER, 3}, {{FRONT, IDs::UNIT_MINER, 3}});
    // Both flags latch over the whole run and both armies. The second one matters as much as the
    // first: without damage, a battle in which nobody fought would also show no digging.
    bool hidden = false, hurt = false;
    h.afterStep = [&] {
        for (const std::vector<Soldier*>* side : {&h.manager().blueSoldiers(), &h.manager().redSoldiers()})
            for (const Soldier* s : *side) {
                if (s->soldierState() == SoldierState::HIDE) hidden = true;
                if (s->curHp() < s->maxHp()) hurt = true;
            }
    };
    h.headless().runFor(10);
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(hurt) << "they fight as common soldiers";
}

TEST(Miner, DigsHidesAndComesUpBehindItsTarget) {
    BattleHarness h(24);
    fight(h, {FRONT, IDs::UNIT_MINER, 3}, {{BACK, IDs::UNIT_RIFLEMAN, 3}});
    auto* miner = dynamic_cast<UnitMiner*>(h.manager().blueSoldiers().front());
    ASSERT_NE(miner, nullptr);
    // The hook compares each step's state with the one before to find the moment of going under
    // and the moment of coming up. Values that change later are stored at those moments and
    // checked after the run.
    int hideSteps = 0;
    bool wasHidden = false, attackableWhileHidden = false, appeared = false;
    eng::Vec3 targetAt, targetForward, cameUpAt;
    h.afterStep = [&] {
        const bool hidden = miner->soldierState() == SoldierState::HIDE;
        if (hidden) {
            ++hideSteps;
            if (miner->canBeAttack()) attackableWhileHidden = true;
        }
        // The target's place and facing are taken as the miner vanishes, because the target may
        // move or turn before it comes up. A failed ASSERT in here leaves just this call of the
        // hook; the test body runs on.
        if (hidden && !wasHidden) {
            const Soldier* target = miner->currentTarget();
            ASSERT_NE(target, nullptr);
            targetAt = target->transform().position();
            targetForward = target->transform().forward();
            EXPECT_GT(eng::distance(miner->transform().position(), targetAt), 100.0f) << "far off the field";
        }
        // Keeps the first place where the miner is seen again; it walks on afterwards, so its
        // position at the end of the run would say nothing about the appear point.
        if (!hidden && wasHidden && !appeared) {
            appeared = true;
            cameUpAt = miner->transform().position();
        }
        wasHidden = hidden;
    };
    h.headless().runFor(8);
    ASSERT_GT(hideSteps, 0) << "the miner never dug";
    ASSERT_TRUE(appeared);
    EXPECT_FALSE(attackableWhileHidden);
    // The hiding time is expected between 0.25 and 0.5 s. Two steps of slack on either side allow
    // for counting in whole steps: 0.21 to 0.54 s.
    EXPECT_GE(hideSteps * STEP, 0.25 - 2 * STEP);
    EXPECT_LE(hideSteps * STEP, 0.5 + 2 * STEP);
    EXPECT_EQ(miner->appearPoint(), cameUpAt);
    // Points from where the miner came up to the target, so for a miner behind its target it runs
    // along the target's forward direction. Height is left out: r is the ground distance, and the
    // dot product divided by r is the cosine of the angle between the two. The limit of 45.5
    // degrees gives half a degree of slack.
    const eng::Vec3 back = targetAt - cameUpAt;
    const float r = std::sqrt(back.x * back.x + back.z * back.z);
    EXPECT_GE(r, 0.75f - 1e-3f);
    EXPECT_LE(r, 1.5f + 1e-3f);
    // Behind the target, within 45 degrees of straight behind.
    EXPECT_GE((back.x * targetForward.x + back.z * targetForward.z) / r, std::cos(45.5f * eng::DEG2RAD));
}

TEST(Miner, HiddenWhenTheBattleIsQuitItStaysWithThePool) {
    BattleHarness h(24);
    fight(h, {FRONT, IDs::UNIT_MINER, 3}, {{BACK, IDs::UNIT_RIFLEMAN, 3}});
    Soldier* miner = h.manager().blueSoldiers().front();
    // The quit has to fall while the miner is under ground, when its return is still pending.
    ASSERT_TRUE(h.headless().runUntil([&] { return miner->soldierState() == SoldierState::HIDE; }, 600));
    h.manager().gameEventListener("EVENT_QUIT_GAME");
    ASSERT_FALSE(miner->gameObject().activeSelf());
    // Read after the quit, so it is the place the miner was left in. The second that follows is
    // longer than the 0.5 s a dig may last, so a return still pending would show as a move or a
    // reactivated object.
    const eng::Vec3 parked = miner->transform().position();
    h.headless().runFor(1.0);
    EXPECT_FALSE(miner->gameObject().activeSelf());
    EXPECT_EQ(miner->transform().position(), parked) << "the appear routine ended with the battle";
}

TEST(Jetpack, WithEveryOpponentOnItsZItFliesOneAndAHalfToTwoAheadAndLands) {
    BattleHarness h(25);
    fight(h, {FRONT, IDs::UNIT_JETPACK, 3}, {{BACK, IDs::UNIT_GUARD, 3}});
    auto* jet = dynamic_cast<UnitJetpack*>(h.manager().blueSoldiers().front());
    ASSERT_NE(jet, nullptr);
    const eng::Vec3 start = jet->transform().position();
    // The enemies are lined up beside the jetpack at x offsets of 4, 4.6, 5.2 and so on, all on
    // its own z. None is ahead of it, so the length of the flight cannot come from a distance
    // along z.
    float x = start.x + 4.0f;
    for (Soldier* s : h.manager().redSoldiers()) {
        place(*s, {x, 0, start.z});
        x += 0.6f;
    }
    float maxHeight = 0;
    bool flying = false, landed = false;
    eng::Vec3 from, to, aim;
    h.afterStep = [&] {
        maxHeight = std::max(maxHeight, jet->transform().position().y);
        // Start and aim are taken in the first step that reports a move to a point, and the end in
        // the first step after it that does not. The landed flag keeps a second flight from
        // overwriting them.
        if (!flying && !landed && jet->movingToPoint()) {
            flying = true;
            from = jet->transform().position();
            aim = jet->targetPosition();
        } else if (flying && !jet->movingToPoint()) {
            flying = false;
            landed = true;
            to = jet->transform().position();
        }
    };
    h.headless().runFor(3.0);
    ASSERT_TRUE(landed);
    // The step aims 1.5 to 2 straight ahead (blue faces +z), at its flying height; the common step's time
    // budget may end it a little short.
    EXPECT_GE(aim.z - from.z, 1.5f);
    EXPECT_LE(aim.z - from.z, 2.0f);
    // The aim differs from the start in z alone. An equal y means the climb was over before the
    // forward flight began.
    EXPECT_NEAR(aim.x, from.x, 1e-3f);
    EXPECT_NEAR(aim.y, from.y, 1e-3f);
    EXPECT_GT(to.z - from.z, 0.5f);
    EXPECT_NEAR(to.x, from.x, 0.3f);
    EXPECT_NEAR(maxHeight, UnitJetpack::FLY_HEIGHT, 0.02f);
    // Read at the end of the three seconds rather than from the stored end of the flight, so the
    // descent has had time to finish.
    EXPECT_LT(jet->transform().position().y, 0.02f) << "it landed at the end of the flight";
    EXPECT_GT(jet->shadowColor.a, 0.9f) << "the shadow is full again on the ground";
}

TEST(Knifeman, TheSpecialFirstStrikeHasNoWaitAndOnlyTheFirstAttackBlends) {
    int special = 0, common = 0;
    // Whether a knifeman gets the special strike varies with the seed, so battles are run until
    // both kinds have been seen, twelve at most.
    for (uint32_t seed = 1; seed <= 12 && (special == 0 || common == 0); ++seed) {
        SCOPED_TRACE(seed);
        BattleHarness h(seed);
        h.context().level = 1;
        h.context().roster = {{FRONT, IDs::UNIT_KNIFEMAN, 3}};
        LevelData red;
        red.level = 1;
        red.data = {{FRONT, IDs::UNIT_RIFLEMAN, 9}};
        h.context().enemyArmy = red;
        h.standBlueArmy();
        h.prepare();
        for (Soldier* s : h.manager().redSoldiers())
            s->setInvincibleTime(1000); // outlasts the test
        std::map<const Soldier*, bool> isSpecial;
        std::map<const Soldier*, std::vector<float>> blends;
        std::map<const Soldier*, float> lastSwing;
        for (Soldier* s : h.manager().blueSoldiers()) {
            s->setInvincibleTime(1000);
            // Read between prepare and start, before any attack can change it: a blend of 1 marks
            // a soldier whose first strike is the special one.
            const float blend = s->animator()->getFloat(VantrelGameLayer::animHashAttackBlend);
            isSpecial[s] = blend == 1.0f;
            if (isSpecial[s]) {
                EXPECT_EQ(s->idleSecondsFirstAttack(), 0.0f);
            }
        }
        h.start();
        // An attack starts when the swing timer is set afresh (a reload may end and the next attack begin
        // in one step).
        h.afterStep = [&] {
            for (Soldier* s : h.manager().blueSoldiers()) {
                const float swing = s->swingTimer();
                // A soldier not seen before enters with -1, so its first swing counts as a rise.
                // Between attacks the timer runs down: 0.30 after 0.02 is a new attack, 0.28 after
                // 0.30 is the same one going on. The stored value is updated in steps without
                // firing too.
                auto [it, first] = lastSwing.try_emplace(s, -1.0f);
                if (s->firing() && swing > it->second + 1e-4f)
                    blends[s].push_back(s->animator()->getFloat(VantrelGameLayer::animHashAttackBlend));
                it->second = swing;
            }
        };
        h.headless().runFor(8);
        for (const auto& [s, list] : blends) {
            // With fewer than two attacks the loop below would have nothing to check.
            ASSERT_GE(list.size(), 2u);
            EXPECT_EQ(list[0], isSpecial.at(s) ? 1.0f : 0.0f);
            for (size_t i = 1; i < list.size(); ++i)
                EXPECT_EQ(list[i], 0.0f) << "attack " << i;
            ++(isSpecial.at(s) ? special : common);
        }
    }
    // Both kinds must have fought; otherwise the test could pass having covered just one of them.
    EXPECT_GT(special, 0);
    EXPECT_GT(common, 0);
}

} // namespace
