// Poses are sums of small motions on top of the rest place. Conventions, in the model's frame:
// - a rotation of +a degrees about x tips a standing part's top forward (+z) and swings a hanging limb's
//   end backward, so a leg steps forward and an arm lifts forward with negative x;
// - joints nest as a figure does (Root > Hips > Torso > Head, arms, Back; Hips > legs; ArmR > Weapon), so
//   whole-body motion (bounce, lean, flinch, fall) goes on Root and the weapon's own motion is on top of
//   the arm's;
// - clip-timed motions (attack, skill, pick-up, win) are key tracks over the clip's normalized time that
//   start and end at rest, so a looping clip wraps without a jump.
#include "engine/render/Pose.h"

#include <cmath>

namespace eng::render {

namespace {
constexpr std::array<std::string_view, JOINT_COUNT> JOINT_NAMES{
    "root",   "hips", "torso",  "head",  "arm_l",  "arm_r",   "leg_l",  "leg_r",
    "weapon", "back", "turret", "rotor", "wheels", "track_l", "track_r"};

enum class Action : uint8_t { Idle, IdleSpecial, IdleFidget, Move, Attack, Skill, PickUp, Win, Die };

Action actionOf(std::string_view pState) {
    if (pState == "Move") return Action::Move;
    if (pState == "Attack") return Action::Attack;
    if (pState == "Die") return Action::Die;
    if (pState == "Win") return Action::Win;
    if (pState == "Skill") return Action::Skill;
    if (pState == "PickUp") return Action::PickUp;
    if (pState == "IdleSpecial") return Action::IdleSpecial;
    if (pState == "IdleFidget") return Action::IdleFidget;
    return Action::Idle;
}

// The normalized time of the clip's hit (the strike, the shot, the bite).
constexpr float HIT_AT = 0.5f;
// Seconds assumed for a clip whose length is unknown.
constexpr float DEFAULT_CLIP = 1.0f;
// Death: the fall, the still time after it, how deep the body sinks.
constexpr float FALL_SECONDS = 0.4f;
constexpr float LIE_STILL_SECONDS = 0.5f;
constexpr float SINK_DEPTH = 0.6f;
// A flyer drops this far from its flying height when it dies.
constexpr float FLYER_DROP = 1.2f;
// The white flash of a hit, and the flinch that goes with it.
constexpr float FLASH_SECONDS = 0.12f;
constexpr float FLINCH_SECONDS = 0.3f;
constexpr float WHEEL_RADIUS = 0.25f;
constexpr float ROTOR_TURNS_PER_SECOND = 4.0f;

float finite(float pValue, float pLo, float pHi) {
    if (std::isnan(pValue)) return std::clamp(0.0f, pLo, pHi);
    return std::clamp(pValue, pLo, pHi);
}

float smooth(float pT) {
    const float t = clamp01(pT);
    return t * t * (3 - 2 * t);
}

// Fraction of a cycle, computed in double so that large clocks keep their precision.
float cycle(float pSeconds, float pPerSecond, float pOffset = 0) {
    const double c = static_cast<double>(pSeconds) * pPerSecond + pOffset;
    return static_cast<float>(c - std::floor(c));
}
float wave(float pCycle) {
    return std::sin(2 * PI * pCycle);
}

float fract(float pValue) {
    return pValue - std::floor(pValue);
}

struct Key {
    float at, value;
};
// Eased between keys; before the first and after the last key it holds their values.
template <size_t N> float track(const Key (&pKeys)[N], float pU) {
    if (pU <= pKeys[0].at) return pKeys[0].value;
    for (size_t i = 1; i < N; ++i)
        if (pU < pKeys[i].at) {
            const Key a = pKeys[i - 1], b = pKeys[i];
            return lerp(a.value, b.value, smooth((pU - a.at) / (b.at - a.at)));
        }
    return pKeys[N - 1].value;
}

// A swing: the wind-up raises, then hands over to the strike at the hit, which eases back to rest. The
// two cross over in one ease, so a joint moved by both goes straight from the top to the hit.
constexpr Key RAISE[] = {{0, 0}, {0.4f, 1}, {HIT_AT, 0}, {1, 0}};
constexpr Key STRIKE[] = {{0, 0}, {0.4f, 0}, {HIT_AT, 1}, {0.75f, 0.3f}, {1, 0}};
// A shot: aim (0..1 on the aim channel), then a kick at the hit that dies out.
constexpr Key AIM[] = {{0, 0}, {0.35f, 1}, {0.8f, 1}, {1, 0}};
constexpr Key KICK[] = {{0, 0}, {HIT_AT - 0.02f, 0}, {HIT_AT + 0.04f, 1}, {0.8f, 0}, {1, 0}};
// The skill: a longer, deeper wind-up and a harder strike.
constexpr Key SKILL_RAISE[] = {{0, 0}, {0.45f, 1}, {0.58f, 0}, {1, 0}};
constexpr Key SKILL_STRIKE[] = {{0, 0}, {0.45f, 0}, {0.58f, 1}, {0.8f, 0.4f}, {1, 0}};
constexpr Key PICK_UP[] = {{0, 0}, {0.4f, 1}, {0.6f, 1}, {1, 0}};
constexpr Key WIN_JUMP[] = {{0, 0}, {0.15f, -0.25f}, {0.55f, 1}, {0.9f, -0.1f}, {1, 0}};
constexpr Key BITE[] = {{0, 0}, {0.4f, -1}, {HIT_AT, 1}, {0.8f, 0}, {1, 0}};

class Poser {
public:
    Poser(const PoseInput& pIn, PoseOutput& pOut) : mOut(pOut) {
        mOut = PoseOutput{};
        mTime = finite(pIn.time, -1e9f, 1e9f);
        mState = finite(pIn.stateSeconds, 0, 1e9f);
        mPhase = fract(finite(pIn.phase, -1e6f, 1e6f));
        mSpeed = finite(pIn.moveSpeed, -1e3f, 1e3f);
        mHit = finite(pIn.hitSeconds, 0, 1e9f);
        const float clip = finite(pIn.clipLength, 0, 1e9f);
        mClipSeconds = clip > 0 ? clip : DEFAULT_CLIP;
        const float normalized = pIn.normalizedTime;
        mClipU = clip > 0 && std::isfinite(normalized) ? cycle(std::max(normalized, 0.0f), 1)
                                                       : cycle(mState, 1 / DEFAULT_CLIP);
        mAction = actionOf(pIn.state);
        mLifted = pIn.lifted;
        mStunned = pIn.stunned;
        mMelee = pIn.melee;
    }

