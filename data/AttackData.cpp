/*
 * Builds an attack record, picking the damage for the unit's level and scaling it for the mission.
 */
#include "data/AttackData.h"

#include "data/UnitScaling.h"

#include <algorithm>
#include <cassert>

AttackData::AttackData(float pMinRange, float pMaxRange, std::span<const int> pDamage, float pSpeed,
                       int pTarget, float pDamageRange, int pLevel, int pLevelToPlay, bool pEnemy)
    : minRange(pMinRange), maxRange(pMaxRange), speed(pSpeed), target(pTarget), damageRange(pDamageRange) {
    assert(!pDamage.empty());
    if (pDamage.empty()) return;
    // With five entries, level 0 uses index 0, level 3 index 2 and level 9 index 4.
    const long index = std::clamp(static_cast<long>(pLevel) - 1, 0L, static_cast<long>(pDamage.size()) - 1);
    damage = scaleUnitValue(pDamage[static_cast<std::size_t>(index)], pLevelToPlay, pEnemy);
}
