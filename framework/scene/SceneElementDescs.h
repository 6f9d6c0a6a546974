/*
 * Holds one element's settings as plain data on the way from attribute parsing to clip building.
 * Placement, name, colour and visibility sit in the base record; the picture kinds add alignment
 * and an image path through ImageDesc, while modifiers and scene items extend TransformDesc
 * directly.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The records the scene reader fills from an element's attributes before it
// builds the element's node. Each extends the one before it; the defaults are
// those of a missing attribute.

struct TransformDesc
{
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotate = 0.0f;
    float transX = 0.0f;
    float transY = 0.0f;
    // 0 centre, 1 left/top (none), 2 right/bottom.
    int screenAlign = 1;
    // Same codes as screenAlign, measured against the screen's height.
    int screenVAlign = 1;
    std::string id;
    std::string name;
    // Packed colours keep alpha in the top byte, then red, green and blue, so this default is
    // opaque black and the next one opaque white.
    uint32_t centerColor = 0xFF000000u;
    uint32_t color = 0xFFFFFFFFu;
    bool flipV = false;
    bool flipH = false;
    bool drawCenter = false;
    bool visible = true;
};

struct ImageDesc : TransformDesc
{
    // 0 none, 1 left/top, 2 right/bottom.
    int align = 0;
    // Same codes as align. Zero means no shift here, whereas zero in screenAlign means centre.
    int valign = 0;
    bool cell = false;
    bool row = false;
    // Tells a colour written in the file from the default white, which have the same value in
    // color.
    bool colorGiven = false;
    bool reversedAnim = false;
    bool paused = false;
    bool filtering = true;
    std::string path;
    // Narrowed to 16 bits when an ImageEx is built, with values outside that range clamped.
    int startFrame = 0;
    float uPan = 0.0f;
    float vPan = 0.0f;
    bool additive = false;
};

struct TextDesc : ImageDesc
{
    std::wstring text;
    std::string font = "FONT_DEFAULT";
    // Width to wrap at; zero or less leaves the text without a set width.
    int wordWrap = 0;
};

struct FaderDesc : ImageDesc
{
    float fadeInTime = 1.0f;
    float fadeOutTime = 1.0f;
    float waitTimeLow = 0.0f;
    float waitTimeHigh = 0.0f;
    float minFade = 0.0f;
    float maxFade = 1.0f;
    float beginTime = 0.0f;
    // Separate from the inherited color; the fader's picture is coloured with this one.
    uint32_t faderColor = 0xFFFFFFFFu;
    int cycles = 0;
    bool fadeInFirst = true;
    bool looping = true;
    bool faderAdditive = false;
};

struct ParticleDesc : ImageDesc
{
    bool infinite = false;
    bool moveParticles = true;
    bool optional = false;
};

struct BezierDesc : ImageDesc
{
    std::vector<std::pair<float, float>> points;
    float time = 1.0f;
};

struct HoItemElementDesc : ImageDesc
{
    std::string pickUpSound;
    std::string listName;
    std::string unhiddenImage;
    std::string inventoryNameId;
    std::string hintId;
    bool enabled = false;
};

struct WaverDesc : TransformDesc
{
    float fWaveSpeedX = 0.0f;
    float fWaveSpeedY = 0.0f;
    float fWaveScaleX = 0.0f;
    float fWaveScaleY = 0.0f;
    float fXDampingScaleFact = 0.0f;
    float fYDampingScaleFact = 0.0f;
    float fRotDampingScaleFact = 0.0f;
    float fRotateSpeed = 0.0f;
    float fRotateScale = 0.0f;
    bool bEnabled = true;
};

struct ScalerDesc : TransformDesc
{
    float fScaleSpeedX = 0.0f;
    float fScaleSpeedY = 0.0f;
    float fScaleX = 1.0f;
    float fScaleY = 1.0f;
    float fXDampingScaleFact = 0.0f;
    float fYDampingScaleFact = 0.0f;
    bool bEnabled = true;
};

struct RotatorDesc : TransformDesc
{
    float fRotationDampingFact = 0.0f;
    float fRotationSpeed = 0.0f;
    float fRotationMinSpeed = 0.0f;
    bool bEnabled = true;
};

struct ItemElementDesc : TransformDesc
{
    std::string type;
    std::string def;
    bool enabled = true;
    bool noMaskCollision = false;
};
