#pragma once

#include <string>

namespace Plox
{
class Image;
}

// Where every screen draws its messages, shared by all screens: the offsets of the message and
// its frame, a one-shot override that moves exactly one message, the wrap width, the images of
// the message background, the message-box frame and the portrait, and the clock of the last
// closing of a message box. The application fills it once its common resources are loaded.
struct sMessageLayout
{
    float mfOffsetX = 0.0f;
    float mfOffsetY = 0.0f;
    float mfFrameOffsetX = 0.0f;
    bool mbRequested = false;
    float mfRequestedX = 0.0f;
    float mfRequestedY = 0.0f;
    bool mbRestorePending = false;
    float mfRestoreX = 0.0f;
    float mfRestoreY = 0.0f;
    float mfWrapWidth = 0.0f;
    Plox::Image* mBackground = nullptr;
    Plox::Image* mBoxFrame = nullptr;
    Plox::Image* mPortrait = nullptr;
    int miLastClosedClock = 0;

    void Set(float x, float y, float frameX);
    // Moves the next message: at once when an override is in force, else at the next message.
    void SetOnce(float x, float y);
    // Called by each message before it shows: puts back what an override changed.
    void RestoreAfterOverride();
    // Called by a message that shows: applies a requested override.
    void ApplyRequestedOverride();
};

sMessageLayout& MessageLayout();

// The sounds and the particle of found traces and observables; the application sets the second
// observable sound once its common resources are loaded.
struct sRevealNames
{
    std::string msTraceSound = "SND_COMMON_HMMM_01";
    std::string msObservableSound1 = "SND_COMMON_HMMM_02";
    std::string msObservableSound2;
    std::string msObservableParticle = "PARTICLE_COMMON_OBSERVABLE";
};

sRevealNames& RevealNames();

// Both back to the start state (used by ResetGameCoreState).
void ResetMessageLayout();
