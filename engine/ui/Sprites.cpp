/*
 * Reads sprite descriptions (shape, size, colours and a few optional extras) from a JSON file and
 * looks them up by name. The constructor loads the text and passes it to parse, which checks each
 * entry and turns colour text into components with parseColor. Shape, size and colour mistakes
 * stop the parse with an error that names the entry, which is then logged and kept.
 */
#include "engine/ui/Sprites.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace eng::ui {

namespace {

int hexDigit(char pC) {
    if (pC >= '0' && pC <= '9') return pC - '0';
    if (pC >= 'a' && pC <= 'f') return pC - 'a' + 10;
    if (pC >= 'A' && pC <= 'F') return pC - 'A' + 10;
    // Negative marks a character that is not a hex digit; parseColor tests for it before combining
    // the two halves.
    return -1;
}

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};
// Colours are packed as 0xRRGGBB, and names match exactly, in lower case. Keep the array size
// equal to the number of entries: a spare slot would hold a blank name that matches empty text.
constexpr std::array<NamedColor, 22> NAMED{{
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"white", 0xFFFFFF},   {"yellow", 0xFFFF00},
}};

constexpr std::array<std::pair<std::string_view, SpriteShape>, 7> SHAPES{{
    {"rect", SpriteShape::Rect},
    {"roundRect", SpriteShape::RoundRect},
    {"circle", SpriteShape::Circle},
    {"diamond", SpriteShape::Diamond},
    {"star", SpriteShape::Star},
    {"shield", SpriteShape::Shield},
    {"portrait", SpriteShape::Portrait},
}};

} // namespace

// Accepts #RRGGBB, #RRGGBBAA or a name from the table. pOut is written only on success, so a
// failed call leaves the caller's colour as it was.
bool parseColor(std::string_view pText, Color& pOut) {
    if (!pText.empty() && pText[0] == '#') {
        const std::string_view hex = pText.substr(1);
        // Also guards the loop below: an even length means each pair is complete, and at most 8
        // digits keep i / 2 within the four components.
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 1 for the six-digit form. "#FF8000" gives 1, 128/255 (about 0.5), 0 and
        // alpha 1.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        pOut = {c[0], c[1], c[2], c[3]};
        return true;
    }
    for (const NamedColor& n : NAMED)
        if (n.name == pText) {
            // Each shift brings one byte down to the low 8 bits: orange, 0xFFA500, gives 255, 165
            // and 0 before the division.
            pOut = {static_cast<float>((n.rgb >> 16) & 0xFF) / 255.0f,
                    static_cast<float>((n.rgb >> 8) & 0xFF) / 255.0f,
                    static_cast<float>(n.rgb & 0xFF) / 255.0f, 1};
            return true;
        }
    return false;
}

SpriteCatalog::SpriteCatalog(Engine& pEngine) {
    const std::optional<std::string> text = pEngine.resources().loadText(ASSET);
    if (!text) {
        mError = std::string(ASSET) + ": missing";
    } else if (!parse(*text, mSprites, mError)) {
        mError = std::string(ASSET) + ": " + mError;
    }
    if (!mError.empty()) logError(mError);
}

const SpriteDesc* SpriteCatalog::find(std::string_view pName) const {
    auto it = mSprites.find(pName);
    return it == mSprites.end() ? nullptr : &it->second;
}

bool SpriteCatalog::parse(std::string_view pText, std::map<std::string, SpriteDesc, std::less<>>& pOut,
                          std::string& pError) {
    // Exceptions are off, so malformed text yields a discarded value instead of throwing.
    const nlohmann::json root = nlohmann::json::parse(pText, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("sprites") ||
        !root["sprites"].is_object()) {
        pError = "\"sprites\": expected an object of sprite descriptions";
        return false;
    }
    for (const auto& [name, v] : root["sprites"].items()) {
        const std::string where = "sprites." + name;
        if (!v.is_object()) {
            pError = where + ": expected an object";
            return false;
        }
        // Built fresh for each entry, so an omitted key keeps the SpriteDesc default and nothing
        // carries over from the previous sprite.
        SpriteDesc d;
        if (auto it = v.find("shape"); it != v.end()) {
            const std::string shape = it->is_string() ? it->get<std::string>() : "";
            bool known = false;
            for (const auto& [key, value] : SHAPES)
                if (key == shape) {
                    d.shape = value;
                    known = true;
                }
            if (!known) {
                pError = where + ".shape: unknown shape";
                return false;
            }
        }
        if (auto it = v.find("size"); it != v.end()) {
            if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
                (*it)[0].get<float>() <= 0 || (*it)[1].get<float>() <= 0) {
                pError = where + ".size: expected [width, height] above 0";
                return false;
            }
            d.width = (*it)[0].get<float>();
            d.height = (*it)[1].get<float>();
        }
        // Pairs each key with the member it fills. The first pair spells out its type so that the
        // braced ones after it can convert to it.
        for (auto [key, out] : {std::pair{"fill", &d.fill}, {"shade", &d.shade}, {"outline", &d.outline}}) {
            auto it = v.find(key);
            if (it == v.end()) continue;
            if (!it->is_string() || !parseColor(it->get<std::string>(), *out)) {
                pError = where + "." + key + ": expected a colour";
                return false;
            }
        }
        // Has to follow the loop, when fill holds its final value: a sprite with only a fill gets
        // a shade of the same colour.
        if (v.find("shade") == v.end()) d.shade = d.fill;
        // Unlike the keys above, icon, label and border are ignored when they have the wrong type,
        // and the sprite is still accepted.
        if (auto it = v.find("icon"); it != v.end() && it->is_string()) d.icon = it->get<std::string>();
        if (auto it = v.find("label"); it != v.end() && it->is_string()) d.label = it->get<std::string>();
        if (auto it = v.find("border"); it != v.end() && it->is_number()) d.border = it->get<float>();
        // Reached only by an entry that passed its checks; sprites stored before a later failure
        // remain in pOut.
        pOut[name] = std::move(d);
    }
    return true;
}

} // namespace eng::ui
