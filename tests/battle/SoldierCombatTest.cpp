// The attack cycle (animator speed, swing and reload), damage and its refusals, death timing,
// resistances, stun, knock-back, the clean spawn and the win pose.
#include "tests/battle/SoldierFixture.h"

#include "battle/UnitSkill.h"
#include "data/IDs.h"
#include "data/VantrelGameLayer.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace soldier_test;

namespace {

// Length of one physics step in seconds, used to turn step counts into time: 150 steps are 3 s. It
// is written by hand, not read from the engine, so it has to agree with the engine's fixed step or
// the bounds computed from it shift.
constexpr float DT = 0.02f;

} // namespace

TEST(SoldierAttackCycle, ClipIsFittedToThePeriodAndTheCycleLastsThePeriod) {
    struct Case {
        std::string name;
        float period;
        float clip;
        float animSpeed;
        float swing;
        float reload;
    };
    // Expected values follow one rule. A clip longer than the period is sped up by clip / period,
    // 1.0 / 0.5 = 2, so the swing fills the period and no reload is left. A shorter clip keeps
    // speed 1 and the rest of the period becomes reload, 2.0 - 0.6 = 1.4 s. In each case swing
    // plus reload equals the period.
    const std::vector<Case> cases = {
        {"period 0.5 s, clip 1.0 s: played twice as fast, no reload", 0.5f, 1.0f, 2.0f, 0.5f, 0.0f},
        {"period 2 s, clip 0.6 s: normal speed, reload 1.4 s", 2.0f, 0.6f, 1.0f, 0.6f, 1.4f},
        {"period equal to the clip", 0.8f, 0.8f, 1.0f, 0.8f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierFixture f;
        Soldier& blue = f.add(SoldierTag::BLUE, {0, 0, 0}, {.maxRange = 6, .period = c.period, .skills = {}});
        Soldier& red = f.add(SoldierTag::RED, {0, 0, 2}, {.hp = 1000000, .period = 100, .skills = {}});
        red.soldierSetState(SoldierState::VICTORY); // stands still, takes no damage, never attacks
        // Has to be set before the battle starts, because the weapon hands this length back at the
        // moment an attack begins.
        f.attackOf(blue).clipLength = c.clip;
        f.startAll();
        ASSERT_TRUE(f.stepUntilFiring(blue));
        EXPECT_EQ(blue.currentTarget(), &red);
        EXPECT_FLOAT_EQ(f.animatorOf(blue).speed(), c.animSpeed);
        EXPECT_FLOAT_EQ(blue.swingTimer(), c.swing);
        EXPECT_NEAR(blue.reloadTimer(), c.reload, 1e-5f);
        EXPECT_TRUE(blue.attackReloading());
        EXPECT_TRUE(f.animatorOf(blue).getBool(VantrelGameLayer::animHashAttack));

        // Timers advance only in ATTACK, and the next attack starts in the step the reload ends: count
        // the steps spent in ATTACK from one attack start to the next.
        ScriptedAttack& weapon = f.attackOf(blue);
        // stepUntilFiring has already let one attack start, so the count is taken relative to it.
        // The loop ends at the next start, or after 1000 steps if none comes.
        const int starts = weapon.startCount;
        int attackSteps = 0;
        for (int i = 0; i < 1000 && weapon.startCount == starts; ++i) {
            // The state is read before the step, since the step itself may leave ATTACK. Steps
            // begun in another state do not move the timers and are not counted.
            const bool inAttack = blue.soldierState() == SoldierState::ATTACK;
            f.step();
            if (inAttack) ++attackSteps;
        }
        EXPECT_EQ(weapon.startCount, starts + 1);
        // Rounded instead of truncated, because a float quotient can land just under the whole
        // number. A period of 0.5 s gives 25 steps, and 25 to 27 are accepted.
        const int periodSteps = static_cast<int>(std::lround(c.period / DT));
        EXPECT_GE(attackSteps, periodSteps);
        EXPECT_LE(attackSteps, periodSteps + 2);
        // The clip's hit event reached the weapon inside the physics steps.
        EXPECT_GE(f.attackOf(blue).fireCount, 1);
    }
}

// The battle is never started, so no attack profile has been chosen yet. The damage of 17 must
// then come from the first profile of the unit's data instead of through a null pointer.
TEST(SoldierAttackCycle, AttackWithoutCurrentProfileUsesTheFirst) {
    SoldierFixture f;
    Soldier& blue = f.add(SoldierTag::BLUE, {0, 0, 0}, {.damage = 17, .skills = {}});
    EXPECT_EQ(blue.currentAttack(), nullptr);
    EXPECT_EQ(blue.atkDamage(), 17);
}

TEST(SoldierDamage, RefusalsKillsAndHealing) {
    struct Case {
        std::string name;
        SoldierState state;
        float invincible;
        int damage;
        bool applied;
        int hpAfter;
        SoldierState stateAfter;
    };
    // Each case starts at 100 of 100 hit points. The last one shows that getHit reports a heal as
    // applied even when the cap leaves the hit points unchanged: 100 + 30 is cut back to 100.
    // Overkill is not clamped, 100 - 150 stays at -50.
    const std::vector<Case> cases = {
        {"plain hit", SoldierState::IDLE, 0, 30, true, 70, SoldierState::IDLE},
        {"exactly to zero kills", SoldierState::ATTACK, 0, 100, true, 0, SoldierState::DIE},
        {"overkill goes below zero", SoldierState::MOVE, 0, 150, true, -50, SoldierState::DIE},
        {"immune after a jump", SoldierState::IDLE, 1.5f, 30, false, 100, SoldierState::IDLE},
        {"a winner takes nothing", SoldierState::VICTORY, 0, 30, false, 100, SoldierState::VICTORY},
        {"a dying soldier takes nothing", SoldierState::DIE, 0, 30, false, 100, SoldierState::DIE},
        {"negative damage heals, capped", SoldierState::IDLE, 0, -30, true, 100, SoldierState::IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierFixture f;
        Soldier& s = f.add(SoldierTag::BLUE, {0, 0, 0}, {.hp = 100, .skills = {}});
        s.soldierSetState(c.state);
        s.setInvincibleTime(c.invincible);
        EXPECT_EQ(s.getHit(c.damage), c.applied);
        EXPECT_EQ(s.curHp(), c.hpAfter);
        EXPECT_EQ(s.soldierState(), c.stateAfter);
    }

    // Healing from below the maximum: 100 - 60 = 40, plus 25 is 65, and a further 1000 stops at
    // 100.
    SoldierFixture f;
    Soldier& s = f.add(SoldierTag::BLUE, {0, 0, 0}, {.hp = 100, .skills = {}});
    ASSERT_TRUE(s.getHit(60));
    s.heal(25);
    EXPECT_EQ(s.curHp(), 65);
    s.heal(1000);
    EXPECT_EQ(s.curHp(), 100);
    EXPECT_TRUE(s.isFullHp());
}

TEST(SoldierDeath, DiesOnceSinksAndLeavesTheLists) {
    struct Case {
        float dieClip;
        float minSeconds; // before the sinking ends
        float maxSeconds;
    };
    // Both bounds of a case include the 0.7 s of sinking. With a clip of 1 s the wait before it
    // lies between 2 and 3 s; with no clip length it still lies between 2.5 and 3.5 s. The wait is
    // checked as a range one second wide, not as a fixed value.
    for (const Case c : {Case{1.0f, 2.0f + 0.7f, 3.0f + 0.7f}, Case{0.0f, 2.5f + 0.7f, 3.5f + 0.7f}}) {
        SCOPED_TRACE(c.dieClip);
        SoldierFixture f;
        Soldier& s = f.add(SoldierTag::RED, {0, 0, 5});
        f.add(SoldierTag::BLUE, {0, 0, -50}); // keeps the battle going
        s.setDieClipLength(c.dieClip);
        f.startAll();
        const float y0 = s.transform().position().y;
        ASSERT_TRUE(s.getHit(s.curHp()));
        EXPECT_TRUE(s.isKilled());
        EXPECT_EQ(s.soldierState(), SoldierState::DIE);
        // The two lists part here: a killed soldier leaves the alive list at once, but stays in
        // the full list until its body has sunk and its object is switched off.
        EXPECT_TRUE(f.manager().aliveRedSoldiers().empty());
        EXPECT_EQ(f.manager().redSoldiers().size(), 1u);
        EXPECT_TRUE(f.animatorOf(s).getBool(VantrelGameLayer::animHashDie));
        // tDie covers only the wait before the sinking, so the 0.7 s is taken off the bounds
        // again.
        EXPECT_GE(s.tDie(), c.minSeconds - 0.7f);
        EXPECT_LE(s.tDie(), c.maxSeconds - 0.7f);
        EXPECT_FALSE(s.getHit(10)); // once dead, nothing more lands

        int steps = 0;
        // Deactivation of the object marks the end of the sinking. The cap of 1000 steps, 20 s,
        // keeps a soldier that never sinks from hanging the test.
        while (s.gameObject().activeSelf() && steps < 1000) {
            f.step();
            ++steps;
        }
        const float seconds = static_cast<float>(steps) * DT;
        EXPECT_GE(seconds, c.minSeconds - DT);
        EXPECT_LE(seconds, c.maxSeconds + 2 * DT);
        // The body ends 0.7 * 0.7 = 0.49 units below where it stood; the tolerance absorbs the
        // last partial step.
        EXPECT_NEAR(s.transform().position().y, y0 - 0.7f * 0.7f, 0.05f);
        EXPECT_TRUE(f.manager().redSoldiers().empty());
    }
}

TEST(SoldierResistance, StunAndKnockBackGoThroughTheUnitsSkills) {
    struct Case {
        std::string name;
        std::vector<SkillData> skills;
        float stunSeconds;
        bool fromBooster;
        float stunAfter;
    };
    // A resistance scales the stun by 1 + value: 2 s * (1 - 0.25) = 1.5 s. Two of them multiply
    // instead of adding up: 2 * 0.5 * 0.5 = 0.5 s, where a sum would have cancelled the stun.
    const std::vector<Case> cases = {
        {"no skill", {}, 2.0f, false, 2.0f},
        {"resist -0.25 turns 2 s into 1.5 s",
         {SoldierFixture::skill(IDs::SKILL_RESIST_STUN, -0.25f)},
         2.0f,
         false,
         1.5f},
        {"resist -1 cancels a weapon stun",
         {SoldierFixture::skill(IDs::SKILL_RESIST_STUN, -1.0f)},
         2.0f,
         false,
         0.0f},
        {"a booster stun bypasses resistance",
         {SoldierFixture::skill(IDs::SKILL_RESIST_STUN, -1.0f)},
         2.0f,
         true,
         2.0f},
        {"two skills compound",
         {SoldierFixture::skill(IDs::SKILL_RESIST_STUN, -0.5f),
          SoldierFixture::skill(IDs::SKILL_RESIST_STUN, -0.5f)},
         2.0f,
         false,
         0.5f},
        {"a knock-back resist does not touch stuns",
         {SoldierFixture::skill(IDs::SKILL_RESIST_KNOCKBACK, -1.0f)},
         2.0f,
         false,
         2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierFixture f;
        Soldier& s = f.add(SoldierTag::BLUE, {0, 0, 0}, {.skills = c.skills});
        // Starting from MOVE makes the outcome visible in the state as well: a stun that lands
        // forces IDLE, a cancelled one leaves the soldier moving.
        s.soldierSetState(SoldierState::MOVE);
        s.stun(c.stunSeconds, c.fromBooster);
        EXPECT_NEAR(s.stunTime(), c.stunAfter, 1e-5f);
        EXPECT_EQ(s.soldierState(), c.stunAfter > 0 ? SoldierState::IDLE : SoldierState::MOVE);
    }

    SoldierFixture f;
    // A full knock-back resistance must suppress the whole toss, not only its speed: the attack
    // goes on and the body is never released from kinematic.
    Soldier& immune = f.add(SoldierTag::BLUE, {0, 0, 0},
                            {.skills = {SoldierFixture::skill(IDs::SKILL_RESIST_KNOCKBACK, -1.0f)}});
    immune.soldierSetState(SoldierState::ATTACK);
    immune.knockBack({0, 0, -8});
    EXPECT_EQ(immune.soldierState(), SoldierState::ATTACK);
    EXPECT_TRUE(immune.rb()->isKinematic());
}

TEST(SoldierStun, StunnedSoldierOnlyCountsDownAndIgnoresRefusedStates) {
    SoldierFixture f;
    Soldier& blue = f.add(SoldierTag::BLUE, {0, 0, 0});
    f.add(SoldierTag::RED, {0, 0, 3});
    f.startAll();
    blue.stun(1.0f, false);
    blue.stun(0.5f, false); // stuns add up
    EXPECT_FLOAT_EQ(blue.stunTime(), 1.5f);
    // 70 steps use up 1.4 of the 1.5 s, so the soldier must still be idle and without a target
    // although an enemy stands in range. Ten more steps pass the end, and the search for a target
    // resumes.
    f.step(70); // 1.4 s
    EXPECT_EQ(blue.soldierState(), SoldierState::IDLE);
    EXPECT_EQ(blue.currentTarget(), nullptr);
    f.step(10);
    EXPECT_LE(blue.stunTime(), 0.0f);
    EXPECT_NE(blue.currentTarget(), nullptr);

    // DIE and VICTORY refuse both effects, even a stun flagged as coming from a booster, which no
    // resistance could reduce. Each state gets a fresh fixture so nothing carries over.
    for (SoldierState refused : {SoldierState::DIE, SoldierState::VICTORY}) {
        SoldierFixture g;
        Soldier& s = g.add(SoldierTag::BLUE, {0, 0, 0});
        s.soldierSetState(refused);
        s.stun(2.0f, true);
        s.knockBack({5, 0, 0});
        EXPECT_EQ(s.stunTime(), 0.0f);
        EXPECT_EQ(s.soldierState(), refused);
    }
}

TEST(SoldierKnockBack, TossDeceleratesAndEndsKinematic) {
    SoldierFixture f;
    Soldier& s = f.add(SoldierTag::BLUE, {0, 0, 0},
                       {.skills = {SoldierFixture::skill(IDs::SKILL_RESIST_KNOCKBACK, -0.5f)}});
    f.startAll();
    s.soldierSetState(SoldierState::ATTACK);
    s.knockBack({0, 0, -12}); // resisted to 6 units/s
    EXPECT_EQ(s.soldierState(), SoldierState::IDLE);
    EXPECT_FALSE(s.rb()->isKinematic());
    EXPECT_GE(f.attackOf(s).clearCount, 1);
    EXPECT_NEAR(s.rb()->velocity().z, -6.0f, 1e-4f);
    EXPECT_NEAR(s.rb()->velocity().x, 0.0f, 1e-6f);
    f.frames(6); // 0.1 s at 30 units/s^2 off: about 3 units/s left
    EXPECT_NEAR(s.rb()->velocity().z, -3.0f, 0.6f);
    // At 30 units/s^2 the 6 units/s are gone after 0.2 s. These frames bring the total to 0.3 s,
    // so the velocity has to be exactly zero, not reversed, and the body handed back to kinematic.
    f.frames(12);
    EXPECT_EQ(s.rb()->velocity(), eng::Vec3{});
    EXPECT_TRUE(s.rb()->isKinematic());
}

// A soldier walking to a far target is carried back by its body while its agent waits, and walks on from
// where the toss left it.
TEST(SoldierKnockBack, TheBodyCarriesAWalkingSoldierAndItsAgentResumesThere) {
    // The enemy stands 30 units away, far beyond the default range of 5, so the soldier is still
    // walking when it is struck and has a reason to walk on afterwards.
    SoldierFixture f;
    Soldier& s = f.add(SoldierTag::BLUE, {0, 0, 0}, {.skills = {}, .agent = true});
    f.add(SoldierTag::RED, {0, 0, 30});
    f.startAll();
    f.step(1);
    ASSERT_EQ(s.soldierState(), SoldierState::MOVE);
    s.knockBack({0, 0, -6});
    float farthest = 0;
    // Runs until the toss ends, at most 30 frames or 0.5 s where about 0.2 s is expected. The
    // smallest z is kept because the soldier may already have moved forward again by the time the
    // loop stops.
    for (int i = 0; i < 30 && !s.rb()->isKinematic(); ++i) {
        f.frames(1);
        farthest = std::min(farthest, s.transform().position().z);
    }
    ASSERT_TRUE(s.rb()->isKinematic());
    // About 6^2 / (2 * 30) = 0.6 back, less what the steps of the state machine took off.
    EXPECT_LT(farthest, -0.3f);
    // The agent has to take over the position the body reached. If it kept its own older one, it
    // would resume the walk from the wrong place.
    EXPECT_NEAR(s.agent()->nextPosition().z, s.transform().position().z, 1e-4f);
    // 25 steps are 0.5 s, about one unit at the default speed of 2; only 0.2 is asked for, which
    // leaves time to get going.
    f.step(25);
    EXPECT_GT(s.transform().position().z, farthest + 0.2f) << "walking on toward the target";
}

TEST(SoldierSpawn, APooledSoldierStartsClean) {
    SoldierFixture f;
    Soldier& blue = f.add(SoldierTag::BLUE, {0, 0, 0});
    f.add(SoldierTag::RED, {0, 0, 30});
    f.startAll();
    f.step(5); // walking toward the far target
    blue.stun(3.0f, true);
    ASSERT_GT(blue.stunTime(), 0.0f);
    ASSERT_TRUE(blue.getHit(40));

    // Called directly on a soldier that is walking, stunned and hurt, so that every check below
    // would fail if the spawn left the earlier life's value in place.
    blue.onSpawned();
    EXPECT_EQ(blue.stunTime(), 0.0f);
    EXPECT_FALSE(blue.moving());
    EXPECT_FALSE(blue.movingToPoint());
    EXPECT_EQ(blue.soldierState(), SoldierState::IDLE);
    EXPECT_EQ(blue.curHp(), blue.maxHp());
    EXPECT_EQ(blue.currentTarget(), nullptr);
    EXPECT_FALSE(blue.attackReloading());
    // A swing timer of -1 means no swing is under way; 0 would not be told apart from a swing that
    // has just run out.
    EXPECT_EQ(blue.swingTimer(), -1.0f);
    // The wait before the first attack is checked as a range, since its exact value is not fixed.
    EXPECT_GE(blue.idleSecondsFirstAttack(), 0.0f);
    EXPECT_LE(blue.idleSecondsFirstAttack(), 1.25f);
    EXPECT_FALSE(blue.myCollider()->enabled());
}

TEST(SoldierVictory, CancelsPendingActionsBeforeTheWinPose) {
    SoldierFixture f;
    Soldier& blue = f.add(SoldierTag::BLUE, {0, 0, 0});
    auto& move = blue.gameObject().addComponent<UnitSkill>();
    move.unit = &blue;
    move.timeDelay = 0.1f;
    move.animationClipLength = 1.0f;
    blue.addUnitSkill(&move);
    // add() already spawned the soldier before it had this skill. Spawning again begins a life
    // with the skill in its list. Ten steps, 0.2 s, then outlast its delay of 0.1 s.
    blue.onSpawned();
    f.startAll();
    f.step(10); // the move is queued, then started
    ASSERT_EQ(blue.soldierState(), SoldierState::SKILL);
    ASSERT_EQ(f.animatorOf(blue).getInt(VantrelGameLayer::animHashSkill01), 1);

    blue.victory();
    EXPECT_EQ(blue.soldierState(), SoldierState::VICTORY);
    EXPECT_FALSE(f.animatorOf(blue).getBool(VantrelGameLayer::animHashAttack));
    // The move's routine would have turned the winner back to IDLE after its clip: it is gone.
    f.frames(90);
    EXPECT_EQ(blue.soldierState(), SoldierState::VICTORY);
    EXPECT_TRUE(f.animatorOf(blue).getBool(VantrelGameLayer::animHashWin));
    EXPECT_FALSE(blue.getHit(10));
}

TEST(SoldierSkills, ReadyOnceAfterTheCooldownOfSteps) {
    SoldierFixture f;
    Soldier& s = f.add(SoldierTag::BLUE, {0, 0, 0},
                       {.skills = {SoldierFixture::skill(IDs::SKILL_EARTH_SHAKE, 1.0f, 3.0f, 1)}});
    ASSERT_NE(s.skillController(), nullptr);
    ASSERT_EQ(s.skillController()->allSkills.size(), 1u);
    // Cooldowns run from the spawn: the battle is not started here, yet 3 s / 0.02 s = 150 steps
    // make the skill ready. It then stays ready until used.
    const Skill& skill = s.skillController()->allSkills[0];
    f.step(149); // 2.98 s
    EXPECT_FALSE(skill.isReady());
    f.step(1); // 3 s: the 150th step
    EXPECT_TRUE(skill.isReady());
    f.step(200);
    EXPECT_TRUE(skill.isReady());
    // The skill is fetched again below instead of through the reference above, so the check holds
    // even if the respawn rebuilds the vector.
    s.onSpawned(); // a new life waits again
    EXPECT_FALSE(s.skillController()->allSkills[0].isReady());
}

TEST(SoldierSkills, SpecialMoveWaitsForTheStunToEnd) {
    SoldierFixture f;
    Soldier& blue = f.add(SoldierTag::BLUE, {0, 0, 0});
    auto& move = blue.gameObject().addComponent<UnitSkill>();
    move.unit = &blue;
    move.timeDelay = 0.2f;
    move.animationClipLength = 0.5f;
    blue.addUnitSkill(&move);
    blue.onSpawned();
    f.startAll();
    blue.stun(1.0f, true);
    f.step(20); // 0.4 s: queued, but stunned
    EXPECT_TRUE(blue.queueForSkill());
    EXPECT_EQ(blue.soldierState(), SoldierState::IDLE);
    // 55 steps in all are 1.1 s: the stun ended at about 1.0 s and the 0.5 s clip is still
    // playing, so SKILL can be seen.
    f.step(35); // the stun is over: the move runs
    EXPECT_EQ(blue.soldierState(), SoldierState::SKILL);
    EXPECT_FALSE(blue.queueForSkill());
    // 33 frames are 0.55 s, which puts the test at about 1.65 s, roughly 0.15 s after the clip's
    // end. That is less than the 0.2 s delay, so the restarted count has not yet queued the move
    // again.
    f.frames(33); // its clip ends: back to IDLE, counting again
    EXPECT_NE(blue.soldierState(), SoldierState::SKILL);
    EXPECT_EQ(f.animatorOf(blue).getInt(VantrelGameLayer::animHashSkill01), 0);
    EXPECT_LT(move.secondElapsed(), move.timeDelay);
}

// Five soldiers abreast walk up to one enemy. In straight lines they converge on the same point; on their
// agents they flow around each other and keep their bodies apart.
TEST(SoldierWalking, OnAgentsSoldiersDoNotOverlapWhileClosingIn) {
    // The straight-line run is the control: it proves that this layout really crowds the soldiers,
    // without which the result on agents would say nothing.
    for (bool agents : {false, true}) {
        SCOPED_TRACE(agents ? "on agents" : "in straight lines");
        SoldierFixture f;
        UnitSpec walker{.maxRange = 1.0f, .skills = {}, .agent = agents};
        std::vector<Soldier*> blues;
        for (int i = 0; i < 5; ++i)
            blues.push_back(&f.add(SoldierTag::BLUE, {-1.0f + 0.5f * static_cast<float>(i), 0, 0}, walker));
        Soldier& red = f.add(SoldierTag::RED, {0, 0, 8},
                             {.hp = 100000, .maxRange = 0.5f, .skills = {}, .agent = agents});
        f.startAll();
        // Smallest distance between two of the five over the whole walk, not just at the end, so a
        // brief overlap on the way counts too. They start 0.5 apart.
        float closest = 1e9f;
        // 250 steps are 5 s, enough for 10 units at the default speed, while the enemy is 8 away.
        for (int step = 0; step < 250; ++step) {
            f.step(1);
            for (size_t a = 0; a < blues.size(); ++a)
                for (size_t b = a + 1; b < blues.size(); ++b)
                    closest = std::min(closest, eng::distance(blues[a]->transform().position(),
                                                              blues[b]->transform().position()));
        }
        // Agents of radius 0.2 stand at least about two radii apart; straight lines meet.
        if (agents) {
            // Set below the 0.4 of two radii, which allows for some squeezing without accepting a
            // real overlap.
            EXPECT_GT(closest, 0.3f);
        } else {
            EXPECT_LT(closest, 0.2f);
        }
        // Keeping apart must not be won by staying away. The limit of 2 is looser than the attack
        // range of 1, since not everyone finds room at the front.
        for (Soldier* s : blues)
            EXPECT_LT(eng::distance(s->transform().position(), red.transform().position()), 2.0f)
                << "closed in";
    }
}
