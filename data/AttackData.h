// One attack of a battle unit at one unit level and mission: ranges, attack
// period, damage (already scaled for level and mission) and splash radius.
// A plain record built from a catalogue row; choosing and using it is the
// battle's work.
#pragma once

#include <span>

struct AttackData {
    float minRange = 0;    // the target must be at least this far away
    float maxRange = 0;    // nominal reach
    float speed = 0;       // attack period in seconds
    int damage = 0;        // per hit
    int target = 0;        // target kind from the catalogue; nothing reads it
    float damageRange = 0; // splash radius of area weapons

    AttackData() = default;
    // Damage is pDamage[level - 1] clamped into the list, then given the enemy
    // handicap of the mission (UnitScaling.h). pDamage must not be empty.
    AttackData(float pMinRange, float pMaxRange, std::span<const int> pDamage, float pSpeed, int pTarget,
               float pDamageRange, int pLevel, int pLevelToPlay, bool pEnemy);
};
