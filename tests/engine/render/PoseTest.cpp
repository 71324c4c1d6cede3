/*
 * Exercises the function that turns a figure's state and timing into joint turns, offsets and
 * scales plus a flash, a sink and an opacity. No scene or window is involved: each test fills a
 * PoseInput, usually through at(), computes the pose and measures it with small geometric helpers.
 * Most tests step time forward and look for shape, such as peaks, crossings or the fastest moment,
 * so tuned angles may change without breaking them. The last two sweep every listed rig and state
 * for smoothness and for usable output.
 */
#include "engine/render/Pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace {

using eng::Quat;
using eng::Vec3;
using eng::render::computePose;
using eng::render::Joint;
using eng::render::jointByName;
using eng::render::PoseInput;
using eng::render::PoseOutput;
using eng::render::Rig;

// Swept by the tests that must hold whatever the figure is; a new rig has to be added here to be
// covered.
constexpr Rig RIGS[] = {Rig::Biped, Rig::Quadruped, Rig::Vehicle, Rig::Flyer};
// The empty name is included because it is a legal input that has to pose like idle.
constexpr std::string_view STATES[] = {"Idle",  "Move",   "Attack",      "Die",        "Win",
                                       "Skill", "PickUp", "IdleSpecial", "IdleFidget", ""};

const eng::render::JointPose& joint(const PoseOutput& pOut, Joint pJoint) {
    return pOut.joints[eng::render::jointIndex(pJoint)];
}
// Starts from a fresh output on each call, so nothing can carry over from an earlier pose.
PoseOutput pose(const PoseInput& pIn) {
    PoseOutput out;
    computePose(pIn, out);
    return out;
}
// Where a hanging limb's end points: z > 0 is forward, y > 0 is up.
Vec3 reach(const Quat& pRotation) {
    // Rest gives {0, -1, 0}; a limb swung a quarter turn forward gives {0, 0, 1}.
    return pRotation * Vec3{0, -1, 0};
}
float angleBetween(const Quat& pA, const Quat& pB) {
    // A quaternion and its negative are the same turn, so the sign of the dot product is dropped.
    // Without the cap at 1, rounding could push acos out of its domain and return NaN. A dot
    // product of 0.7071 gives 2 * 45 = 90 degrees.
    const float d = std::fabs(pA.x * pB.x + pA.y * pB.y + pA.z * pB.z + pA.w * pB.w);
    return 2 * std::acos(std::min(d, 1.0f)) * eng::RAD2DEG;
}
// A figure in a state, its clip one second long, at pSeconds into it.
PoseInput at(Rig pRig, std::string_view pState, float pSeconds, float pClip = 1) {
    PoseInput in;
    in.rig = pRig;
    in.state = pState;
    in.stateSeconds = pSeconds;
    in.clipLength = pClip;
    // Not wrapped: 1.7 s into a one-second clip gives 1.7. A clip without length gives 0, which
    // avoids the division.
    in.normalizedTime = pClip > 0 ? pSeconds / pClip : 0;
    // Offset by 100 so that the running clock and the time in the state are never the same number,
    // and using one for the other shows.
    in.time = 100 + pSeconds;
    return in;
}

TEST(PoseTest, JointNamesRoundTrip) {
    EXPECT_EQ(jointByName("arm_l"), Joint::ArmL);
    EXPECT_EQ(jointByName("track_r"), Joint::TrackR);
    // The lookup is case-sensitive, and Joint::Count is its answer for a name it does not know.
    EXPECT_EQ(jointByName("Arm_L"), Joint::Count);
    EXPECT_EQ(jointByName(""), Joint::Count);
}

