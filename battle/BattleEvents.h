// The bus events the battle raises and hears. The player-data layer owns the payload classes
// (data/GameEvents.h); until it is part of this build they are declared here with the same names and
// fields, and this header becomes a plain include of that one when it lands.
#pragma once

#include "framework/Events.h"

class EventRestartNormalGame : public GameEvent {};
class EventPrepareForBattle : public GameEvent {};
class EventStartBattle : public GameEvent {};

class EventUseBooster : public GameEvent {
public:
    explicit EventUseBooster(int pBooster) : booster(pBooster) {}
    int booster; // 0 reinforcements, 1 medkit, 2 bomb
};

class EventPauseGame : public GameEvent {};
class EventResumeGame : public GameEvent {};
class EventUnitDie : public GameEvent {};

// Left is the player's army, right the enemy's.
class EventUpdateLevelHp : public GameEvent {
public:
    int leftHpCurrent = 0;
    int leftHpMax = 0;
    int rightHpCurrent = 0;
    int rightHpMax = 0;
    int leftStrength = 0;
    int rightStrength = 0;
};

class EventGameOver : public GameEvent {};
