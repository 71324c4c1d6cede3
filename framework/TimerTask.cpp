/*
 * Turns clock readings into countdown steps by subtracting what each clock gained since its stored
 * reading. A task enters the manager's list through start or load, and the manager's tick hands it
 * both clocks' seconds. While the service clock is valid its remainder is copied over the local
 * one; otherwise the boot clock lowers the local one alone. Whichever path reaches zero ends in
 * markFinished, which idles the task before calling the listener. The list holds raw pointers, so
 * a task takes itself out when destroyed.
 */
#include "framework/TimerTask.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/KGame.h"
#include "framework/TimeManager.h"

#include <algorithm>

TimerTask::TimerTask(int pId, KGame* pGame, bool pOnlineOnly)
    : DataGroup(pId), mGame(pGame), mOnlineOny(pOnlineOnly) {
    mRemainSeconds = addData(LongData::create(LOCAL_REMAIN_SECONDS));
    mServerRemainSeconds = addData(LongData::create(SERVER_REMAIN_SECONDS));
    mLocalSeconds = addData(LongData::create(LOCAL_LAST_RECORDED_SECONDS));
    mServerSeconds = addData(LongData::create(SERVER_LAST_RECORDED_SECONDS));
    mTaskDurationSeconds = addData(LongData::create(TASK_DURATION_SECONDS));
    mRunning = addData(BoolData::create(RUNNING));
}

TimerTask::~TimerTask() {
    // Asks mGame directly instead of game(), which could set KGame up again during teardown.
    // Either object may already be missing, hence both checks.
    if (KGame* owner = mGame.get()) {
        if (TimerTaskManager* manager = owner->getTimerTaskManager()) manager->removeTask(this);
    }
}

std::unique_ptr<TimerTask> TimerTask::createTask(int pId) {
    return std::make_unique<TimerTask>(pId, &KGame::Instance(), false);
}

// Binds to KGame::Instance() on first need and sets the game up if that has not happened, because
// callers go straight on to its clock and ticker.
KGame* TimerTask::game() {
    if (!mGame) mGame = &KGame::Instance();
    KGame* owner = mGame.get();
    if (owner && !owner->isInitialized()) owner->setUp();
    return owner;
}

TimerTask& TimerTask::setTaskFinishListener(TaskFinishListener pListener) {
    mTaskFinishListener = std::move(pListener);
    return *this;
}

bool TimerTask::start(int64_t pSeconds) {
    TimeManager& clock = *game()->getTimeManager();
    const int64_t service = clock.getCurrentServerSeconds();
    const int64_t boot = clock.getSecondsSinceBoot();
    mTaskDurationSeconds->setValue(pSeconds);
    mRemainSeconds->setValue(pSeconds);
    if (!mOnlineOny) {
        mServerRemainSeconds->setValue(pSeconds);
        // The service reading is 0 while that clock is not valid. update takes a stored 0 as no
        // reading yet and rebases on the first valid one.
        mServerSeconds->setValue(service);
        mLocalSeconds->setValue(boot);
    } else {
        mServerRemainSeconds->setValue(0);
        mServerSeconds->setValue(0);
        mLocalSeconds->setValue(0);
    }
    mRunning->setValue(true);
    save();
    startTimer();
    return true;
}

// The task stays in the ticker's list; the next tick finds nothing left and drops the entry. A
// start before that tick finds the task still listed and does not add it twice.
void TimerTask::stop() {
    mRemainSeconds->setValue(0);
    mServerRemainSeconds->setValue(0);
    mRunning->setValue(false);
    mServerSeconds->setValue(0);
    mLocalSeconds->setValue(0);
    save();
}

void TimerTask::passSeconds(int64_t pSeconds) {
    if (getRemainSeconds() <= 0) return;
    mRemainSeconds->addValue(-pSeconds);
    // Both remainders move together, because the next service count copies the server one over the
    // local one and would otherwise undo the change.
    mServerRemainSeconds->addValue(-pSeconds);
    save();
    // Passing 50 seconds with 30 left gives -20, and the listener receives that -20.
    if (getRemainSeconds() <= 0) markFinished();
}

void TimerTask::addTimeSeconds(int64_t pSeconds) {
    if (getRemainSeconds() <= 0) return;
    mRemainSeconds->addValue(pSeconds);
    mServerRemainSeconds->addValue(pSeconds);
    save();
}

void TimerTask::startTimer() {
    if (KGame* owner = game()) owner->getTimerTaskManager()->addTask(this);
}

