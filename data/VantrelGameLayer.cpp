/*
 * Fills the shared layer indexes and masks from the engine's layer table and tells which layer or
 * mask goes with an object's side. The first loadValue() reads and parses the asset, then passes
 * the table to the second, which does all the writing. The lookups compare an object's layer with
 * those static fields, so they follow the table loaded last, and objects must carry layers from
 * that same table.
 */
#include "data/VantrelGameLayer.h"

#include "data/AssetManifest.h"
#include "engine/anim/StringHash.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Layers.h"

#include <array>

namespace {

constexpr std::string_view LAYER_ASSET = "physics/layers.json";

// Callers may pass null when they only need the false result.
void fail(std::string* pError, std::string pWhy) {
    if (pError != nullptr) *pError = std::move(pWhy);
}

} // namespace

std::optional<GameColor> GameColor::parseHtml(std::string_view pText) {
    const std::optional<RgbaColor> c = parseHexColor(std::string(pText));
    if (!c) return std::nullopt;
    return GameColor{c->r, c->g, c->b, c->a};
}

bool VantrelGameLayer::loadValue(std::string* pError) {
    const auto text = eng::Engine::current().resources().loadText(LAYER_ASSET);
    if (!text) {
        fail(pError, std::string(LAYER_ASSET) + ": missing");
        return false;
    }
    const auto result = eng::physics::LayerTable::parse(*text, std::string(LAYER_ASSET));
    if (!result.table) {
        fail(pError, result.error);
        return false;
    }
    return loadValue(*result.table, pError);
}

bool VantrelGameLayer::loadValue(const eng::physics::LayerTable& pTable, std::string* pError) {
    // Check every name first, so a bad table changes nothing.
    std::array<int, std::size(LAYER_NAMES)> index{};
    for (size_t i = 0; i < index.size(); ++i) {
        index[i] = pTable.layerIndex(LAYER_NAMES[i]);
        // A negative index means that the table has no such layer.
        if (index[i] < 0) {
            fail(pError,
                 std::string(LAYER_ASSET) + ": no layer named \"" + std::string(LAYER_NAMES[i]) + "\"");
            return false;
        }
    }
    // These positions must match the order of LAYER_NAMES: index[2] is "BlueBullet". Reordering
    // the names alone would swap layers without an error.
    LAYER_BLUE_TEAM = index[0];
    LAYER_RED_TEAM = index[1];
    LAYER_BLUE_BULLET = index[2];
    LAYER_RED_BULLET = index[3];
    LAYER_BLUE_BOMB = index[4];
    LAYER_RED_BOMB = index[5];
    LAYER_BLUE_THROUGH_BULLET = index[6];
    LAYER_RED_THROUGH_BULLET = index[7];
    LAYER_BLUE_HEAL = index[8];
    LAYER_RED_HEAL = index[9];

    // Derived after the indexes are set, so both always agree; layer 3 gives 1 << 3 = 8.
    MASK_BLUE_TEAM = eng::physics::layerMask(LAYER_BLUE_TEAM);
    MASK_RED_TEAM = eng::physics::layerMask(LAYER_RED_TEAM);
    MASK_BLUE_BULLET = eng::physics::layerMask(LAYER_BLUE_BULLET);
    MASK_RED_BULLET = eng::physics::layerMask(LAYER_RED_BULLET);
    return true;
}

uint32_t VantrelGameLayer::getTargetMask(const eng::GameObject& pObject) {
    const int layer = pObject.layer();
    // With the default layers, a blue bullet on 5 gets the red team's mask, 1 << 4 = 16.
    const bool blueSide = layer == LAYER_BLUE_TEAM || layer == LAYER_BLUE_BULLET ||
                          layer == LAYER_BLUE_BOMB || layer == LAYER_BLUE_THROUGH_BULLET;
    return blueSide ? MASK_RED_TEAM : MASK_BLUE_TEAM;
}

int VantrelGameLayer::myBulletLayer(const eng::GameObject& pObject) {
    // Expects a soldier, not a projectile: only the team layer is tested, so an object on the blue
    // bullet layer would get the red one. The three functions below work alike.
    return pObject.layer() == LAYER_BLUE_TEAM ? LAYER_BLUE_BULLET : LAYER_RED_BULLET;
}

int VantrelGameLayer::myBombLayer(const eng::GameObject& pObject) {
    return pObject.layer() == LAYER_BLUE_TEAM ? LAYER_BLUE_BOMB : LAYER_RED_BOMB;
}

int VantrelGameLayer::myThroughBulletLayer(const eng::GameObject& pObject) {
    return pObject.layer() == LAYER_BLUE_TEAM ? LAYER_BLUE_THROUGH_BULLET : LAYER_RED_THROUGH_BULLET;
}

int VantrelGameLayer::myHealBulletLayer(const eng::GameObject& pObject) {
    // By default, a soldier on layer 3 gets 11 and one on layer 4 gets 12.
    return pObject.layer() == LAYER_BLUE_TEAM ? LAYER_BLUE_HEAL : LAYER_RED_HEAL;
}