// Idle at the start of every sway cycle is the rest pose, and a state nobody knows is idle.
TEST(PoseTest, IdleStartsAtRestAndUnknownStatesAreIdle) {
    for (Rig rig : RIGS) {
        for (std::string_view state : {"Idle", "", "Dance"}) {
            // Everything but rig and state stays at its default here, which is the start of the
            // cycle.
            PoseInput in;
            in.rig = rig;
            in.state = state;
            const PoseOutput out = pose(in);
            for (size_t j = 0; j < eng::render::JOINT_COUNT; ++j) {
                SCOPED_TRACE(testing::Message()
                             << "rig " << int(rig) << " state '" << state << "' joint " << j);
                EXPECT_LT(out.joints[j].offset.length(), 1e-5f);
                EXPECT_LT(angleBetween(out.joints[j].rotation, Quat::identity()), 1e-2f);
                EXPECT_LT((out.joints[j].scale - Vec3::one()).length(), 1e-5f);
            }
            EXPECT_EQ(out.flash, 0);
            EXPECT_EQ(out.sink, 0);
            EXPECT_EQ(out.opacity, 1);
        }
        // Away from the rest pose, at 2.3 s and a phase of 0.37, the match means more than two
        // figures both standing still. It is exact, since both must take the same path.
        PoseInput idle = at(rig, "Idle", 2.3f), unknown = at(rig, "Dance", 2.3f);
        idle.phase = unknown.phase = 0.37f;
        const PoseOutput a = pose(idle), b = pose(unknown);
        for (size_t j = 0; j < eng::render::JOINT_COUNT; ++j)
            EXPECT_EQ(a.joints[j].rotation, b.joints[j].rotation) << "rig " << int(rig) << " joint " << j;
    }
}

// Two figures a phase apart do not sway or stride in step.
TEST(PoseTest, PhaseSetsFiguresApart) {
    for (Rig rig : {Rig::Biped, Rig::Quadruped})
        for (std::string_view state : {"Idle", "Move"}) {
            // b is a copy, so the phase set below is the one thing that differs.
            PoseInput a = at(rig, state, 1.7f), b = a;
            a.moveSpeed = b.moveSpeed = 2;
            a.phase = 0.1f;
            b.phase = 0.6f;
            const PoseOutput pa = pose(a), pb = pose(b);
            float differ = 0;
            for (size_t j = 0; j < eng::render::JOINT_COUNT; ++j)
                differ = std::max(differ, angleBetween(pa.joints[j].rotation, pb.joints[j].rotation));
            // The most different joint has to be over a degree apart; the others may agree.
            EXPECT_GT(differ, 1.0f) << "rig " << int(rig) << " " << state;
        }
}

