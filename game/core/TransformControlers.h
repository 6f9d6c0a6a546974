#pragma once

#include "framework/base/PloxVector.h"

#include <boost/shared_ptr.hpp>

#include <utility>

namespace Plox
{
class TFader;
class TTransform;
} // namespace Plox

// The controllers of the screen's controller commands: each is held by the bound per-tick
// callback of its command and changes its node by a speed times the elapsed seconds.
//
// A saved command writes its controller through the callback's bound object; the record of each
// controller is its speed, then the content pointer to its node (TransformControlerArchives.cpp).
// Two controllers of one node name one object in the archive, so after a load they still move
// the same node, and that node is the one the loaded scene shows.

// Adds speed x dt to the fader's alpha (the fader clamps it).
class cFaderControler
{
public:
    cFaderControler() = default;
    cFaderControler(float speed, boost::shared_ptr<Plox::TFader> fader)
        : mfSpeed(speed), mFader(std::move(fader))
    {
    }
    void mUpdate(float dt);

    float mfSpeed = 0.0f;
    boost::shared_ptr<Plox::TFader> mFader;
};

// Translates the transform by velocity x dt.
class cMoveControler
{
public:
    cMoveControler() = default;
    cMoveControler(float vx, float vy, boost::shared_ptr<Plox::TTransform> transform)
        : mVelocity(vx, vy), mTransform(std::move(transform))
    {
    }
    void mUpdate(float dt);

    Plox::PloxVector2 mVelocity;
    boost::shared_ptr<Plox::TTransform> mTransform;
};

// Rotates the transform by speed x dt degrees.
class cRotationControler
{
public:
    cRotationControler() = default;
    cRotationControler(float degreesPerSecond, boost::shared_ptr<Plox::TTransform> transform)
        : mfSpeed(degreesPerSecond), mTransform(std::move(transform))
    {
    }
    void mUpdate(float dt);

    float mfSpeed = 0.0f;
    boost::shared_ptr<Plox::TTransform> mTransform;
};

// Grows the scale of the transform: mUpdate adds scale speed x dt to the scale, mUpdate2 to the
// signed scale (mirrored nodes stay mirrored), both keeping the translation.
class cScaleControler
{
public:
    cScaleControler() = default;
    cScaleControler(float sx, float sy, boost::shared_ptr<Plox::TTransform> transform)
        : mScaleSpeed(sx, sy), mTransform(std::move(transform))
    {
    }
    void mUpdate(float dt);
    void mUpdate2(float dt);

    Plox::PloxVector2 mScaleSpeed;
    boost::shared_ptr<Plox::TTransform> mTransform;
};
