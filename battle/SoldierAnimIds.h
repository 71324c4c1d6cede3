// Animator parameter ids the soldier sets: the engine's hash of each parameter name, the same values the
// battle's layer constants load at start-up, available at compile time for the battle's own code.
#pragma once

#include "engine/anim/StringHash.h"

namespace soldier_anim {
inline constexpr int ATTACK = eng::anim::stringToHash("attack");
inline constexpr int RELAX = eng::anim::stringToHash("relax");
inline constexpr int DIE = eng::anim::stringToHash("die");
inline constexpr int WIN = eng::anim::stringToHash("win");
inline constexpr int SKILL_01 = eng::anim::stringToHash("skill_01");
inline constexpr int PICK_UP = eng::anim::stringToHash("pick_up");
inline constexpr int IDLE_SPECIAL_TRIGGER = eng::anim::stringToHash("idle_special_trigger");
} // namespace soldier_anim
