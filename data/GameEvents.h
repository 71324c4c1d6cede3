// The payloads of the game's events on the global bus (framework/Events.h):
// one class per happening, derived from GameEvent, its payload in public
// fields. An event object is made per raise and not kept; a raise with no
// listener reaches nobody and is not queued. The two "start" events set the
// game mode when constructed, so the mode is set before the raise.
#pragma once

#include "framework/Events.h"

#include <string>

class SlotData;

class EventGoldChange : public GameEvent {};
class EventGemChange : public GameEvent {};
class EventNewDay : public GameEvent {};
class EventShopRefresh : public GameEvent {};
class EventShopNoti : public GameEvent {};
class EventOpenShopChest : public GameEvent {};
class EventSpinNoti : public GameEvent {};
class EventHomeNotification : public GameEvent {};
class EventUpdatePromotionState : public GameEvent {};
class EventHomeAppear : public GameEvent {};

// Sets GameData's mode to NORMAL (when the player data exists).
class EventStartNormalGame : public GameEvent {
public:
    EventStartNormalGame();
};

// Sets GameData's mode to PVP (when the player data exists).
class EventStartPvpGame : public GameEvent {
public:
    EventStartPvpGame();
};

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

// The troop record to stand on its cell; borrowed from the roster, which outlives the raise.
class EventDeployUnit : public GameEvent {
public:
    explicit EventDeployUnit(SlotData* pSlotData) : slotData(pSlotData) {}
    SlotData* slotData;
};

class EventAddUnitIntoBarrack : public GameEvent {};

class EventTutComplete : public GameEvent {
public:
    explicit EventTutComplete(int pId) : tutId(pId) {}
    int tutId; // a TutGroup id
};

class EventShowArena : public GameEvent {};

class EventProcessingVisibility : public GameEvent {
public:
    EventProcessingVisibility(bool pVisible, std::string pMessage)
        : visible(pVisible), message(std::move(pMessage)) {}
    bool visible;
    std::string message;
};