    void run(Rig pRig) {
        switch (pRig) {
        case Rig::Biped:
            biped();
            break;
        case Rig::Quadruped:
            quadruped();
            break;
        case Rig::Vehicle:
            vehicle();
            break;
        case Rig::Flyer:
            flyer();
            break;
        }
        hit(pRig);
        if (mAction == Action::Die) fade();
    }

private:
    JointPose& at(Joint pJoint) { return mOut.joints[jointIndex(pJoint)]; }
    // Adds euler degrees (z, then x, then y) to a joint's rotation, on the parent side.
    void turn(Joint pJoint, float pX, float pY, float pZ) {
        Quat& q = at(pJoint).rotation;
        if (pZ != 0) q = about(pZ, 2) * q;
        if (pX != 0) q = about(pX, 0) * q;
        if (pY != 0) q = about(pY, 1) * q;
    }
    // A turn about one axis (0 x, 1 y, 2 z), as Quat::axisAngle without its normalising.
    static Quat about(float pDegrees, int pAxis) {
        const float h = pDegrees * DEG2RAD * 0.5f, s = std::sin(h);
        return {pAxis == 0 ? s : 0, pAxis == 1 ? s : 0, pAxis == 2 ? s : 0, std::cos(h)};
    }
    void move(Joint pJoint, Vec3 pBy) { at(pJoint).offset += pBy; }

    // Sway at a steady rate, shifted per figure.
    float sway(float pPerSecond, float pOffset = 0) {
        return wave(cycle(mTime, pPerSecond, mPhase + pOffset));
    }
    // How far into a run the figure is (0 standing, 1 full stride), and where in its stride.
    float runAmount() const { return mAction == Action::Move ? clamp01(std::fabs(mSpeed) / 1.2f) : 0; }
    float strideCycle() const {
        const float perSecond = std::clamp(0.9f + 0.4f * std::fabs(mSpeed), 0.9f, 3.0f);
        return cycle(mState, perSecond, mPhase);
    }
    // 0 before the fall, 1 once lying.
    float fallen() const { return smooth(mState / FALL_SECONDS); }