// Running: legs swing opposite, arms against their legs (diagonal pairs for the dog), the root bounces
// twice a stride, leans forward, and strides come faster at higher speed.
TEST(PoseTest, RunSwingsLimbsOppositeAndStridesFasterWhenFaster) {
    for (Rig rig : {Rig::Biped, Rig::Quadruped}) {
        SCOPED_TRACE(int(rig));
        float widest = 0, lowest = 1, highest = -1;
        int bounces = 0;
        float lastBounce = 0, lastRise = 0;
        // Two seconds at 60 frames a second, both ends included.
        for (int f = 0; f <= 120; ++f) {
            PoseInput in = at(rig, "Move", f / 60.0f);
            in.moveSpeed = 2;
            const PoseOutput out = pose(in);
            const float legL = reach(joint(out, Joint::LegL).rotation).z;
            const float legR = reach(joint(out, Joint::LegR).rotation).z;
            const float armL = reach(joint(out, Joint::ArmL).rotation).z;
            const float armR = reach(joint(out, Joint::ArmR).rotation).z;
            EXPECT_NEAR(legL, -legR, 1e-4f);
            // The arm swings a little less than the leg: a leg reaching 0.5 forward expects its
            // arm near -0.42, give or take 0.05.
            if (rig == Rig::Biped)
                EXPECT_NEAR(armL, -legL * 32 / 38, 0.05f);
            else
                EXPECT_NEAR(armR, legL, 1e-4f); // front left with hind right
            widest = std::max(widest, std::fabs(legL));
            const float y = joint(out, Joint::Root).offset.y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            const float rise = y - lastBounce;
            // A bounce is counted at its peak, when the root was rising and now is not. Heights of
            // 0, 0.01, 0.02 and 0.01 count one, at the last of them. The first frame has no
            // earlier height to compare with and is left out.
            if (f > 1 && lastRise > 0 && rise <= 0) ++bounces;
            if (f > 0 && rise != 0) lastRise = rise;
            lastBounce = y;
        }
        // The reach along z is the sine of the swing, so 0.4 is about 24 degrees.
        EXPECT_GT(widest, 0.4f); // a real swing, not a twitch
        EXPECT_GT(highest - lowest, 0.02f);
        PoseInput in = at(rig, "Move", 0.5f);
        in.moveSpeed = 2;
        // A biped leans forward: the root's top tips towards +z.
        if (rig == Rig::Biped) {
            EXPECT_GT((joint(pose(in), Joint::Root).rotation * Vec3::up()).z, 0.1f);
        }
        int legCrossings[2] = {0, 0};
        const float speeds[2] = {1, 4};
        for (int s = 0; s < 2; ++s) {
            float last = 0;
            for (int f = 0; f <= 240; ++f) {
                PoseInput r = at(rig, "Move", f / 60.0f);
                r.moveSpeed = speeds[s];
                const float legL = reach(joint(pose(r), Joint::LegL).rotation).z;
                // Each pass through the vertical counts, forwards or backwards, so one full stride
                // makes two.
                if (f > 0 && (legL > 0) != (last > 0)) ++legCrossings[s];
                last = legL;
            }
        }
        // Over the same four seconds, speed 4 must give clearly more crossings than speed 1; the
        // margin keeps one crossing at the edge of the window from deciding it.
        EXPECT_GT(legCrossings[1], legCrossings[0] + 2);
        // Two bounces a stride: a stride is two leg crossings.
        int crossingsAt2 = 0;
        float last = 0;
        for (int f = 0; f <= 120; ++f) {
            PoseInput r = at(rig, "Move", f / 60.0f);
            r.moveSpeed = 2;
            const float legL = reach(joint(pose(r), Joint::LegL).rotation).z;
            if (f > 0 && (legL > 0) != (last > 0)) ++crossingsAt2;
            last = legL;
        }
        // Two bounces and two crossings a stride make the counts equal, but the two-second window
        // may cut a stride at either end, hence the tolerance of one.
        EXPECT_NEAR(bounces, crossingsAt2, 1);
    }
}

// Attacks: a wind-up, then the weapon moves fastest at the hit; a gun kicks back at the hit.
TEST(PoseTest, AttackMovesTheWeaponMostAtTheHit) {
    // Melee: the weapon's world turn (arm, then weapon) sweeps fastest around the hit.
    PoseInput in = at(Rig::Biped, "Attack", 0);
    // Only normalizedTime is swept below. The time in the state stays at 0, so the swing has to
    // follow the clip's progress.
    in.melee = true;
    float fastest = 0, fastestAt = -1, raised = 0;
    Quat last{};
    for (int i = 0; i <= 100; ++i) {
        in.normalizedTime = i / 100.0f;
        const PoseOutput out = pose(in);
        // The weapon hangs from the arm, so the arm's turn is applied on the outside. Looking at
        // one joint alone would miss part of the sweep.
        const Quat weapon = joint(out, Joint::ArmR).rotation * joint(out, Joint::Weapon).rotation;
        raised = std::max(raised, reach(weapon).y);
        // Step 0 has no predecessor: last is still its initial value there.
        if (i > 0 && angleBetween(weapon, last) > fastest) {
            fastest = angleBetween(weapon, last);
            fastestAt = i / 100.0f;
        }
        last = weapon;
    }
    EXPECT_GT(raised, 0.3f) << "the wind-up lifts the weapon arm above the shoulder";
    EXPECT_NEAR(fastestAt, 0.47f, 0.06f);
    // That is over 8 degrees within a hundredth of the clip.
    EXPECT_GT(fastest, 8.0f);

    // Gun: the weapon is furthest back just after the hit, the torso leans back with it.
    in.melee = false;
    // Starting from 0 means forward offsets never register, and backAt stays at -1 if the gun does
    // not kick at all.
    float back = 0, backAt = -1;
    for (int i = 0; i <= 100; ++i) {
        in.normalizedTime = i / 100.0f;
        const float z = joint(pose(in), Joint::Weapon).offset.z;
        if (z < back) {
            back = z;
            backAt = i / 100.0f;
        }
    }
    EXPECT_LT(back, -0.05f);
    EXPECT_NEAR(backAt, 0.53f, 0.05f);
    in.normalizedTime = 0.53f;
    EXPECT_LT((joint(pose(in), Joint::Torso).rotation * Vec3::up()).z, -0.05f);

    // Vehicles: the turret recoils at the hit.
    PoseInput tank = at(Rig::Vehicle, "Attack", 0.53f);
    EXPECT_LT(joint(pose(tank), Joint::Turret).offset.z, -0.05f);
    tank.normalizedTime = 0.2f;
    // At a fifth of the clip the shot has not come yet, and the turret must be exactly in place,
    // not just close to it.
    EXPECT_EQ(joint(pose(tank), Joint::Turret).offset.z, 0);
}

