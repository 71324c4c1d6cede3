/*
 * Tosses a coin at each spawn for the attack blend.
 */
#include "battle/UnitKnifeman.h"

#include "data/VantrelGameLayer.h"
#include "engine/core/Random.h"

void UnitKnifeman::onSpawned() {
    Soldier::onSpawned();
    firstAttack = false;
    if (eng::logicRandom().range(0, 2) == 0) {
        setAnimFloat(VantrelGameLayer::animHashAttackBlend, 1);
        setIdleSecondsFirstAttack(0);
    } else {
        setAnimFloat(VantrelGameLayer::animHashAttackBlend, 0);
    }
}

void UnitKnifeman::fires() {
    // The flag is read before it is set, so the first attack keeps the blend chosen at spawn.
    if (firstAttack) setAnimFloat(VantrelGameLayer::animHashAttackBlend, 0);
    firstAttack = true;
    Soldier::fires();
}
