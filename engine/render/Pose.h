// Procedural poses: what each joint of a figure does this frame, from what its animator says it is doing.
// A model names its joints (Joint below); a part hangs from one joint and moves with it. computePose is a
// pure function of its input, so a crowd of figures costs one call each and tests can check poses
// without drawing. Offsets and rotations are local to the joint's rest place, in the model's frame
// (x right, y up, z forward, units of the world).
#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace eng::render {

// The joints of every rig. Bipeds use Hips..Weapon; vehicles use the wheel, track, turret and rotor
// joints; a model that lacks a joint simply has no part on it.
enum class Joint : uint8_t {
    Root, // the whole figure: bounce, lean, fall, lift
    Hips,
    Torso,
    Head,
    ArmL,
    ArmR,
    LegL,
    LegR,
    Weapon, // held in the right hand: recoil, swing
    Back,   // worn on the back: jetpack, flame tank
    Turret,
    Rotor,
    Wheels, // every wheel spins alike
    TrackL,
    TrackR,
    Count
};
constexpr size_t JOINT_COUNT = static_cast<size_t>(Joint::Count);

// Which family of motion a model uses.
enum class Rig : uint8_t { Biped, Quadruped, Vehicle, Flyer };

// What a figure is doing.
struct PoseInput {
    Rig rig = Rig::Biped;
    // The animator's current state ("Idle", "Move", "Attack", "Die", "Win", "Skill", "PickUp",
    // "IdleSpecial", "IdleFidget"); "" when the figure has no animator.
    std::string_view state;
    float stateSeconds = 0;   // time in the current state
    float normalizedTime = 0; // time in the state over its clip's length (counts up past 1 on loops)
    float clipLength = 0;     // seconds of the state's clip (0: unknown)
    float moveSpeed = 0;      // world units a second the figure is moving at
    float time = 0;           // seconds since start-up (idle sway, rotors)
    float phase = 0;          // in [0, 1): a per-figure offset so that crowds do not move in step
    float hitSeconds = 1e9f;  // since the figure last took damage
    bool lifted = false;      // held up by the player's drag
    bool stunned = false;
    bool melee = false; // a biped's attack swings its weapon arm rather than recoiling from a shot
};

struct JointPose {
    Vec3 offset{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
};

struct PoseOutput {
    std::array<JointPose, JOINT_COUNT> joints{};
    // White flash strength in [0, 1] (just hit).
    float flash = 0;
    // How far into the ground the figure has sunk after death, in world units (0 alive), and its fade
    // in [0, 1] (1 fully shown).
    float sink = 0;
    float opacity = 1;
};

[[nodiscard]] constexpr size_t jointIndex(Joint pJoint) {
    return static_cast<size_t>(pJoint);
}
// "hips", "arm_l", ... as model descriptions name them; Joint::Count for an unknown name.
[[nodiscard]] Joint jointByName(std::string_view pName);

void computePose(const PoseInput& pIn, PoseOutput& pOut);

} // namespace eng::render