// Death: a biped falls back, a dog onto its side, within about 0.4 s; lies still; then sinks and fades
// out a little after its clip; machines tilt, a flyer drops.
TEST(PoseTest, DeathFallsLiesStillThenSinksAndFades) {
    struct Case {
        Rig rig;
        float lyingFromUpDegrees; // how far the root's up turns from the world's
        float tolerance;
    };
    for (const Case c : {Case{Rig::Biped, 90, 8}, Case{Rig::Quadruped, 90, 8}, Case{Rig::Vehicle, 25, 10},
                         Case{Rig::Flyer, 35, 15}}) {
        // A clip of length 0 keeps normalizedTime at 0 for good, so the fall can only be right if
        // it runs on the seconds in the state.
        for (float clip : {1.5f, 0.0f}) {
            SCOPED_TRACE(testing::Message() << "rig " << int(c.rig) << " clip " << clip);
            // The angle between the root's up and the world's: up.y of 1 is upright, 0 degrees,
            // and up.y of 0 is lying flat, 90 degrees. The clamp keeps rounding from leaving
            // acos's domain.
            const auto tilt = [](const PoseOutput& pOut) {
                const Vec3 up = joint(pOut, Joint::Root).rotation * Vec3::up();
                return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * eng::RAD2DEG;
            };
            const PoseOutput fallen = pose(at(c.rig, "Die", 0.75f, clip));
            EXPECT_NEAR(tilt(fallen), c.lyingFromUpDegrees, c.tolerance);
            EXPECT_EQ(fallen.sink, 0);
            EXPECT_EQ(fallen.opacity, 1);
            if (c.rig == Rig::Biped) { // backwards
                EXPECT_LT((joint(fallen, Joint::Root).rotation * Vec3::up()).z, -0.9f);
            }
            // A tenth of a second later the body must not have moved on by more than half a
            // degree.
            const PoseOutput still = pose(at(c.rig, "Die", 0.85f, clip));
            EXPECT_LT(angleBetween(joint(still, Joint::Root).rotation, joint(fallen, Joint::Root).rotation),
                      0.5f);
            float lastSink = 0, lastOpacity = 1;
            // Sinking never reverses and opacity never climbs back, whatever the exact timing of
            // the fade.
            for (float t = 0.9f; t < 3; t += 0.1f) {
                const PoseOutput out = pose(at(c.rig, "Die", t, clip));
                EXPECT_GE(out.sink, lastSink);
                EXPECT_LE(out.opacity, lastOpacity);
                lastSink = out.sink;
                lastOpacity = out.opacity;
            }
            // Late enough for both clips: 3 s for the clip of 1.5 s and 2.5 s for the one without
            // length. The body keeps its tilt while it goes under.
            const PoseOutput gone = pose(at(c.rig, "Die", std::max(clip, 1.0f) + 1.5f, clip));
            EXPECT_NEAR(tilt(gone), c.lyingFromUpDegrees, c.tolerance);
            EXPECT_GT(gone.sink, 0.3f);
            EXPECT_EQ(gone.opacity, 0);
        }
    }
    EXPECT_LT(joint(pose(at(Rig::Flyer, "Die", 1)), Joint::Root).offset.y, -0.5f);
}

