#pragma once

#include "framework/graphics/Color.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Plox
{
class Font;
class TFader;
class TImageExRenderable;
class TRenderableString;
class TTransform;
} // namespace Plox

// The model of a cutscene file: timed parts of frames (clip groups, texts, pictures, focus marks,
// sounds) with their motions, and the spans of time in which a click skips ahead. The reader
// builds it once with its scene nodes; the player schedules and draws it, again on every start.

// One move: speeds up from rest during the acceleration time, runs at the speed for its time,
// slows to rest during the slow-down time. Elapsed is the state of the running speed ramp.
struct CutsceneImageMove
{
    float mfSpeedX = 0.0f;
    float mfSpeedY = 0.0f;
    float mfDelay = 0.0f;
    float mfTime = 1.0f;
    float mfAccelTime = 0.0f;
    float mfSlowdownTime = 0.0f;
    float mfElapsed = 0.0f;

    // One tick of a ramp over `rampTime` seconds from `from` to `to` (speeds in pixels per
    // second): elapsed grows by dt and the transform moves by the ramp's speed x dt.
    void Update(Plox::TTransform& transform, float dt, float fromX, float fromY, float toX, float toY,
                float rampTime);
    void Reset() { mfElapsed = 0.0f; }
};

// A change of scale to an absolute target, or a relative turn, over a time after a delay.
struct CutsceneZoom
{
    float mfScale = 0.0f;
    float mfDelay = 0.0f;
    float mfTime = 1.0f;
};

struct CutsceneRotation
{
    float mfAngle = 0.0f;
    float mfDelay = 0.0f;
    float mfTime = 1.0f;
};

// What every frame has: its name, its transform, its timing and its motions.
class CutsceneFrameBase
{
public:
    virtual ~CutsceneFrameBase();

    std::wstring msName;
    boost::shared_ptr<Plox::TTransform> mTransform;
    boost::shared_ptr<Plox::TFader> mFader;
    float mfDelay = 0.0f;
    float mfFadeInTime = 0.0f;
    float mfFadeOutTime = 0.0f;
    float mfX = 0.0f;
    float mfY = 0.0f;
    float mfStartAnimTime = -1.0f;
    float mfStopAnimTime = -1.0f;
    float mfTime = 0.0f;
    std::vector<CutsceneImageMove> mMoves;
    std::vector<CutsceneZoom> mZooms;
    std::vector<CutsceneRotation> mRotations;
};

class CutsceneFrameText;

// A part of the cutscene (or a clip's contents): its duration, its top-level texts and every
// frame in file order, texts included.
class CutsceneFrame
{
public:
    virtual ~CutsceneFrame();

    float mfTime = 5.0f;
    std::vector<boost::shared_ptr<CutsceneFrameText>> mTexts;
    std::vector<boost::shared_ptr<CutsceneFrameBase>> mFrames;
};

// A group whose frames hang below its own transform.
class CutsceneClip : public CutsceneFrameBase, public CutsceneFrame
{
};

class CutsceneFrameText : public CutsceneFrameBase
{
public:
    boost::shared_ptr<Plox::TRenderableString> mText;
    float mfFadingTime = 0.0f;
    int miJustification = 0;
    int miWrapWidth = 1024;
    bool mbDarkBackground = false;
    Plox::Font* mFont = nullptr;
    Plox::Color mColor = Plox::Color::White;
};

// A picture, or a focus mark (no image node, never drawn).
class CutsceneFrameImage : public CutsceneFrameBase
{
public:
    boost::shared_ptr<Plox::TImageExRenderable> mImage;
    bool mbFocus = false;
    unsigned char mAlpha = 192;
};

class CutsceneFrameSound : public CutsceneFrameBase
{
public:
    std::string msSoundId;
    bool mbLooping = false;
    bool mbFadeOut = false;
    int miBalance = 0;
    double mdVolume = 1.0;
};

// Everything a cutscene file holds.
struct CutsceneDefinition
{
    std::wstring msTitle;
    std::vector<CutsceneFrame> mParts;
    CutsceneFrame mDefaults;
    std::vector<std::pair<float, float>> mSkipRanges;
};
