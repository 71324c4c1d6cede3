#include "data/VantrelGameLayer.h"

#include "engine/anim/StringHash.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Layers.h"

#include <array>

namespace {

constexpr std::string_view LAYER_ASSET = "physics/layers.json";

std::optional<int> hexDigit(char pC) {
    if (pC >= '0' && pC <= '9') return pC - '0';
    if (pC >= 'a' && pC <= 'f') return pC - 'a' + 10;
    if (pC >= 'A' && pC <= 'F') return pC - 'A' + 10;
    return std::nullopt;
}

void fail(std::string* pError, std::string pWhy) {
    if (pError != nullptr) *pError = std::move(pWhy);
}

} // namespace

std::optional<GameColor> GameColor::parseHtml(std::string_view pText) {
    if ((pText.size() != 7 && pText.size() != 9) || pText.front() != '#') return std::nullopt;
    std::array<float, 4> channels{0, 0, 0, 1};
    for (size_t i = 0; i + 1 < pText.size(); i += 2) {
        const auto high = hexDigit(pText[i + 1]);
        const auto low = i + 2 < pText.size() ? hexDigit(pText[i + 2]) : std::nullopt;
        if (!high || !low) return std::nullopt;
        channels[i / 2] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return GameColor{channels[0], channels[1], channels[2], channels[3]};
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
        if (index[i] < 0) {
            fail(pError,
                 std::string(LAYER_ASSET) + ": no layer named \"" + std::string(LAYER_NAMES[i]) + "\"");
            return false;
        }
    }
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

    MASK_BLUE_TEAM = eng::physics::layerMask(LAYER_BLUE_TEAM);
    MASK_RED_TEAM = eng::physics::layerMask(LAYER_RED_TEAM);
    MASK_BLUE_BULLET = eng::physics::layerMask(LAYER_BLUE_BULLET);
    MASK_RED_BULLET = eng::physics::layerMask(LAYER_RED_BULLET);
    return true;
}

uint32_t VantrelGameLayer::getTargetMask(const eng::GameObject& pObject) {
    const int layer = pObject.layer();
    const bool blueSide = layer == LAYER_BLUE_TEAM || layer == LAYER_BLUE_BULLET ||
                          layer == LAYER_BLUE_BOMB || layer == LAYER_BLUE_THROUGH_BULLET;
    return blueSide ? MASK_RED_TEAM : MASK_BLUE_TEAM;
}

int VantrelGameLayer::myBulletLayer(const eng::GameObject& pObject) {
    return pObject.layer() == LAYER_BLUE_TEAM ? LAYER_BLUE_BULLET : LAYER_RED_BULLET;
}

int VantrelGameLayer::myBombLayer(const eng::GameObject& pObject) {
    return pObject.layer() == LAYER_BLUE_TEAM ? LAYER_BLUE_BOMB : LAYER_RED_BOMB;
}

int VantrelGameLayer::myThroughBulletLayer(const eng::GameObject& pObject) {
    return pObject.layer() == LAYER_BLUE_TEAM ? LAYER_BLUE_THROUGH_BULLET : LAYER_RED_THROUGH_BULLET;
}

int VantrelGameLayer::myHealBulletLayer(const eng::GameObject& pObject) {
    return pObject.layer() == LAYER_BLUE_TEAM ? LAYER_BLUE_HEAL : LAYER_RED_HEAL;
}