// A hit flashes white from full to nothing in about 0.12 s, with a flinch backwards.
TEST(PoseTest, HitFlashDecaysAndFlinches) {
    for (Rig rig : RIGS) {
        SCOPED_TRACE(int(rig));
        PoseInput in = at(rig, "Idle", 0.5f);
        // Above any flash, so that the first comparison, with the full flash of 1, passes.
        float last = 2;
        for (float h : {0.0f, 0.03f, 0.06f, 0.09f, 0.11f}) {
            in.hitSeconds = h;
            const float flash = pose(in).flash;
            EXPECT_LT(flash, last);
            last = flash;
        }
        in.hitSeconds = 0;
        EXPECT_EQ(pose(in).flash, 1);
        in.hitSeconds = 0.12f;
        EXPECT_EQ(pose(in).flash, 0);
        // The flash has ended by 0.15 s while the flinch still shows, so the two run on separate
        // timings.
        in.hitSeconds = 0.15f;
        const PoseOutput out = pose(in);
        // A hit this long ago stands for none. Comparing at the same moment of idle cancels out
        // the sway that both poses share.
        in.hitSeconds = 1e9f;
        const PoseOutput calm = pose(in);
        EXPECT_LT((joint(out, Joint::Root).rotation * Vec3::up()).z,
                  (joint(calm, Joint::Root).rotation * Vec3::up()).z - 0.05f);
    }
}

// Rotors turn always and forward in time, the wheels turn with speed and not standing.
TEST(PoseTest, RotorsAndWheelsTurn) {
    for (std::string_view state : {"Idle", "Move", "Die"}) {
        PoseInput in = at(Rig::Flyer, state, 0.3f);
        // The largest time tests precision: near 100000 a float moves in steps of about 0.0078 s,
        // so a frame of 1/60 s becomes two such steps, about 0.0156 s. The rotor must still
        // advance by a sensible amount.
        for (float t : {0.0f, 1.0f, 37.5f, 100000.0f}) {
            in.time = t;
            const float a = joint(pose(in), Joint::Rotor).rotation.yawDegrees();
            in.time = t + 1 / 60.0f;
            const float b = joint(pose(in), Joint::Rotor).rotation.yawDegrees();
            // Takes the shorter way round, so a yaw going from 350 to 10 degrees is a step of 20
            // and not of -340.
            const float step = std::remainder(b - a, 360.0f);
            EXPECT_GT(step, 5) << state << " at " << t;
            EXPECT_LT(step, 60) << state << " at " << t;
        }
    }
    const auto wheelPitch = [](float pSpeed, std::string_view pState) {
        PoseInput in = at(Rig::Vehicle, pState, 0.1f);
        in.moveSpeed = pSpeed;
        const Vec3 f = joint(pose(in), Joint::Wheels).rotation * Vec3::forward();
        return std::atan2(-f.y, f.z) * eng::RAD2DEG; // the front of the wheel rolls down going forward
    };
    EXPECT_GT(wheelPitch(1, "Move"), 10);
    EXPECT_GT(wheelPitch(2, "Move"), wheelPitch(1, "Move") + 10);
    // Reversing turns the wheels the other way.
    EXPECT_LT(wheelPitch(-1, "Move"), -10);
    // The speed is deliberately not zero here: outside of moving, the state decides and the speed
    // is ignored.
    EXPECT_EQ(wheelPitch(3, "Idle"), 0);
}

