// The state of a boss mode that no step of the game creates or enters: kept
// so the type and its saved layout exist. A saved group; its cool-down is a
// persistent timer. Main thread only.
#pragma once

#include "framework/DataGroup.h"
#include "framework/SavedValues.h"

#include <cstdint>

class TimerTask;

class EliteBossGroup : public DataGroup {
public:
    static constexpr int FULL_HP = 1000000;
    static constexpr int MAX_BELL = 5;

    explicit EliteBossGroup(int pId);

    // Next boss level at full hit points; saves.
    void onWinBattle();
    // While the cool-down runs a bell is earned (at most MAX_BELL); otherwise checkOpenBattle.
    void onWinNormalBattle();
    void checkOpenBattle() {}
    void createNewEvent() {}

    [[nodiscard]] int getCurrentLevel() const { return mCurrentLevel->getValue(); }
    [[nodiscard]] int getCurrentBell() const { return mCurrentBell->getValue(); }
    [[nodiscard]] int getCurrentHp() const { return mCurrentHp->getValue(); }
    [[nodiscard]] int getMaxHp() const { return mMaxHp->getValue(); }
    [[nodiscard]] int64_t getSecondsRemain() const;
    void updateHp(int pHp) { mCurrentHp->setValue(pHp); }
    [[nodiscard]] TimerTask& battleCooldown() { return *mBattleCooldown; }

private:
    IntegerData* mCurrentHp;
    IntegerData* mCurrentLevel;
    TimerTask* mBattleCooldown;
    IntegerData* mCurrentBell;
    BoolData* mFirstEventOpened;
    IntegerData* mMaxHp;
};
