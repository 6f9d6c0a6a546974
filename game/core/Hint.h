#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/DrawnTextLog.h"

namespace Plox
{
class DDImage;
class Font;
class Graphics;
class Image;
} // namespace Plox

// A piece of text that fades in, stays for a time and fades out: hover texts, screen messages
// and message-box texts. The text is rendered once into an image when it is set; drawing only
// blits that image with the alpha of the moment. Timing follows the game clock in milliseconds,
// so a hint needs no update call.
class Hint
{
public:
    // Background kinds.
    static constexpr int kNoBackground = 0;
    static constexpr int kFrameBackground = 1;
    static constexpr int kDarkBox = 2;

    Hint();
    virtual ~Hint();

    // Sets, measures and renders the text ("\n" escapes become line breaks). Nothing changes
    // without the hint font or the shared system font.
    void SetText(const std::wstring& text);
    void SetWrapWidth(float pixels) { mfWrapWidth = pixels; }
    void SetFadeTime(float seconds);
    // Timed showing for the seconds plus a fade-in and a fade-out.
    void Show(int seconds);
    void Restart();
    // The showing moves later by the milliseconds: a time it was held back does not count.
    void PostponeBy(int ms);
    // Ends the showing at once, without fade.
    void Expire();
    // With fade the fade-out starts now; without fade the hint ends at once.
    void Hide(bool fade);
    // Stores the elapsed time; false once a timed hint's total time has passed.
    bool IsShowing();
    // 0..255 from the elapsed time stored by the last IsShowing.
    int GetAlpha() const;
    void Draw(Plox::Graphics* g, int x, int y);

    void SetTimed(bool timed) { mbTimed = timed; }
    bool IsTimed() const { return mbTimed; }
    void SetBackground(int kind) { miBackground = kind; }
    int GetBackground() const { return miBackground; }
    int GetWidth() const { return miWidth; }
    int GetLines() const { return miLines; }
    int GetLineHeight() const { return miLineHeight; }
    int GetTotalTime() const { return miTotalTime; }
    float GetFadeTime() const { return mfFadeTime; }
    float GetWrapWidth() const { return mfWrapWidth; }
    int GetLastAlpha() const { return mbAlpha; }
    const std::wstring& GetText() const { return msText; }
    const boost::shared_ptr<Plox::DDImage>& GetImage() const { return mImage; }

private:
    void Render(float height);
    // The background and the lines, into the rendered image.
    void PaintText(Plox::Graphics& g);

    std::uint8_t mbAlpha = 255;
    bool mbTimed = false;
    int miBackground = kDarkBox;
    int miStartTime = 0;
    int miTotalTime = 0;
    boost::shared_ptr<Plox::DDImage> mImage;
    std::wstring msText;
    int miLines = 0;
    int miWidth = 0;
    int miLineHeight = 12;
    float mfWrapWidth = 0.0f;
    float mfAlphaPerMs = 0.0f;
    float mfFadeTime = 0.0f;
    int miElapsed = 0;
    // The lines as rendered into the image, with their boxes there, for a drawn-text log.
    std::vector<Plox::DrawnText> mRenderedLines;
};

// The font every hint measures and draws with (not owned); the application sets it once its
// common resources are loaded.
void SetHintFont(Plox::Font* font);
Plox::Font* GetHintFont();
// The frame stretched behind a hint of background kind 1 (not owned).
void SetHintFrameImage(Plox::Image* image);
Plox::Image* GetHintFrameImage();
// Justification of word-wrapped hint texts (-1 left, 0 centred, 1 right).
void SetHintTextJustification(int justification);
int GetHintTextJustification();
// The shared system font that SetText requires; the face falls back to an installed one, so it
// exists whenever system fonts work at all.
bool CreateHintSystemFont();
bool HasHintSystemFont();
void ReleaseHintSystemFont();
// The window size that hints and hint effects keep inside (1024 x 768 until set).
void SetHintWindowSize(int width, int height);
int GetHintWindowWidth();
int GetHintWindowHeight();
// The game clock in milliseconds, as hints and hint effects read it.
int HintClockMs();
// Back to the start state (used by ResetGameCoreState).
void ResetHintState();
