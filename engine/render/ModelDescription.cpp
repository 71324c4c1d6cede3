/*
 * Turns JSON text into a ModelDescription, and that into one triangle mesh. The read functions
 * check each value and throw FieldError with the field's path; parseModelDescription catches it,
 * so its caller gets either a whole description or a cleared one. Parts shown only under a
 * condition are gathered into groups while reading, and buildModelMesh looks the same groups up
 * again to number their vertices. Shapes start as loose triangles about their own centre and are
 * then wound, turned and moved into place.
 */
#include "engine/render/ModelDescription.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <span>

namespace eng::render {

namespace {

using Json = nlohmann::json;

// The position of a name is its meaning: readName's index is cast straight to Rig or Shape, and an
// attach name's index picks its slot in ModelDescription::attach. Reordering a list here without
// its counterpart changes what files mean.
constexpr std::array<std::string_view, 4> RIG_NAMES{"biped", "quadruped", "vehicle", "flyer"};
constexpr std::array<std::string_view, 6> SHAPE_NAMES{"box",  "rounded_box", "cylinder",
                                                      "cone", "sphere",      "capsule"};
constexpr std::array<std::string_view, 4> ATTACH_NAMES{"hand", "muzzle", "head", "back"};

// Thrown with the field's path; caught once in parseModelDescription.
struct FieldError {
    std::string field, message;
};

// Must not return: readName has no return after its loop, and the readers use a value right after
// its check.
[[noreturn]] void fail(const std::string& pField, const std::string& pMessage) {
    throw FieldError{pField, pMessage};
}

Vec3 readVec3(const Json& pValue, const std::string& pField) {
    if (!pValue.is_array() || pValue.size() != 3) fail(pField, "expected [x, y, z]");
    Vec3 v;
    float* out[3] = {&v.x, &v.y, &v.z};
    for (size_t i = 0; i < 3; ++i) {
        if (!pValue[i].is_number()) fail(pField, "expected numbers");
        *out[i] = pValue[i].get<float>();
        // A JSON number such as 1e39 is a valid double but too large for a float, so finiteness is
        // tested after the conversion.
        if (!std::isfinite(*out[i])) fail(pField, "not finite");
    }
    return v;
}

float readNumber(const Json& pValue, const std::string& pField, float pMin, float pMax) {
    if (!pValue.is_number()) fail(pField, "expected a number");
    const float v = pValue.get<float>();
    // Both ends are allowed. Negating the whole test also refuses NaN, which fails every
    // comparison.
    if (!(v >= pMin && v <= pMax))
        fail(pField, "out of range [" + std::to_string(pMin) + ", " + std::to_string(pMax) + "]");
    return v;
}

std::string readString(const Json& pValue, const std::string& pField) {
    if (!pValue.is_string()) fail(pField, "expected a string");
    return pValue.get<std::string>();
}

Joint readJoint(const Json& pValue, const std::string& pField) {
    const std::string name = readString(pValue, pField);
    const Joint j = jointByName(name);
    // Joint::Count stands for "no such joint" and must not get through, since joints are later
    // used as indices.
    if (j == Joint::Count) fail(pField, "unknown joint \"" + name + "\"");
    return j;
}

template <size_t N>
size_t readName(const Json& pValue, const std::string& pField,
                const std::array<std::string_view, N>& pNames) {
    const std::string name = readString(pValue, pField);
    for (size_t i = 0; i < N; ++i)
        if (pNames[i] == name) return i;
    fail(pField, "unknown value \"" + name + "\"");
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the digit pairs at 1, 3 and 5 as shares of 255, in either letter case: "#FF8000" gives 1,
// 128 / 255 = 0.502 and 0.
Vec3 readHexColor(const std::string& pText, const std::string& pField) {
    if (pText.size() != 7 || pText[0] != '#') fail(pField, "expected \"team\" or \"#RRGGBB\"");
    float c[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hexDigit(pText[1 + i * 2]), lo = hexDigit(pText[2 + i * 2]);
        if (hi < 0 || lo < 0) fail(pField, "expected \"team\" or \"#RRGGBB\"");
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {c[0], c[1], c[2]};
}

// Makes a misspelt optional field an error instead of a silently ignored one. A new field must
// therefore be added to its caller's list as well as read. The path is joined for the message: key
// "colour" in "parts[2]" is reported as "parts[2].colour", a top-level key by itself.
void checkKeys(const Json& pObject, const std::string& pField,
               std::initializer_list<std::string_view> pKeys) {
    for (const auto& [key, value] : pObject.items()) {
        (void)value;
        if (std::find(pKeys.begin(), pKeys.end(), key) == pKeys.end())
            fail(pField.empty() ? key : pField + "." + key, "unknown field");
    }
}

// Shape, size and color are required; other fields keep ModelPart's defaults when absent. The
// order counts: shade needs to know whether color was "team", and shownWith whether a gear was
// set.
ModelPart readPart(const Json& pValue, const std::string& pField) {
    if (!pValue.is_object()) fail(pField, "expected an object");
    checkKeys(pValue, pField,
              {"name", "shape", "size", "at", "turn", "color", "shade", "joint", "round", "top", "gear",
               "shownWith"});
    ModelPart p;
    if (pValue.contains("name")) p.name = readString(pValue["name"], pField + ".name");
    if (!pValue.contains("shape")) fail(pField + ".shape", "missing");
    p.shape = static_cast<Shape>(readName(pValue["shape"], pField + ".shape", SHAPE_NAMES));
    if (!pValue.contains("size")) fail(pField + ".size", "missing");
    p.size = readVec3(pValue["size"], pField + ".size");
    if (p.size.x <= 0 || p.size.y <= 0 || p.size.z <= 0 || p.size.x > 20 || p.size.y > 20 || p.size.z > 20)
        fail(pField + ".size", "each extent must be in (0, 20]");
    if (pValue.contains("at")) p.at = readVec3(pValue["at"], pField + ".at");
    if (pValue.contains("turn")) p.turn = readVec3(pValue["turn"], pField + ".turn");
    if (!pValue.contains("color")) fail(pField + ".color", "missing");
    const std::string color = readString(pValue["color"], pField + ".color");
    if (color == "team") {
        p.team = true;
        // A team part has no colour of its own: x holds its shade, 1 unless the field below
        // replaces it.
        p.color = {1, 0, 0};
    } else {
        p.color = readHexColor(color, pField + ".color");
    }
    if (pValue.contains("shade")) {
        if (!p.team) fail(pField + ".shade", "only team parts take a shade");
        p.color.x = readNumber(pValue["shade"], pField + ".shade", 0, 2);
    }
    if (pValue.contains("joint")) p.joint = readJoint(pValue["joint"], pField + ".joint");
    if (pValue.contains("round")) p.round = readNumber(pValue["round"], pField + ".round", 0, 0.5f);
    if (pValue.contains("top")) p.top = readNumber(pValue["top"], pField + ".top", 0, 1);
    if (pValue.contains("gear")) {
        const float g = readNumber(pValue["gear"], pField + ".gear", 0, 100);
        // Small whole numbers are exact in a float, so 4 and 4.0 pass and 4.5 does not. A written
        // 0 is refused as well, because 0 stands for a part without gear.
        if (g != 4 && g != 7) fail(pField + ".gear", "expected 4 or 7");
        p.gear = static_cast<int>(g);
    }
    if (pValue.contains("shownWith")) {
        p.shownWith = readString(pValue["shownWith"], pField + ".shownWith");
        if (p.shownWith.empty()) fail(pField + ".shownWith", "empty name");
        if (p.gear != 0) fail(pField + ".shownWith", "a part is shown by gear or by a child, not both");
    }
    return p;
}

// Fills pOut as it goes, so a failure halfway leaves it partly filled until parseModelDescription
// clears it. Only rig and parts are required.
void readDescription(const Json& pRoot, ModelDescription& pOut) {
    if (!pRoot.is_object()) fail("(top)", "expected an object");
    checkKeys(pRoot, "", {"rig", "joints", "attach", "parts"});
    if (!pRoot.contains("rig")) fail("rig", "missing");
    pOut.rig = static_cast<Rig>(readName(pRoot["rig"], "rig", RIG_NAMES));
    if (pRoot.contains("joints")) {
        const Json& joints = pRoot["joints"];
        if (!joints.is_object()) fail("joints", "expected an object");
        for (const auto& [name, value] : joints.items()) {
            const Joint j = jointByName(name);
            if (j == Joint::Count) fail("joints." + name, "unknown joint");
            pOut.pivots[jointIndex(j)] = readVec3(value, "joints." + name);
        }
    }
    if (pRoot.contains("attach")) {
        const Json& attach = pRoot["attach"];
        if (!attach.is_object()) fail("attach", "expected an object");
        for (const auto& [name, value] : attach.items()) {
            const std::string field = "attach." + name;
            const auto it = std::find(ATTACH_NAMES.begin(), ATTACH_NAMES.end(), name);
            if (it == ATTACH_NAMES.end()) fail(field, "unknown attach point");
            if (!value.is_object()) fail(field, "expected an object");
            checkKeys(value, field, {"joint", "at"});
            AttachPoint& a = pOut.attach[static_cast<size_t>(it - ATTACH_NAMES.begin())];
            a.present = true;
            if (value.contains("joint")) a.joint = readJoint(value["joint"], field + ".joint");
            if (!value.contains("at")) fail(field + ".at", "missing");
            a.at = readVec3(value["at"], field + ".at");
        }
    }
    if (!pRoot.contains("parts")) fail("parts", "missing");
    const Json& parts = pRoot["parts"];
    if (!parts.is_array() || parts.empty()) fail("parts", "expected a non-empty array");
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string field = "parts[" + std::to_string(i) + "]";
        ModelPart part = readPart(parts[i], field);
        // Parts with the same condition share one group, in order of first use: gear 4, gear 7,
        // gear 4, then a shownWith name make three groups. The limit is tested only for a new
        // group, so further parts of a known group still pass when the list is full.
        if (part.gear != 0 || !part.shownWith.empty()) {
            const auto same = [&](const OptionalGroup& g) {
                return g.gear == part.gear && g.shownWith == part.shownWith;
            };
            if (std::find_if(pOut.groups.begin(), pOut.groups.end(), same) == pOut.groups.end()) {
                if (pOut.groups.size() == OPTIONAL_GROUPS)
                    fail(field, "more than " + std::to_string(OPTIONAL_GROUPS) + " optional groups");
                pOut.groups.push_back({part.gear, part.shownWith});
            }
        }
        pOut.parts.push_back(std::move(part));
    }
}

// --- Mesh building ---------------------------------------------------------------------------------------

struct Tri {
    // The corner order carries no meaning yet; buildModelMesh winds each triangle outwards.
    Vec3 a, b, c;
};

// A solid of revolution about y through rings of (height, x radius share): radius 0 closes a pole.
void lathe(std::span<const std::pair<float, float>> pRings, Vec3 pHalf, int pSegments,
           std::vector<Tri>& pOut) {
    // Ring heights are used as they are, while radius shares scale the x and z half extents, so
    // unequal extents give an ellipse. With 8 segments, seg 2 is a quarter turn and lands on the z
    // axis.
    const auto at = [&](size_t ring, int seg) {
        const float a = static_cast<float>(seg) / static_cast<float>(pSegments) * 2.0f * PI;
        const float r = pRings[ring].second;
        return Vec3{std::cos(a) * r * pHalf.x, pRings[ring].first, std::sin(a) * r * pHalf.z};
    };
    for (size_t i = 0; i + 1 < pRings.size(); ++i)
        for (int s = 0; s < pSegments; ++s) {
            // Two triangles per quad. Where one ring has radius 0, two corners coincide and one of
            // the triangles has no area; buildModelMesh drops it.
            const Vec3 p00 = at(i, s), p01 = at(i, s + 1), p10 = at(i + 1, s), p11 = at(i + 1, s + 1);
            pOut.push_back({p00, p10, p11});
            pOut.push_back({p00, p11, p01});
        }
}

void shapeTriangles(const ModelPart& pPart, std::vector<Tri>& pOut) {
    const Vec3 h = pPart.size * 0.5f;
    constexpr int SEGMENTS = 8;
    switch (pPart.shape) {
    case Shape::Box:
    case Shape::RoundedBox: {
        // The radius is a share of the shortest side. As readPart limits round to 0.5, inner never
        // goes negative, which the clamp in place relies on. Size 2 x 1 x 4 with round 0.25 gives
        // r = 0.25 and inner 0.75, 0.25, 1.75.
        const float minSide = std::min({pPart.size.x, pPart.size.y, pPart.size.z});
        const float r = pPart.shape == Shape::Box ? 0.0f : pPart.round * minSide;
        const Vec3 inner{h.x - r, h.y - r, h.z - r};
        // Grid lines at the faces and the inner box: rounded boxes get one bevel step, in low-poly style.
        const auto coords = [&](float pH, float pIn) {
            // Without a radius the inner lines would fall on the outer ones. Two lines give one
            // quad per face, 12 triangles in all; four lines give nine quads per face, 108
            // triangles.
            if (r <= 0) return std::vector<float>{-pH, pH};
            return std::vector<float>{-pH, -pIn, pIn, pH};
        };
        // Moves a grid point onto the rounded surface: the nearest point of the inner box, then r
        // outwards from it. In the example above, corner (1, 0.5, 2) has q = (0.75, 0.25, 1.75)
        // and ends near (0.894, 0.394, 1.894), while (1, 0.25, 1.75) stays on its flat face.
        // Neighbouring faces compute the same result for a shared edge point, so no gap opens.
        const auto place = [&](Vec3 p) {
            if (r <= 0) return p;
            const Vec3 q{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                         std::clamp(p.z, -inner.z, inner.z)};
            const Vec3 d = p - q;
            return d.sqrLength() < 1e-12f ? p : q + d.normalized() * r;
        };
        const std::vector<float> xs = coords(h.x, inner.x), ys = coords(h.y, inner.y),
                                 zs = coords(h.z, inner.z);
        // Each face: two grid axes at a fixed third coordinate.
        for (int axis = 0; axis < 3; ++axis)
            for (int side = -1; side <= 1; side += 2) {
                const std::vector<float>& us = axis == 0 ? ys : xs;
                const std::vector<float>& vs = axis == 2 ? ys : zs;
                const auto point = [&](float u, float v) {
                    if (axis == 0) return place({side * h.x, u, v});
                    if (axis == 1) return place({u, side * h.y, v});
                    return place({u, v, side * h.z});
                };
                for (size_t i = 0; i + 1 < us.size(); ++i)
                    for (size_t j = 0; j + 1 < vs.size(); ++j) {
                        const Vec3 p00 = point(us[i], vs[j]), p10 = point(us[i + 1], vs[j]);
                        const Vec3 p01 = point(us[i], vs[j + 1]), p11 = point(us[i + 1], vs[j + 1]);
                        pOut.push_back({p00, p10, p11});
                        pOut.push_back({p00, p11, p01});
                    }
            }
        return;
    }
    case Shape::Cylinder:
    case Shape::Cone: {
        const float top = pPart.shape == Shape::Cylinder ? 1.0f : pPart.top;
        // The doubled heights make the flat caps: radius 0 to 1 at the bottom, the wall, then top
        // back to 0. A cone with top 0 simply loses its upper cap, whose triangles have no area.
        const std::pair<float, float> rings[] = {{-h.y, 0}, {-h.y, 1}, {h.y, top}, {h.y, 0}};
        lathe(rings, h, SEGMENTS, pOut);
        return;
    }
    case Shape::Sphere:
    case Shape::Capsule: {
        // Half the extra height of a capsule goes between the hemispheres.
        const float radiusY = pPart.shape == Shape::Sphere ? h.y : std::min(h.x, h.y);
        // A capsule of size 1 x 3 x 1 has radiusY 0.5 and shift 1, so its rings lie at -1.5,
        // -1.354, -1, 1, 1.354 and 1.5. One no taller than it is wide in x gets shift 0 and comes
        // out as a sphere.
        const float shift = pPart.shape == Shape::Sphere ? 0.0f : h.y - radiusY;
        std::vector<std::pair<float, float>> rings;
        constexpr int HALF = 2;
        for (int i = -HALF; i <= HALF; ++i) {
            const float a = static_cast<float>(i) / HALF * PI * 0.5f;
            const float y = std::sin(a) * radiusY;
            const float r = std::cos(a);
            // The equator is split into two rings, and the wall between them is the capsule's
            // straight part.
            if (i == 0 && shift > 0) {
                rings.emplace_back(-shift, r);
                rings.emplace_back(shift, r);
            } else {
                // The poles get an exact 0 because the cosine of a rounded quarter turn is not
                // quite 0 and would leave a tiny hole.
                rings.emplace_back(y + (i < 0 ? -shift : shift), i == -HALF || i == HALF ? 0.0f : r);
            }
        }
        lathe(rings, h, SEGMENTS, pOut);
        return;
    }
    }
}

} // namespace

bool parseModelDescription(std::string_view pText, std::string_view pFile, ModelDescription& pOut,
                           std::string& pError) {
    pOut = ModelDescription{};
    // The last argument turns exceptions off, so bad syntax comes back as a discarded value
    // instead of a throw that the catch below would not match.
    const Json root = Json::parse(pText.begin(), pText.end(), nullptr, false);
    if (root.is_discarded()) {
        pError = std::string(pFile) + ": not valid JSON";
        return false;
    }
    try {
        readDescription(root, pOut);
    } catch (const FieldError& e) {
        pError = std::string(pFile) + ": " + e.field + ": " + e.message;
        pOut = ModelDescription{};
        return false;
    }
    return true;
}

// Every triangle gets three vertices of its own, because its corners carry the face's normal for a
// flat-shaded look; the indices just count up. A plain box thus takes 36 vertices. A description
// without parts gives an empty mesh with its default bounds.
ModelMesh buildModelMesh(const ModelDescription& pDescription) {
    ModelMesh mesh;
    std::vector<Tri> tris;
    bool first = true;
    for (const ModelPart& part : pDescription.parts) {
        tris.clear();
        shapeTriangles(part, tris);
        const Quat turn = Quat::euler(part.turn.x, part.turn.y, part.turn.z);
        // 0 means the part belongs to no optional group, and groups[g] is written as g + 1. The
        // last condition below keeps ordinary parts at 0.
        float group = 0;
        for (size_t g = 0; g < pDescription.groups.size(); ++g)
            if (pDescription.groups[g].gear == part.gear &&
                pDescription.groups[g].shownWith == part.shownWith &&
                (part.gear != 0 || !part.shownWith.empty()))
                group = static_cast<float>(g + 1);
        for (Tri t : tris) {
            // Done before turning and moving, because only here is the shape's centre at the
            // origin, which the outward test depends on. A rotation afterwards keeps the winding.
            Vec3 n = (t.b - t.a).cross(t.c - t.a);
            // Skipping these also keeps a zero vector away from normalized().
            if (n.sqrLength() < 1e-14f) continue; // pole slivers
            // Every shape is convex about its centre: wind each face outwards.
            if (n.dot((t.a + t.b + t.c) * (1.0f / 3.0f)) < 0) {
                // The swap and the sign change belong together: one alone would leave the normal
                // pointing against the winding.
                std::swap(t.b, t.c);
                n = n * -1.0f;
            }
            n = (turn * n).normalized();
            for (Vec3 p : {t.a, t.b, t.c}) {
                // The joint's pivot is not subtracted, so positions stay in the model's space and
                // the vertex only names its joint.
                const Vec3 w = part.at + turn * p;
                ModelVertex v{};
                v.position[0] = w.x, v.position[1] = w.y, v.position[2] = w.z;
                v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
                // Colours read from a file lie in 0..1, so -1 in the second channel can only mark
                // a team part, whose shade is in the first.
                v.color[0] = part.color.x, v.color[1] = part.team ? -1.0f : part.color.y,
                v.color[2] = part.color.z;
                v.joint = static_cast<float>(jointIndex(part.joint));
                v.group = group;
                mesh.indices.push_back(static_cast<uint32_t>(mesh.vertices.size()));
                mesh.vertices.push_back(v);
                // The first vertex sets both bounds; starting from the defaults could wrongly
                // stretch the box to include them.
                if (first) {
                    mesh.boundsMin = mesh.boundsMax = w;
                    first = false;
                }
                mesh.boundsMin = {std::min(mesh.boundsMin.x, w.x), std::min(mesh.boundsMin.y, w.y),
                                  std::min(mesh.boundsMin.z, w.z)};
                mesh.boundsMax = {std::max(mesh.boundsMax.x, w.x), std::max(mesh.boundsMax.y, w.y),
                                  std::max(mesh.boundsMax.z, w.z)};
            }
        }
    }
    return mesh;
}

} // namespace eng::render
