// Persistent countdown timers. A TimerTask is a saved group of the player
// tree (whole seconds), so it survives a restart and counts the time the app
// was closed. It counts on the trusted clock: the time service's seconds while
// they are valid, the boot clock otherwise, and a reboot (a boot reading
// below the last one) counts the time since the reboot. Its listener is called
// once per run when the remaining seconds reach 0 or below, with that value.
// TimerTaskManager, owned by KGame, ticks every registered timer at most once
// a frame, once per accumulated unscaled second, reading each clock once per
// tick. Ticks mark values dirty without saving; start, stop, pass and add save
// the timer at once. Main thread only.
#pragma once

#include "engine/core/Object.h"
#include "framework/DataGroup.h"

#include <cstdint>
#include <functional>
#include <vector>

class KGame;

class TimerTask : public DataGroup {
public:
    static constexpr int LOCAL_REMAIN_SECONDS = 0;
    static constexpr int SERVER_REMAIN_SECONDS = 1;
    static constexpr int LOCAL_LAST_RECORDED_SECONDS = 2;
    static constexpr int SERVER_LAST_RECORDED_SECONDS = 3;
    static constexpr int TASK_DURATION_SECONDS = 4;
    static constexpr int RUNNING = 5;

    // The timer and its remaining seconds (0 or below: by how much the end was passed).
    using TaskFinishListener = std::function<void(TimerTask&, int64_t)>;

    // pGame may be null: the clock and ticker of KGame::Instance() are then used.
    TimerTask(int pId, KGame* pGame, bool pOnlineOnly);
    // Leaves the ticker, so a group may drop a running timer.
    ~TimerTask() override;
    // Not online-only, on KGame::Instance().
    static std::unique_ptr<TimerTask> createTask(int pId);

    // Always true; a running timer starts again from the new duration.
    bool start(int64_t pSeconds);
    // To idle without calling the listener; the duration stays.
    void stop();
    void passSeconds(int64_t pSeconds);
    void addTimeSeconds(int64_t pSeconds);

    [[nodiscard]] int64_t getRemainSeconds() const { return mRemainSeconds->getValue(); }
    [[nodiscard]] int64_t getServerRemainSeconds() const { return mServerRemainSeconds->getValue(); }
    [[nodiscard]] int64_t getTaskDurationSeconds() const { return mTaskDurationSeconds->getValue(); }
    [[nodiscard]] bool isRunning() const { return getRemainSeconds() > 0; }
    [[nodiscard]] bool isOnlineOnly() const { return mOnlineOny; }

    TimerTask& setTaskFinishListener(TaskFinishListener pListener);
    [[nodiscard]] const TaskFinishListener& getTaskFinishListener() const { return mTaskFinishListener; }

    void startTimer();
    void markFinished();
    // One count: service seconds (0 when not valid), boot seconds, ticks for online-only timers.
    void update(int64_t pServerSeconds, int64_t pBootSeconds, int64_t pDelta);

    // Loads as a group, then registers the timer when it has time left.
    void load() override;

    // When set and the time scale is 0, a count is given back (nothing sets it).
    bool checkTimeScale = false;

private:
    [[nodiscard]] KGame* game();

    LongData* mRemainSeconds;
    LongData* mServerRemainSeconds;
    LongData* mServerSeconds;
    LongData* mLocalSeconds;
    LongData* mTaskDurationSeconds;
    BoolData* mRunning;
    eng::Ref<KGame> mGame;
    TaskFinishListener mTaskFinishListener;
    bool mOnlineOny;
};

class TimerTaskManager {
public:
    explicit TimerTaskManager(KGame& pGame) : mKGame(&pGame) {}
    TimerTaskManager(const TimerTaskManager&) = delete;
    TimerTaskManager& operator=(const TimerTaskManager&) = delete;

    // Null and a timer already listed are ignored. Borrowed: timers leave when destroyed.
    void addTask(TimerTask* pTask);
    void removeTask(TimerTask* pTask);
    // Registered timers; an entry removed during a tick reads null until the tick ends.
    [[nodiscard]] const std::vector<TimerTask*>& getTasks() const { return mTasks; }
    [[nodiscard]] KGame& getKGame() const { return *mKGame; }
    // From KGame each frame with the unscaled frame time.
    void update(float pDt);
    [[nodiscard]] float secondsElapsed() const { return mSecondsElapsed; }

private:
    std::vector<TimerTask*> mTasks;
    KGame* mKGame;
    float mSecondsElapsed = 0;
    bool mTicking = false;
};