// Flyers bob while hovering and tilt forward when flying on.
TEST(PoseTest, FlyersHoverAndTiltForwardWhenMoving) {
    float low = 1, high = -1;
    for (float t = 0; t < 3; t += 0.1f) {
        PoseInput in = at(Rig::Flyer, "Idle", t);
        const float y = joint(pose(in), Joint::Root).offset.y;
        low = std::min(low, y);
        high = std::max(high, y);
        // The height was already taken from the hovering pose, so low and high do not mix in the
        // flight below.
        in.state = "Move";
        in.moveSpeed = 3;
        EXPECT_GT((joint(pose(in), Joint::Root).rotation * Vec3::up()).z, 0.12f);
    }
    EXPECT_GT(high - low, 0.1f);
}

// Lifted: legs dangle and swing, arms up a little. Stunned: the head circles.
TEST(PoseTest, LiftedDanglesAndStunnedWobbles) {
    PoseInput in = at(Rig::Biped, "Idle", 0);
    // Lifted and stunned are flags on top of a state, not states of their own; the figure stays in
    // Idle throughout.
    in.lifted = true;
    float legMin = 1, legMax = -1;
    for (float t = 0; t < 1.5f; t += 0.05f) {
        // The clock alone moves while the time in the state stays at 0, so the dangling has to be
        // driven by the clock.
        in.time = t;
        const PoseOutput out = pose(in);
        const float z = reach(joint(out, Joint::LegL).rotation).z;
        legMin = std::min(legMin, z);
        legMax = std::max(legMax, z);
        // A hanging arm has a y of -1. Above -0.95 it is turned at least 18 degrees away from
        // that.
        EXPECT_GT(reach(joint(out, Joint::ArmL).rotation).y, -0.95f);
        EXPECT_GT(reach(joint(out, Joint::ArmR).rotation).y, -0.95f);
    }
    // The leg has to pass both behind and in front of the hip, not hang to one side.
    EXPECT_LT(legMin, -0.1f);
    EXPECT_GT(legMax, 0.1f);

    // Cleared first, so that the head movement below is the stun's own.
    in.lifted = false;
    in.stunned = true;
    Vec3 lowest{1, 1, 1}, highest{-1, -1, -1};
    for (float t = 0; t < 1; t += 0.05f) {
        in.time = t;
        // Follows the tip of a vector pointing out of the face; its rise and fall show the nod.
        const Vec3 nose = joint(pose(in), Joint::Head).rotation * Vec3::forward();
        lowest = {std::min(lowest.x, nose.x), std::min(lowest.y, nose.y), 0};
        highest = {std::max(highest.x, nose.x), std::max(highest.y, nose.y), 0};
    }
    EXPECT_GT(highest.y - lowest.y, 0.2f); // nods and rolls: the head goes round, not one way
}

// Win: jumps with both arms up.
TEST(PoseTest, WinJumpsWithArmsUp) {
    // Past the end of the one-second clip, so the jumping must carry on beyond its first run.
    const PoseOutput top = pose(at(Rig::Biped, "Win", 1.55f));
    EXPECT_GT(joint(top, Joint::Root).offset.y, 0.25f);
    // Hanging arms give -1 and level ones 0, so 0.6 is some 37 degrees above the horizontal.
    EXPECT_GT(reach(joint(top, Joint::ArmL).rotation).y, 0.6f);
    EXPECT_GT(reach(joint(top, Joint::ArmR).rotation).y, 0.6f);
}