void TimerTask::markFinished() {
    // Read before stop, which sets the remainder to 0.
    const int64_t remain = getRemainSeconds();
    stop();
    if (mTaskFinishListener) {
        // A copy: the listener may start the timer again with another listener.
        const TaskFinishListener listener = mTaskFinishListener;
        listener(*this, remain);
    }
}

void TimerTask::update(int64_t pServerSeconds, int64_t pBootSeconds, int64_t pDelta) {
    if (getRemainSeconds() <= 0) return;
    const bool givesBack =
        checkTimeScale && eng::Engine::hasCurrent() && eng::Engine::current().time().timeScale() == 0;
    if (mOnlineOny) {
        // Neither clock is used here, so only ticks count and time with the app closed does not.
        mRemainSeconds->addValue(-pDelta);
    } else {
        if (pServerSeconds > 0) {
            const int64_t lastServer = mServerSeconds->getValue();
            if (pServerSeconds <= lastServer || lastServer <= 0) {
                // First reading, or the service clock went back: rebase on what is left.
                mServerSeconds->setValue(pServerSeconds);
                mServerRemainSeconds->setValue(getRemainSeconds());
            } else {
                // With 100 left at service second 5000, a reading of 5060 leaves 40. If the
                // service clock was not valid in between, this difference still spans the whole
                // gap and replaces what the boot clock counted meanwhile.
                mServerRemainSeconds->addValue(-(pServerSeconds - lastServer));
                mServerSeconds->setValue(pServerSeconds);
                // Storing the boot reading here makes the boot difference below 0, so the same
                // time is not charged twice.
                mLocalSeconds->setValue(pBootSeconds);
                const int64_t counted = getRemainSeconds() - getServerRemainSeconds();
                mRemainSeconds->setValue(getServerRemainSeconds());
                if (givesBack) addTimeSeconds(counted);
            }
        }
        // Without a stored reading the count starts now; otherwise the device's whole uptime would
        // be charged.
        if (mLocalSeconds->getValue() <= 0) mLocalSeconds->setValue(pBootSeconds);
        // A stored 900 and a reading of 960 count 60 seconds; a stored 900 and a reading of 40
        // count 40.
        int64_t d = pBootSeconds - mLocalSeconds->getValue();
        // A boot reading below the last one: the device rebooted, so count from its boot.
        if (d < 0) d = pBootSeconds;
        if (d > 0) {
            mLocalSeconds->setValue(pBootSeconds);
            mRemainSeconds->addValue(-d);
            if (givesBack) addTimeSeconds(d);
        }
    }
    if (getRemainSeconds() <= 0) markFinished();
}

// Time that passed while the app was closed is charged by the first tick, not here, so a listener
// set between load and that tick is still called.
void TimerTask::load() {
    DataGroup::load();
    if (getRemainSeconds() > 0) startTimer();
}

void TimerTaskManager::addTask(TimerTask* pTask) {
    if (!pTask) return;
    if (std::find(mTasks.begin(), mTasks.end(), pTask) != mTasks.end()) return;
    mTasks.push_back(pTask);
}

void TimerTaskManager::removeTask(TimerTask* pTask) {
    if (!pTask) return;
    const auto it = std::find(mTasks.begin(), mTasks.end(), pTask);
    if (it == mTasks.end()) return;
    // During a tick the walk's indices must stay put: blank the entry, drop it afterwards.
    if (mTicking) {
        *it = nullptr;
    } else {
        mTasks.erase(it);
    }
}

void TimerTaskManager::update(float pDt) {
    if (mTasks.empty()) return;
    mSecondsElapsed += pDt;
    if (mSecondsElapsed < 1) return;
    // Subtracting keeps the fraction: 0.7 plus 0.6 ticks once and leaves 0.3. After a 3.5 second
    // frame the remaining 2.5 give one tick in each of the next two frames.
    mSecondsElapsed -= 1;
    TimeManager& clock = *mKGame->getTimeManager();
    const int64_t service = clock.getCurrentServerSeconds();
    const int64_t boot = clock.getSecondsSinceBoot();
    mTicking = true;
    // Last to first: a timer added by a listener counts from the next tick.
    for (size_t i = mTasks.size(); i-- > 0;) {
        if (i >= mTasks.size()) continue;
        TimerTask* task = mTasks[i];
        if (!task) continue;
        if (task->getRemainSeconds() <= 0) {
            // Blanked instead of erased, so the indices of the walk stay valid until the sweep
            // after the loop.
            mTasks[i] = nullptr;
            continue;
        }
        task->update(service, boot, 1);
    }
    mTicking = false;
    mTasks.erase(std::remove(mTasks.begin(), mTasks.end(), nullptr), mTasks.end());
}
