#pragma once

#include <boost/serialization/export.hpp>

#include <boost/serialization/access.hpp>

#include <boost/function.hpp>

#include <cstdint>
#include <list>

// A timed piece of work queued in a TCommandManager: it waits for its delay, then
// runs for its duration, calling its action and its per-tick callback on every
// update, and runs its finish callbacks in the update in which the duration ends.
class TCommand
{
public:
    using Action = boost::function<void()>;
    using TickCallback = boost::function<void(float)>;

    // Archive loading: empty callbacks, duration 0, delay 0, alive and saved.
    TCommand();
    TCommand(const Action& action, float duration, float delay, bool saved = true);
    TCommand(const TickCallback& perTick, float duration, float delay, bool saved = true);
    virtual ~TCommand() = default;

    TCommand(const TCommand&) = delete;
    TCommand& operator=(const TCommand&) = delete;

    // One tick of dt seconds: the delay first, then the run phase.
    virtual void Update(float dt);
    // True when both the delay and the duration have run out, or when not alive.
    virtual bool IsFinished() const;

    // Ends the run phase: duration 0 and both callbacks dropped. The delay, the
    // alive flag and the finish callbacks stay. Safe from inside the command's
    // own callbacks.
    void Cancel();
    void AddOnFinish(const Action& callback);

    float GetDuration() const { return mDuration; }
    float GetDelay() const { return mDelay; }
    bool IsAlive() const { return mAlive; }
    void SetAlive(bool alive) { mAlive = alive; }
    bool IsSaved() const { return mSaved; }
    bool HasAction() const { return !mAction.empty(); }
    bool HasPerTick() const { return !mPerTick.empty(); }
    size_t GetFinishCount() const { return mOnFinish.size(); }

private:
    Action mAction;
    TickCallback mPerTick;
    float mDuration = 0.0f;
    // A list, so that callbacks read from an archive never move: the binders they
    // hold are registered for the retarget passes by address.
    std::list<Action> mOnFinish;
    float mDelay = 0.0f;
    bool mAlive = true;
    bool mSaved = true;
    // Counts calls of Cancel, so a callback that cancels its own command while it
    // runs is not put back afterwards.
    uint32_t mCancelCount = 0;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// A command fed only during run phases of run-length seconds that alternate with
// stop phases of stop-length seconds; its duration counts run time only.
class TCommandWithStops : public TCommand
{
public:
    TCommandWithStops();
    TCommandWithStops(const TickCallback& perTick, float duration, float delay, float runLength,
                      float stopLength, bool saved = true);

    void Update(float dt) override;

private:
    float mRunLength = 0.0f;
    float mRunLeft = 0.0f;
    float mStopLength = 0.0f;
    float mStopLeft = 0.0f;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// A command that lets a number of updates pass before it starts; no time passes
// for it during those updates.
class TCommandUpdateCounter : public TCommand
{
public:
    TCommandUpdateCounter();
    TCommandUpdateCounter(const Action& action, int32_t updatesToSkip, float delay, bool saved = true);

    void Update(float dt) override;
    bool IsFinished() const override;

    int32_t GetCounter() const { return mCounter; }

private:
    int32_t mCounter = -1;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// The archive keys, declared where every file that stores the classes sees them.
BOOST_CLASS_EXPORT_KEY2(TCommand, "TCommand")
BOOST_CLASS_EXPORT_KEY2(TCommandUpdateCounter, "TCommandUpdateCounter")
BOOST_CLASS_EXPORT_KEY2(TCommandWithStops, "TCommandWithStops")