    void biped() {
        if (mAction == Action::Die) {
            const float f = fallen();
            turn(Joint::Root, -88 * f, 0, 6 * f);
            turn(Joint::Head, -20 * f, 15 * f, 0);
            turn(Joint::ArmL, -70 * f, 0, -25 * f);
            turn(Joint::ArmR, -60 * f, 0, 30 * f);
            turn(Joint::LegL, -15 * f, 0, -5 * f);
            turn(Joint::LegR, 8 * f, 0, 5 * f);
            return;
        }
        idleSway();
        if (mLifted) {
            // Held up: the legs dangle and swing, the arms lift a little.
            turn(Joint::LegL, 18 * sway(1.1f), 0, -4);
            turn(Joint::LegR, 18 * sway(1.1f, 0.4f), 0, 4);
            turn(Joint::ArmL, -25 + 8 * sway(1.3f), 0, -30);
            turn(Joint::ArmR, -25 + 8 * sway(1.3f, 0.3f), 0, 30);
            turn(Joint::Head, 8 * sway(0.7f), 0, 0);
        } else {
            bipedAction();
        }
        if (mStunned) {
            // A wobble of the body and the head circling.
            const float c = cycle(mTime, 1.6f, mPhase);
            turn(Joint::Root, 4 * std::cos(2 * PI * c), 0, 6 * wave(c));
            turn(Joint::Head, 14 * wave(2 * c), 0, 14 * std::cos(2 * PI * 2 * c));
            turn(Joint::ArmL, 0, 0, -8 * wave(c));
            turn(Joint::ArmR, 0, 0, 8 * wave(c));
        }
    }

    // Breathing torso, a slight head turn, arms hanging; every term is 0 at cycle start.
    void idleSway() {
        const float breath = sway(0.35f);
        at(Joint::Torso).scale = {1 + 0.01f * breath, 1 + 0.02f * breath, 1 + 0.01f * breath};
        turn(Joint::Torso, 1.5f * breath, 0, 0);
        turn(Joint::Head, 0, 6 * sway(0.13f), 0);
        turn(Joint::ArmL, 2.5f * sway(0.31f), 0, -1.5f * breath);
        turn(Joint::ArmR, -2.5f * sway(0.39f), 0, 1.5f * breath);
    }

    void bipedAction() {
        const float u = mClipU;
        switch (mAction) {
        case Action::IdleSpecial: {
            // A look around.
            const float look = std::sin(2 * PI * u);
            turn(Joint::Head, 0, 50 * look, 0);
            turn(Joint::Torso, 0, 12 * look, 0);
            break;
        }
        case Action::IdleFidget: {
            // A weapon check: the gun comes up, the head tips to it.
            const float bump = std::pow(std::sin(PI * u), 2.0f);
            turn(Joint::ArmR, -55 * bump, 0, -15 * bump);
            turn(Joint::Weapon, 0, 0, 35 * bump);
            turn(Joint::Head, 18 * bump, -20 * bump, 0);
            break;
        }
        case Action::Move: {
            const float a = runAmount();
            const float c = strideCycle();
            const float s = wave(c);
            turn(Joint::LegL, -38 * a * s, 0, 0);
            turn(Joint::LegR, 38 * a * s, 0, 0);
            turn(Joint::ArmL, 32 * a * s, 0, 0);
            turn(Joint::ArmR, -32 * a * s, 0, 0);
            turn(Joint::Hips, 0, 7 * a * s, 0);
            turn(Joint::Root, 10 * a, 0, 0);
            move(Joint::Root, {0, 0.06f * a * 0.5f * (1 - std::cos(4 * PI * c)), 0}); // twice a stride
            break;
        }
        case Action::Attack:
            if (mMelee) {
                const float up = track(RAISE, u), down = track(STRIKE, u);
                turn(Joint::ArmR, -130 * up - 55 * down, 0, 0);
                turn(Joint::Weapon, -30 * up - 40 * down, 0, 0);
                turn(Joint::Torso, -8 * up + 14 * down, 18 * up - 18 * down, 0);
                move(Joint::Root, {0, 0, -0.05f * up + 0.05f * down});
            } else {
                const float aim = track(AIM, u), kick = track(KICK, u);
                turn(Joint::ArmR, -8 * aim - 14 * kick, 0, 0);
                turn(Joint::Weapon, -14 * kick, 0, 0);
                move(Joint::Weapon, {0, 0.02f * kick, 0.03f * aim - 0.12f * kick});
                turn(Joint::Torso, 3 * aim - 9 * kick, 0, 0);
                move(Joint::Root, {0, 0, -0.04f * kick});
            }
            break;
        case Action::Skill: {
            const float up = track(SKILL_RAISE, u), down = track(SKILL_STRIKE, u);
            turn(Joint::ArmR, -165 * up - 60 * down, 0, 0);
            turn(Joint::ArmL, -60 * up + 20 * down, 0, -15 * up);
            turn(Joint::Weapon, -35 * up - 30 * down, 0, 0);
            turn(Joint::Torso, -14 * up + 22 * down, 25 * up - 10 * down, 0);
            turn(Joint::LegL, -20 * down, 0, 0);
            move(Joint::Root, {0, -0.1f * up + 0.05f * down, 0.12f * down});
            break;
        }
        case Action::PickUp: {
            const float b = track(PICK_UP, u);
            turn(Joint::Root, 18 * b, 0, 0);
            move(Joint::Root, {0, -0.18f * b, 0});
            turn(Joint::Torso, 30 * b, 0, 0);
            turn(Joint::Head, -15 * b, 0, 0);
            turn(Joint::ArmL, -50 * b, 0, 0);
            turn(Joint::ArmR, -50 * b, 0, 0);
            turn(Joint::LegL, -35 * b, 0, 0);
            turn(Joint::LegR, -35 * b, 0, 0);
            break;
        }
        case Action::Win: {
            // Jumps in a loop with both arms up; the arms rise over the first moments.
            const float j = track(WIN_JUMP, u);
            const float arms = smooth(mState / 0.2f);
            move(Joint::Root, {0, 0.35f * j, 0});
            turn(Joint::ArmL, -150 * arms - 15 * j, 0, -20 * arms);
            turn(Joint::ArmR, -150 * arms - 15 * j, 0, 20 * arms);
            const float tuck = std::max(j, 0.0f);
            turn(Joint::LegL, -20 * tuck, 0, 0);
            turn(Joint::LegR, 15 * tuck, 0, 0);
            turn(Joint::Head, -10 * tuck, 0, 0);
            break;
        }
        default:
            break;
        }
    }

