// The battle's shared constants: physics layers and masks that keep the two
// sides and their projectiles apart, animator parameter ids of the soldier
// animations, and the team colours. The layers and masks are filled once at
// start-up by loadValue(), before any soldier exists; the ids and colours are
// fixed. Every read is a static field read.
// It does not decide what collides with what: that is the layer table's
// matrix (assets/physics/layers.json). Until loadValue() runs, every field
// holds the value that table gives it, so code that runs without start-up
// (tests, tools) sees the same layers, masks and ids.
#pragma once

#include "engine/anim/StringHash.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class GameObject;
namespace physics {
class LayerTable;
}
} // namespace eng

// Linear RGBA, each channel 0..1.
struct GameColor {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr bool operator==(const GameColor&) const = default;

    // "#RRGGBB" or "#RRGGBBAA" (hex, either case); nullopt for anything else.
    [[nodiscard]] static std::optional<GameColor> parseHtml(std::string_view pText);
};

class VantrelGameLayer {
public:
    // Layer names the layer table must carry, in field order.
    static constexpr std::string_view LAYER_NAMES[] = {
        "BlueTeam", "RedTeam",           "BlueBullet",       "RedBullet",      "BlueBomb",
        "RedBomb",  "BlueThroughBullet", "RedThroughBullet", "BlueHealBullet", "RedHealBullet",
    };

    // Layer indexes.
    static inline int LAYER_BLUE_TEAM = 3;
    static inline int LAYER_RED_TEAM = 4;
    static inline int LAYER_BLUE_BULLET = 5;
    static inline int LAYER_RED_BULLET = 6;
    static inline int LAYER_BLUE_BOMB = 7;
    static inline int LAYER_RED_BOMB = 8;
    static inline int LAYER_BLUE_THROUGH_BULLET = 9;
    static inline int LAYER_RED_THROUGH_BULLET = 10;
    static inline int LAYER_BLUE_HEAL = 11;
    static inline int LAYER_RED_HEAL = 12;

    // Single-layer masks.
    static inline uint32_t MASK_BLUE_TEAM = 1u << 3;
    static inline uint32_t MASK_RED_TEAM = 1u << 4;
    static inline uint32_t MASK_BLUE_BULLET = 1u << 5;
    static inline uint32_t MASK_RED_BULLET = 1u << 6;

    // Animator parameter ids (eng::anim::stringToHash of the names).
    static inline int animHashAttack = eng::anim::stringToHash("attack");      // bool
    static inline int animHashRelax = eng::anim::stringToHash("relax");        // bool
    static inline int animHashDie = eng::anim::stringToHash("die");            // bool
    static inline int animHashWin = eng::anim::stringToHash("win");            // bool
    static inline int animHashSkill01 = eng::anim::stringToHash("skill_01");   // int: 1 during a special move
    static inline int animHashPickUp = eng::anim::stringToHash("pick_up");     // bool
    static inline int animHashAttackType = eng::anim::stringToHash("atkType"); // float
    static inline int animHashIdleSpecial = eng::anim::stringToHash("idle_special");                // bool
    static inline int animHashAttackBlend = eng::anim::stringToHash("attack_Blend");                // float
    static inline int animHashIdleBlend = eng::anim::stringToHash("idle_Blend");                    // float
    static inline int animHashIdleSpecialTrigger = eng::anim::stringToHash("idle_special_trigger"); // trigger

    // "#00A6FF" and "#FF5157".
    static inline GameColor BLUE_TEAM_COLOR{0.0f, 166.0f / 255.0f, 1.0f, 1.0f};
    static inline GameColor RED_TEAM_COLOR{1.0f, 81.0f / 255.0f, 87.0f / 255.0f, 1.0f};

    // The layer table under the asset name "physics/layers.json" of the
    // current engine's resources. False (pError says why) when it cannot be
    // read or lacks a layer; the fields are then left as they were.
    [[nodiscard]] static bool loadValue(std::string* pError = nullptr);
    // The same from a table already loaded.
    [[nodiscard]] static bool loadValue(const eng::physics::LayerTable& pTable,
                                        std::string* pError = nullptr);

    // MASK_RED_TEAM for an object on a blue team, bullet, bomb or through-bullet
    // layer; MASK_BLUE_TEAM for every other layer (blue heal objects included).
    [[nodiscard]] static uint32_t getTargetMask(const eng::GameObject& pObject);
    // The blue variant when the object is on LAYER_BLUE_TEAM, else the red one.
    [[nodiscard]] static int myBulletLayer(const eng::GameObject& pObject);
    [[nodiscard]] static int myBombLayer(const eng::GameObject& pObject);
    [[nodiscard]] static int myThroughBulletLayer(const eng::GameObject& pObject);
    [[nodiscard]] static int myHealBulletLayer(const eng::GameObject& pObject);
};
