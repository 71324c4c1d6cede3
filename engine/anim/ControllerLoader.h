// Reads animator controllers from JSON (assets/anim/). Validates once at load;
// every error names the file and the entry. Never throws.
//
// Controller file:
//   {
//     "parameters": [ {"name": "attack", "type": "bool"},           // bool | int | float | trigger
//                     {"name": "skill_01", "type": "int", "default": 0} ],
//     "clips": [ {"name": "attack", "length": 0.8, "loop": false,      // seconds at speed 1
//                 "events": [ {"time": 0.5, "name": "fire"} ]} ],     // normalized time in [0, 1]
//     "states": [ {"name": "Idle", "clip": "idle"},
//                 {"name": "Attack", "speed": 1,                      // optional multiplier, >= 0
//                  "select": "atkType",                               // float parameter picking a clip:
//                  "motions": [ {"threshold": 0, "clip": "attack"},   // the nearest threshold plays
//                               {"threshold": 2, "clip": "attack_air"} ]} ],
//     "defaultState": "Idle",                                         // optional; the first state
//     "transitions": [
//       {"from": "*", "to": "Die", "conditions": [ {"param": "die", "op": "true"} ]},
//       {"from": "Idle", "to": "Move", "conditions": [ {"param": "relax", "op": "false"} ]},
//       {"from": "Fidget", "to": "Idle", "exitTime": 1.0} ]
//   }
//   "from": "*" is any state (then "toSelf": true lets it restart the current state).
//   Condition ops: bool "true" / "false"; int "==" "!=" ">" "<"; float ">" "<";
//   trigger: no op (or "trigger"), consumed when the transition is taken.
//   Any-state transitions are tried first, then the state's own, in file order.
//   Unknown keys are ignored.
//
// Override file (one per unit, say): a base controller with some changes.
//   {
//     "base": "../soldier.json",                     // relative to this file's folder
//     "parameters": [ {"name": "Blend", "type": "float"} ],  // added
//     "clips": [ {"name": "attack", "length": 1.2,   // existing clip: given keys replace
//                 "events": [ {"time": 0.3, "name": "fire"} ]},  // (events replace the list)
//                {"name": "attack_skill", "length": 1.5} ],      // new clip: length required
//     "states": [ {"name": "Attack", "select": "Blend",          // existing state: given keys replace
//                  "motions": [ {"threshold": 0, "clip": "attack"},
//                               {"threshold": 1, "clip": "attack_skill"} ]} ]
//   }
//   An override cannot change transitions or the default state, nor have a base of its own.
#pragma once

#include "engine/anim/Controller.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace eng::anim {

struct LoadResult {
    std::shared_ptr<const Controller> controller; // null on error
    std::string error;                            // "" on success
    [[nodiscard]] bool ok() const { return controller != nullptr; }
};

// Reads a controller or an override file (with its base) from disk.
[[nodiscard]] LoadResult loadController(const std::filesystem::path& pFile);

// Parses a controller from text; pSource names it in messages.
[[nodiscard]] LoadResult parseController(std::string_view pJson, std::string_view pSource);

// Applies override text to a copy of pBase; pSource names the override in messages.
[[nodiscard]] LoadResult parseOverride(std::string_view pJson, std::string_view pSource,
                                       const Controller& pBase);

} // namespace eng::anim