    // The dog: LegL/LegR are the front pair, ArmL/ArmR the hind pair.
    void quadruped() {
        if (mAction == Action::Die) {
            const float f = fallen();
            turn(Joint::Root, 0, 0, 88 * f); // onto its side
            turn(Joint::Head, 0, 0, -20 * f);
            turn(Joint::LegL, -25 * f, 0, 0);
            turn(Joint::ArmR, 20 * f, 0, 0);
            return;
        }
        const float breath = sway(0.5f);
        at(Joint::Torso).scale = {1 + 0.02f * breath, 1 + 0.02f * breath, 1};
        turn(Joint::Head, 0, 8 * sway(0.15f), 0);
        if (mLifted) {
            turn(Joint::LegL, 20 * sway(1.2f), 0, 0);
            turn(Joint::LegR, 20 * sway(1.2f, 0.5f), 0, 0);
            turn(Joint::ArmL, 20 * sway(1.2f, 0.25f), 0, 0);
            turn(Joint::ArmR, 20 * sway(1.2f, 0.75f), 0, 0);
        } else if (mAction == Action::Move) {
            // Trot: front left with hind right, front right with hind left.
            const float a = runAmount(), c = strideCycle(), s = wave(c);
            turn(Joint::LegL, -35 * a * s, 0, 0);
            turn(Joint::ArmR, -35 * a * s, 0, 0);
            turn(Joint::LegR, 35 * a * s, 0, 0);
            turn(Joint::ArmL, 35 * a * s, 0, 0);
            turn(Joint::Head, 6 * a * wave(2 * c), 0, 0);
            move(Joint::Root, {0, 0.04f * a * 0.5f * (1 - std::cos(4 * PI * c)), 0});
        } else if (mAction == Action::Attack || mAction == Action::Skill) {
            // The bite: head drawn back and up, then snapping forward and down.
            const float s = track(BITE, mClipU);
            turn(Joint::Head, 18 * s, 0, 0);
            move(Joint::Head, {0, 0, 0.12f * s});
            turn(Joint::Root, 6 * s, 0, 0);
            move(Joint::Root, {0, 0, 0.08f * std::max(s, 0.0f)});
        } else if (mAction == Action::Win) {
            move(Joint::Root, {0, 0.2f * std::max(track(WIN_JUMP, mClipU), 0.0f), 0});
        }
        if (mStunned) {
            const float c = cycle(mTime, 1.6f, mPhase);
            turn(Joint::Root, 0, 0, 6 * wave(c));
            turn(Joint::Head, 10 * wave(2 * c), 0, 10 * std::cos(2 * PI * 2 * c));
        }
    }

