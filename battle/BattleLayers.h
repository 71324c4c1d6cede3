// Physics layers and masks the battle code puts its soldiers and projectiles on. The values are those
// of assets/physics/layers.json; load() rereads them by name from a loaded table, so a renumbered file is
// followed. The game's layer constants (VantrelGameLayer, filled at start-up) carry the same values;
// battle code that runs before they exist, or in tests without start-up, reads them here.
#pragma once

#include "engine/physics/Layers.h"

#include <cstdint>

struct BattleLayers {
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

    [[nodiscard]] static uint32_t maskBlueTeam() { return eng::physics::layerMask(LAYER_BLUE_TEAM); }
    [[nodiscard]] static uint32_t maskRedTeam() { return eng::physics::layerMask(LAYER_RED_TEAM); }

    // Rereads every index by its layer name; a name the table lacks keeps its value. False when any
    // name was missing.
    static bool load(const eng::physics::LayerTable& pTable) {
        bool ok = true;
        auto read = [&](const char* pName, int& pOut) {
            const int index = pTable.layerIndex(pName);
            if (index < 0) ok = false;
            else pOut = index;
        };
        read("BlueTeam", LAYER_BLUE_TEAM);
        read("RedTeam", LAYER_RED_TEAM);
        read("BlueBullet", LAYER_BLUE_BULLET);
        read("RedBullet", LAYER_RED_BULLET);
        read("BlueBomb", LAYER_BLUE_BOMB);
        read("RedBomb", LAYER_RED_BOMB);
        read("BlueThroughBullet", LAYER_BLUE_THROUGH_BULLET);
        read("RedThroughBullet", LAYER_RED_THROUGH_BULLET);
        read("BlueHealBullet", LAYER_BLUE_HEAL);
        read("RedHealBullet", LAYER_RED_HEAL);
        return ok;
    }
};