// Inside a state nothing jumps from one frame to the next, also across the clip's loop.
TEST(PoseTest, PosesAreContinuousInsideAState) {
    for (Rig rig : RIGS)
        for (std::string_view state : STATES)
            for (int flags = 0; flags < 8; ++flags) {
                SCOPED_TRACE(testing::Message() << "rig " << int(rig) << " " << state << " flags " << flags);
                PoseOutput last;
                float worst = 0, worstOffset = 0, worstFade = 0;
                // 200 frames are 3.3 s, which takes the 0.8 s clip past its loop point four times.
                // The hit clock starts at 0 with them, so the flinch is part of every run.
                for (int f = 0; f < 200; ++f) {
                    PoseInput in = at(rig, state, f / 60.0f, 0.8f);
                    in.moveSpeed = 3;
                    // Each bit switches one flag, so the eight values cover every mix: 5, for
                    // instance, is lifted and melee without stun.
                    in.lifted = flags & 1;
                    in.stunned = flags & 2;
                    in.melee = flags & 4;
                    in.hitSeconds = f / 60.0f;
                    const PoseOutput out = pose(in);
                    if (f > 0)
                        for (size_t j = 0; j < eng::render::JOINT_COUNT; ++j) {
                            if (Joint(j) == Joint::Rotor) continue; // spins a good way each frame
                            worst = std::max(worst,
                                             angleBetween(out.joints[j].rotation, last.joints[j].rotation));
                            worstOffset = std::max(worstOffset,
                                                   (out.joints[j].offset - last.joints[j].offset).length());
                        }
                    if (f > 0) worstFade = std::max(worstFade, std::fabs(out.opacity - last.opacity));
                    last = out;
                }
                // Limits for a single frame at 60 a second: 30 degrees of turn, a tenth of a unit
                // of offset and a tenth of the opacity. Fast moves such as a melee swing have to
                // fit within them.
                EXPECT_LT(worst, 30.0f);
                EXPECT_LT(worstOffset, 0.1f);
                EXPECT_LT(worstFade, 0.1f);
            }
}

// Whatever comes in, what goes out is a usable pose.
TEST(PoseTest, ExtremeInputsGiveFinitePoses) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    constexpr float NAN_ = std::numeric_limits<float>::quiet_NaN();
    // Each entry spoils a few fields and leaves the rest at their defaults, so a failing case
    // number points at the inputs to blame: huge, infinite, negative or NaN times, a clip without
    // length, wild speeds and an odd phase.
    PoseInput extremes[8];
    extremes[0].time = 1e30f;
    extremes[0].stateSeconds = 1e30f;
    extremes[1].time = INF;
    extremes[1].stateSeconds = INF;
    extremes[1].normalizedTime = INF;
    extremes[2].clipLength = 0;
    extremes[2].normalizedTime = NAN_;
    extremes[2].stateSeconds = 5;
    extremes[3].moveSpeed = -1e9f;
    extremes[3].stateSeconds = 3;
    extremes[4].moveSpeed = INF;
    extremes[4].hitSeconds = -5;
    extremes[5].stateSeconds = -2;
    extremes[5].normalizedTime = -7;
    extremes[5].clipLength = -1;
    extremes[6].phase = 17.5f;
    extremes[6].time = -3;
    extremes[7].time = NAN_;
    extremes[7].stateSeconds = NAN_;
    extremes[7].moveSpeed = NAN_;
    extremes[7].hitSeconds = NAN_;
    extremes[7].phase = NAN_;
    const auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (Rig rig : RIGS)
        for (std::string_view state : STATES)
            for (int e = 0; e < 8; ++e)
                for (bool flags : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "rig " << int(rig) << " " << state << " case " << e);
                    PoseInput in = extremes[e];
                    in.rig = rig;
                    in.state = state;
                    // All three flags go on or off together; their separate mixes are covered by
                    // the continuity test.
                    in.lifted = in.stunned = in.melee = flags;
                    const PoseOutput out = pose(in);
                    for (const auto& j : out.joints) {
                        const Quat& q = j.rotation;
                        ASSERT_TRUE(finite(j.offset) && finite(j.scale));
                        // A turn must have unit length, or it would scale the model as well. The
                        // check also fails on NaN, so rotations need no separate test for being
                        // finite.
                        ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-3f);
                        // Finite is not enough: a joint flung far from the body would be useless
                        // too.
                        ASSERT_LT(j.offset.length(), 5.0f);
                    }
                    // A comparison with NaN is false, so these ranges reject NaN along with values
                    // that are too large or too small.
                    ASSERT_TRUE(out.flash >= 0 && out.flash <= 1);
                    ASSERT_TRUE(out.opacity >= 0 && out.opacity <= 1);
                    ASSERT_TRUE(out.sink >= 0 && out.sink <= 1);
                }
}

} // namespace