    void vehicle() {
        // The wheels roll with the ground covered; the tracks crawl.
        const float speed = mAction == Action::Move ? mSpeed : 0;
        turn(Joint::Wheels, 360 * cycle(mState, speed / (2 * PI * WHEEL_RADIUS)), 0, 0);
        const float crawl = wave(cycle(mState, speed / 0.3f));
        const float moving = mAction == Action::Move ? clamp01(std::fabs(mSpeed) / 1.0f) : 0;
        for (Joint track : {Joint::TrackL, Joint::TrackR}) {
            move(track, {0, 0.006f * crawl, 0.015f * crawl});
            at(track).scale = {1, 1, 1 + 0.02f * crawl};
        }
        if (mAction == Action::Die) {
            const float f = smooth(mState / 0.5f);
            turn(Joint::Root, -8 * f, 0, 24 * f);
            turn(Joint::Turret, 0, 20 * f, 0);
            return;
        }
        // The engine's hum, and a rock on rough ground while driving.
        move(Joint::Root, {0, 0.004f * sway(9.0f) + 0.01f * moving * sway(1.7f), 0});
        turn(Joint::Root, 1.2f * moving * sway(1.1f), 0, 0);
        if (mAction == Action::Attack || mAction == Action::Skill) {
            const float kick = track(KICK, mClipU);
            move(Joint::Turret, {0, 0, -0.12f * kick});
            move(Joint::Weapon, {0, 0, -0.18f * kick});
            turn(Joint::Root, -3 * kick, 0, 0);
        }
        if (mStunned) turn(Joint::Root, 0, 0, 3 * sway(2.0f));
    }

    void flyer() {
        // The rotor turns always, fastest when flying.
        turn(Joint::Rotor, 0, 360 * cycle(mTime, ROTOR_TURNS_PER_SECOND, mPhase), 0);
        if (mAction == Action::Die) {
            const float t = std::min(mState / 0.7f, 1.0f);
            move(Joint::Root, {0, -FLYER_DROP * t * t, 0});
            const float f = smooth(t);
            turn(Joint::Root, 20 * f, 0, 30 * f);
            return;
        }
        const float moving = mAction == Action::Move ? clamp01(std::fabs(mSpeed) / 2.0f) : 0;
        move(Joint::Root, {0, 0.08f * sway(0.45f), 0});
        turn(Joint::Root, 12 * moving + 2 * sway(0.3f), 0, 1.5f * sway(0.23f));
        if (mAction == Action::Attack || mAction == Action::Skill) {
            const float kick = track(KICK, mClipU);
            move(Joint::Weapon, {0, 0, -0.1f * kick});
            turn(Joint::Root, -4 * kick, 0, 0);
        }
        if (mStunned) turn(Joint::Root, 0, 0, 8 * sway(1.4f));
    }

    // Just hit: a white flash that dies out and a flinch backwards (a rock for machines).
    void hit(Rig pRig) {
        mOut.flash = 1 - clamp01(mHit / FLASH_SECONDS);
        if (mHit >= FLINCH_SECONDS) return;
        const float f = std::sin(PI * mHit / FLINCH_SECONDS);
        if (pRig == Rig::Biped || pRig == Rig::Quadruped) {
            turn(Joint::Root, -10 * f, 0, 0);
            move(Joint::Root, {0, 0, -0.06f * f});
            turn(Joint::Head, -12 * f, 0, 0);
        } else {
            turn(Joint::Root, -5 * f, 0, 3 * f);
        }
    }

    // After the fall and a still moment the body sinks and fades, finishing a little after its clip.
    void fade() {
        const float start = std::max(FALL_SECONDS + LIE_STILL_SECONDS, 0.5f * mClipSeconds);
        const float end = std::max(start + 0.8f, mClipSeconds + 0.4f);
        const float s = smooth((mState - start) / (end - start));
        mOut.sink = SINK_DEPTH * s;
        mOut.opacity = 1 - s;
    }

    PoseOutput& mOut;
    float mTime = 0, mState = 0, mPhase = 0, mSpeed = 0, mHit = 0;
    float mClipSeconds = DEFAULT_CLIP, mClipU = 0;
    Action mAction = Action::Idle;
    bool mLifted = false, mStunned = false, mMelee = false;
};
} // namespace

Joint jointByName(std::string_view pName) {
    for (size_t i = 0; i < JOINT_NAMES.size(); ++i)
        if (JOINT_NAMES[i] == pName) return static_cast<Joint>(i);
    return Joint::Count;
}

void computePose(const PoseInput& pIn, PoseOutput& pOut) {
    Poser(pIn, pOut).run(pIn.rig);
}

} // namespace eng::render
