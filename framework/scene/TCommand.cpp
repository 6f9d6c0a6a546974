#include "framework/scene/TCommand.h"

TCommand::TCommand() = default;

TCommand::TCommand(const Action& action, float duration, float delay, bool saved)
    : mAction(action), mDuration(duration), mDelay(delay), mSaved(saved)
{
}

TCommand::TCommand(const TickCallback& perTick, float duration, float delay, bool saved)
    : mPerTick(perTick), mDuration(duration), mDelay(delay), mSaved(saved)
{
}

void TCommand::Update(float dt)
{
    if (mDelay > 0.0f)
    {
        mDelay -= dt;
        if (mDelay > 0.0f)
            return;
        // The part of the step past the end of the delay.
        dt = 0.0f - mDelay;
    }

    mDuration -= dt;
    // The tick values of one command add up to its duration.
    const float tick = mDuration >= 0.0f ? dt : dt + mDuration;

    // Each callback is moved out while it runs: it may cancel this command, which
    // drops the callbacks, and must stay alive until its call returns.
    if (!mPerTick.empty())
    {
        TickCallback running;
        running.swap(mPerTick);
        const uint32_t cancels = mCancelCount;
        running(tick);
        if (cancels == mCancelCount)
            mPerTick.swap(running);
    }
    if (!mAction.empty())
    {
        Action running;
        running.swap(mAction);
        const uint32_t cancels = mCancelCount;
        running();
        if (cancels == mCancelCount)
            mAction.swap(running);
    }

    if (mDuration <= 0.0f)
    {
        // The end is read again before each call, so a callback appended while
        // the list runs also runs. Each runs from a copy, so a callback may
        // clear its own binder.
        for (auto it = mOnFinish.begin(); it != mOnFinish.end(); ++it)
        {
            const Action callback = *it;
            if (!callback.empty())
                callback();
        }
    }
}

bool TCommand::IsFinished() const
{
    return (mDuration <= 0.0f && mDelay <= 0.0f) || !mAlive;
}

void TCommand::Cancel()
{
    mDuration = 0.0f;
    mAction.clear();
    mPerTick.clear();
    ++mCancelCount;
}

void TCommand::AddOnFinish(const Action& callback)
{
    mOnFinish.push_back(callback);
}

TCommandWithStops::TCommandWithStops() = default;

TCommandWithStops::TCommandWithStops(const TickCallback& perTick, float duration, float delay,
                                     float runLength, float stopLength, bool saved)
    : TCommand(perTick, duration, delay, saved), mRunLength(runLength), mRunLeft(runLength),
      mStopLength(stopLength), mStopLeft(stopLength)
{
}

void TCommandWithStops::Update(float dt)
{
    if (GetDelay() > 0.0f)
    {
        TCommand::Update(dt);
        // The overshoot past the delay is charged to the first run phase.
        if (GetDelay() < 0.0f)
            mRunLeft += GetDelay();
        return;
    }

    if (mRunLeft > 0.0f)
    {
        mRunLeft -= dt;
        if (mRunLeft >= 0.0f)
        {
            TCommand::Update(dt);
        }
        else
        {
            mStopLeft += mRunLeft;
            TCommand::Update(dt + mRunLeft);
        }
        return;
    }

    mStopLeft -= dt;
    if (mStopLeft > 0.0f)
        return;
    const float overshoot = 0.0f - mStopLeft;
    mRunLeft = mRunLength;
    mStopLeft = mStopLength;
    TCommand::Update(overshoot);
}

TCommandUpdateCounter::TCommandUpdateCounter() = default;

TCommandUpdateCounter::TCommandUpdateCounter(const Action& action, int32_t updatesToSkip, float delay,
                                             bool saved)
    : TCommand(action, 0.0f, delay, saved), mCounter(updatesToSkip)
{
}

void TCommandUpdateCounter::Update(float dt)
{
    if (mCounter > 0)
    {
        --mCounter;
        return;
    }
    TCommand::Update(dt);
    mCounter = -1;
}

bool TCommandUpdateCounter::IsFinished() const
{
    return TCommand::IsFinished() && mCounter < 0;
}
