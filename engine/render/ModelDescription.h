// Procedural low-poly models: the description format of assets/models/<name>.json, its reader and the
// mesh it builds (no GL here, so the reader and the builder run headless).
//
// A description is one JSON object:
//   "rig":    "biped" | "quadruped" | "vehicle" | "flyer" (the family of motion computePose uses)
//   "joints": { "<joint>": [x, y, z], ... }  rest pivots in the model's frame (x right, y up, z forward,
//             feet on y = 0); a joint not listed pivots at the origin. Joint names are jointByName's.
//   "attach": { "hand" | "muzzle" | "head" | "back": { "joint": "<joint>", "at": [x, y, z] } }
//   "parts":  [ { "name": "...", "shape": "box" | "rounded_box" | "cylinder" | "cone" | "sphere" |
//                 "capsule", "size": [x, y, z] (full extents; round shapes stand along y),
//                 "at": [x, y, z] (centre), "turn": [x, y, z] (degrees, engine euler order),
//                 "color": "team" | "#RRGGBB", "shade": 0..2 (team parts: tint times shade, default 1),
//                 "joint": "<joint>" (default "root"), "round": 0..0.5 (rounded_box corner radius as a
//                 share of the smallest side, default 0.25), "top": 0..1 (cone top radius over the base,
//                 default 0), "gear": 4 | 7 (shown from that level tier on), "shownWith": "<child>"
//                 (shown while the root's child object of that name is active) }, ... ]
// Joints move as a tree: root carries hips, turret, rotor, wheels and the tracks; hips carry torso and
// the legs; torso carries head, arms and back; the right arm carries weapon.
// Optional parts (gear, shownWith) share at most OPTIONAL_GROUPS groups; each vertex carries its group.
// Cost: parsing and building happen once at start-up; nothing here runs per frame.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Pose.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::render {

enum class Shape : uint8_t { Box, RoundedBox, Cylinder, Cone, Sphere, Capsule };

constexpr size_t OPTIONAL_GROUPS = 8;

struct ModelPart {
    std::string name;
    Shape shape = Shape::Box;
    Vec3 size{0.1f, 0.1f, 0.1f};
    Vec3 at{};
    Vec3 turn{}; // degrees
    bool team = false;
    Vec3 color{1, 1, 1}; // fixed sRGB colour 0..1; team parts: the shade in x
    Joint joint = Joint::Root;
    float round = 0.25f;
    float top = 0;
    int gear = 0;          // 0: always; 4 or 7: from that level tier
    std::string shownWith; // "" or the root's child object name
};

enum class Attach : uint8_t { Hand, Muzzle, Head, Back, Count };

struct AttachPoint {
    bool present = false;
    Joint joint = Joint::Root;
    Vec3 at{};
};

// What an optional group stands for.
struct OptionalGroup {
    int gear = 0;          // shown from this level tier (0: not by level)
    std::string shownWith; // shown while this child is active ("" : not by a child)
};

struct ModelDescription {
    Rig rig = Rig::Biped;
    std::array<Vec3, JOINT_COUNT> pivots{};
    std::array<AttachPoint, static_cast<size_t>(Attach::Count)> attach{};
    std::vector<ModelPart> parts;
    std::vector<OptionalGroup> groups; // in the order parts first name them
};

// Reads pText (the file pFile, for messages). False with pError naming the file and the field
// ("models/3.json: parts[2].color: ...") when the description does not parse or a value is out of range.
bool parseModelDescription(std::string_view pText, std::string_view pFile, ModelDescription& pOut,
                           std::string& pError);

// One vertex of a built mesh: flat-shaded (each face its own vertices).
struct ModelVertex {
    float position[3];
    float normal[3];
    float color[3]; // team parts: (shade, -1, 0): the shader takes the tint times shade
    float joint;    // joint index
    float group;    // optional group + 1, 0 for parts always shown
};

struct ModelMesh {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    Vec3 boundsMin{}, boundsMax{};
};

[[nodiscard]] ModelMesh buildModelMesh(const ModelDescription& pDescription);

} // namespace eng::render
