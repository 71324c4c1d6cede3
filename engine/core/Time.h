// Frame and simulation time. All clocks are integer nanosecond counts; the
// float/double accessors are views of them, so long runs do not drift.
// deltaTime is the scaled frame time (unscaled frame time capped by
// maximumDeltaTime, times timeScale); inside a fixed step it reads fixedDeltaTime.
// Fixed steps are counted in ticks of exactly 0.02 s. realtimeSinceStartup is
// the unscaled clock at the frame's start (headless: a pure function of the
// frame count), not a wall-clock reading.
#pragma once

#include <cstdint>

namespace eng {

class Time {
public:
    static constexpr int64_t NANOS_PER_SECOND = 1'000'000'000;
    static constexpr int64_t FIXED_STEP_NANOS = 20'000'000;
    static constexpr double FIXED_STEP_SECONDS = static_cast<double>(FIXED_STEP_NANOS) / NANOS_PER_SECOND;

    [[nodiscard]] float deltaTime() const { return mInFixedStep ? fixedDeltaTime() : mDeltaTime; }
    [[nodiscard]] float unscaledDeltaTime() const { return mUnscaledDeltaTime; }
    [[nodiscard]] float fixedDeltaTime() const { return 0.02f; }
    [[nodiscard]] float timeScale() const { return mTimeScale; }
    // 0 pauses scaled time (fixed steps, scaled routines and delays); negative counts as 0.
    void setTimeScale(float pScale) { mTimeScale = pScale > 0 ? pScale : 0; }

    // Scaled seconds since start, at this frame's start.
    [[nodiscard]] double time() const { return static_cast<double>(mScaledNanos) * 1e-9; }
    [[nodiscard]] double unscaledTime() const { return static_cast<double>(mUnscaledNanos) * 1e-9; }
    [[nodiscard]] double realtimeSinceStartup() const { return unscaledTime(); }
    // Seconds of simulation: fixed steps done times 0.02.
    [[nodiscard]] double fixedTime() const { return static_cast<double>(mFixedSteps) * FIXED_STEP_SECONDS; }
    // Frames begun so far; 1 during the first frame.
    [[nodiscard]] int64_t frameCount() const { return mFrameCount; }
    [[nodiscard]] int64_t fixedStepCount() const { return mFixedSteps; }
    [[nodiscard]] bool inFixedStep() const { return mInFixedStep; }

    // Fixed steps that pSeconds last, rounded up, at least one; a float's error just past a whole count
    // is taken as that count (2 s: 100 steps, where a float sum of 0.02 needs 101). Not positive or NaN:
    // 0. A countdown kept in these runs out on the exact step.
    [[nodiscard]] static int fixedStepsIn(float pSeconds);
    // Seconds of pSteps fixed steps.
    [[nodiscard]] static float secondsOfFixedSteps(int64_t pSteps) {
        return static_cast<float>(static_cast<double>(pSteps) * FIXED_STEP_SECONDS);
    }
    // A timer held in seconds but counted in whole steps: pSeconds taken as whole steps, less (more) the
    // steps of pDt. Counted down from n steps' worth it reaches 0 on the nth step of 0.02 s; a value not
    // positive counts as 0 steps.
    [[nodiscard]] static float countDown(float pSeconds, float pDt);
    [[nodiscard]] static float countUp(float pSeconds, float pDt);

    // Frames per second the windowed loop paces to; <= 0 leaves it to vsync.
    [[nodiscard]] int targetFrameRate() const { return mTargetFrameRate; }
    void setTargetFrameRate(int pFps) { mTargetFrameRate = pFps; }
    // Cap on one frame's scaled time, so a stall does not run a burst of fixed steps.
    [[nodiscard]] float maximumDeltaTime() const { return static_cast<float>(mMaxDeltaNanos) * 1e-9f; }
    void setMaximumDeltaTime(float pSeconds);

    [[nodiscard]] int64_t scaledNanos() const { return mScaledNanos; }
    [[nodiscard]] int64_t unscaledNanos() const { return mUnscaledNanos; }

private:
    friend class Engine;
    // Starts a frame of pUnscaledNanos; returns the scaled nanoseconds it adds.
    int64_t beginFrame(int64_t pUnscaledNanos);
    // Takes one fixed step off the accumulator when it holds one.
    bool takeFixedStep();

    float mDeltaTime = 0;
    float mUnscaledDeltaTime = 0;
    float mTimeScale = 1;
    int64_t mScaledNanos = 0;
    int64_t mUnscaledNanos = 0;
    int64_t mAccumulatorNanos = 0;
    int64_t mFixedSteps = 0;
    int64_t mFrameCount = 0;
    int64_t mMaxDeltaNanos = NANOS_PER_SECOND / 3;
    int mTargetFrameRate = -1;
    bool mInFixedStep = false;
};

} // namespace eng
