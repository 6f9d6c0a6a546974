#pragma once

#include <boost/serialization/export.hpp>

#include <boost/serialization/access.hpp>

#include "framework/base/PloxMatrix3.h"
#include "framework/scene/UpdateTicker.h"

#include <boost/function.hpp>

// An endless procedural motion on top of a clip's own transform: before each draw
// the clip calls Update and draws with its local matrix times GetMatrix. Time is
// the game clock's time in seconds, and damping takes one step for each update
// run since the modifier last moved, so the motion does not depend on how often
// the clip is drawn.
class TTransModifer
{
public:
    virtual ~TTransModifer() = default;
    virtual Plox::PloxMatrix3 GetMatrix() const = 0;
    virtual void Update() = 0;
    virtual void Reset() = 0;
    // A new copy owned by the caller.
    virtual TTransModifer* Clone() const = 0;
    // Moves to the game's update as Update does without counting as drawn and calling nothing
    // back (a save of the scene).
    virtual void CatchUp() = 0;
    // The modifier's clip is hidden in this update: it is not drawn, so its damping stands still
    // (a waver dies out, and calls back, only while it is shown).
    void HoldStill() { mTicker.Restart(); }

protected:
    // Damping counts the updates run after the current one.
    void StartCounting() { mTicker.Restart(); }
    // A copy of a modifier never drawn (one of a scene's library) counts from the copy's update.
    template <class Modifier> static Modifier* CopyOf(const Modifier& source)
    {
        auto* copy = new Modifier(source);
        if (!source.mTicker.WasDrawn())
            copy->StartCounting();
        return copy;
    }
    // The updates whose damping steps are owed. Not saved: a loaded modifier counts from the
    // update it is loaded in.
    Plox::UpdateTicker mTicker;

public:
    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// Spins: speed in degrees per second, damped per second towards a minimum speed
// and limited by a maximum speed.
class TRotator : public TTransModifer
{
public:
    TRotator();

    Plox::PloxMatrix3 GetMatrix() const override { return mMatrix; }
    void Update() override;
    // Angle 0, time and damping counted from now.
    void Reset() override;
    TRotator* Clone() const override { return CopyOf(*this); }
    void CatchUp() override { Move(); }

    float GetAngle() const { return mAngle; }

    float fRotationDampingFact = 0.0f;
    float fRotationSpeed = 0.0f;
    float fRotationMinSpeed = 0.0f;
    float fRotationMaxSpeed;
    bool bEnabled = true;

private:
    // The turns owed, one for each update at its own time, then the matrix.
    void Move();
    // Damps the speed and turns by the time from the last turn to `now`.
    void Turn(float now);

    float mAngle = 0.0f;
    float mLastTime = 0.0f;
    Plox::PloxMatrix3 mMatrix;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// Pulses the scale: 1 + amplitude x sin(speed x t) on each axis; damping takes a
// fraction of the amplitude per game update.
class TScaler : public TTransModifer
{
public:
    TScaler();

    Plox::PloxMatrix3 GetMatrix() const override { return mMatrix; }
    void Update() override;
    // Time and damping counted from now; both amplitudes 0, which stops the pulse.
    void Reset() override;
    TScaler* Clone() const override { return CopyOf(*this); }
    void CatchUp() override { Move(); }

    float fXDampingScaleFact = 0.0f;
    float fScaleSpeedX = 0.0f;
    float fScaleX = 0.0f;
    float fYDampingScaleFact = 0.0f;
    float fScaleSpeedY = 0.0f;
    float fScaleY = 0.0f;
    bool bEnabled = true;

private:
    // The steps of damping owed, then the matrix at the game's time.
    void Move();

    float mStartTime = 0.0f;
    Plox::PloxMatrix3 mMatrix;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// Wobbles: sideways and up and down in pixels and around in degrees, each a sine
// of its own speed and amplitude; damping takes a fraction of each amplitude per
// game update, and the on-finished callback runs once, at a draw, when all three have
// died out.
class TWaver : public TTransModifer
{
public:
    TWaver();

    Plox::PloxMatrix3 GetMatrix() const override { return mMatrix; }
    void Update() override;
    // Time and damping counted from now (owed steps dropped); the amplitudes are kept.
    void Reset() override;
    TWaver* Clone() const override { return CopyOf(*this); }
    void SetOnFinished(const boost::function<void()>& callback) { mOnFinished = callback; }
    // The damping and the matrix without the on-finished callback (it runs at the next Update).
    void CatchUp() override { Move(); }
    // True when it stands still for good: its matrix is the identity, and its next Update keeps
    // it so and calls nothing (switched off, or every amplitude died out with no callback left).
    bool IsAtRest() const;

    float fWaveScaleX = 0.0f;
    float fWaveSpeedX = 0.0f;
    float fWaveScaleY = 0.0f;
    float fWaveSpeedY = 0.0f;
    float fRotateScale = 0.0f;
    float fRotateSpeed = 0.0f;
    float fYDampingScaleFact = 0.0f;
    float fXDampingScaleFact = 0.0f;
    float fRotDampingScaleFact = 0.0f;
    bool bEnabled = true;

private:
    // The steps of damping owed, then the matrix at the game's time.
    void Move();

    float mStartTime = 0.0f;
    Plox::PloxMatrix3 mMatrix;
    boost::function<void()> mOnFinished;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// The archive keys, declared where every file that stores the classes sees them.
BOOST_CLASS_EXPORT_KEY2(TWaver, "TWaver")
BOOST_CLASS_EXPORT_KEY2(TRotator, "TRotator")
BOOST_CLASS_EXPORT_KEY2(TScaler, "TScaler")
