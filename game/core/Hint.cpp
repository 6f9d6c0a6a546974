/*
 * Renders a text once into an image and later blits that image with an alpha worked out from the
 * game clock. The font, frame, justification and window size are shared by all hints, while each
 * hint keeps its own times and image. Font, wrap width and background are baked in by SetText, so
 * they must be set before it. Draw calls IsShowing first because that stores the elapsed time
 * which GetAlpha reads.
 */
#include "game/core/Hint.h"

#include "framework/base/SaturatingCast.h"
#include "framework/base/StringHelpers.h"
#include "framework/graphics/ColourCodedText.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/SysFont.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/ShownTextIds.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace
{
Plox::Font* gHintFont = nullptr;
Plox::Image* gHintFrame = nullptr;
int gJustification = 0;
std::shared_ptr<Plox::SysFont> gSystemFont;
int gWindowWidth = 1024;
int gWindowHeight = 768;
} // namespace

void SetHintFont(Plox::Font* font)
{
    gHintFont = font;
}

Plox::Font* GetHintFont()
{
    return gHintFont;
}

void SetHintFrameImage(Plox::Image* image)
{
    gHintFrame = image;
}

Plox::Image* GetHintFrameImage()
{
    return gHintFrame;
}

void SetHintTextJustification(int justification)
{
    gJustification = justification;
}

int GetHintTextJustification()
{
    return gJustification;
}

// A failed creation is reported as false and leaves the pointer empty, so the next call tries
// again.
bool CreateHintSystemFont()
{
    if (!gSystemFont)
    {
        try
        {
            gSystemFont = std::make_shared<Plox::SysFont>("Arial Unicode MS", 10, false, false, false);
        }
        catch (const std::exception&)
        {
            gSystemFont.reset();
        }
    }
    return gSystemFont != nullptr;
}

bool HasHintSystemFont()
{
    return gSystemFont != nullptr;
}

void ReleaseHintSystemFont()
{
    gSystemFont.reset();
}

void SetHintWindowSize(int width, int height)
{
    gWindowWidth = width;
    gWindowHeight = height;
}

int GetHintWindowWidth()
{
    return gWindowWidth;
}

int GetHintWindowHeight()
{
    return gWindowHeight;
}

int HintClockMs()
{
    return Plox::GameClock::Instance().GetTimeMs();
}

// The system font is not touched here; ReleaseHintSystemFont drops it.
void ResetHintState()
{
    gHintFont = nullptr;
    gHintFrame = nullptr;
    gJustification = 0;
    gWindowWidth = 1024;
    gWindowHeight = 768;
}

Hint::Hint()
{
    SetFadeTime(0.8f);
}

Hint::~Hint() = default;

// Show adds the fade time into the total, so set it before Show; a later change alters the ramp
// but not the total. For 0.8 seconds the rate is 255 / 800, about 0.319 per ms.
void Hint::SetFadeTime(float seconds)
{
    mfFadeTime = seconds * 1000.0f;
    // A fade of 0 has no ramp: GetAlpha shows such a hint fully for its whole time.
    mfAlphaPerMs = mfFadeTime > 0.0f ? 255.0f / mfFadeTime : 0.0f;
}

void Hint::SetText(const std::wstring& text)
{
    if (!CreateHintSystemFont() || gHintFont == nullptr)
        return;
    msText = text;
    // The escapes must be resolved before measuring, because the loop below looks for real line
    // breaks.
    Plox::UnescapeNewlines(msText);
    CheckShownText(msText);
    miLineHeight = gHintFont->GetHeight();
    miWidth = 0;
    miLines = 1;
    float height = 0.0f;
    if (mfWrapWidth != 0.0f)
    {
        miWidth = Plox::TruncateToInt(mfWrapWidth);
        height = float(Plox::MeasureWrappedTextHeight(gHintFont, miWidth, msText, -1));
    }
    else
    {
        int line = 0;
        int widest = 0;
        // Each break is overwritten with a zero character, which PaintText later splits at, so
        // GetText returns zeros in those places. "ab\ncd" gives two lines, and with a line height
        // of 12 a height of 30. The last line has no break and is compared after the loop.
        for (wchar_t& ch : msText)
        {
            line += gHintFont->CharWidth(ch);
            if (ch == L'\n' || ch == L'\0')
            {
                ch = L'\0';
                ++miLines;
                widest = std::max(widest, line);
                line = 0;
            }
        }
        miWidth = std::max(widest, line);
        height = float(miLineHeight * miLines + 6);
    }
    Render(height);
}

void Hint::Render(float height)
{
    std::unique_ptr<Plox::DDImage> image = Plox::GetImageHost().CreateImage();
    // The lower limit of 1 keeps the image size positive even for a negative wrap width.
    image->Create(std::max(miWidth + 10, 1), std::max(Plox::TruncateToInt(height) + 10, 1));
    mImage.reset(image.release());

    Plox::Graphics g(mImage.get());
    // The lines drawn into the image are kept with their boxes: a drawn-text log of the
    // screen is told of them wherever the image is drawn.
    Plox::DrawnTextLog lines(mImage.get());
    PaintText(g);
    mRenderedLines = lines.GetTexts();
}

void Hint::PaintText(Plox::Graphics& g)
{
    g.SetFont(gHintFont);
    const int boxHeight = miLineHeight * miLines + 6;
    if (miBackground == kFrameBackground)
    {
        g.DrawImageStretched(gHintFrame, 0, 0, miWidth + 10, boxHeight);
    }
    else if (miBackground == kDarkBox)
    {
        g.SetColor(Plox::Color(0, 0, 0, 96));
        g.FillRect(0, 0, miWidth + 10, boxHeight);
    }
    g.SetColor(Plox::Color::White);
    if (mfWrapWidth != 0.0f)
    {
        Plox::PaintTextWrapped(g, msText, 4, miLineHeight, Plox::TruncateToInt(mfWrapWidth), -1,
                               gJustification);
        return;
    }
    std::size_t start = 0;
    // The test includes the end position so that an empty text or a trailing break still yields
    // its empty line. For "ab", a zero and "cd", the pieces start at 0 and 3; the next start, 6,
    // exceeds the size of 5 and ends the loop.
    for (int i = 0; start <= msText.size(); ++i)
    {
        std::size_t end = msText.find(L'\0', start);
        if (end == std::wstring::npos)
            end = msText.size();
        g.DrawString(msText.substr(start, end - start), 4, miLineHeight * (i + 1));
        start = end + 1;
    }
}

void Hint::Show(int seconds)
{
    mbTimed = true;
    // Three seconds with a fade of 800 ms make 3000 + 1600 = 4600 ms. The 64-bit sum is saturated,
    // so a very large number of seconds cannot wrap to a negative time.
    miTotalTime = Plox::SaturateToInt(std::int64_t(seconds) * 1000 + Plox::TruncateToInt(2.0f * mfFadeTime));
    Restart();
}

void Hint::Restart()
{
    miStartTime = HintClockMs();
}

// The elapsed time may become negative; GetAlpha then returns 0 while the hint still counts as
// showing.
void Hint::PostponeBy(int ms)
{
    miStartTime = Plox::SaturateToInt(std::int64_t(miStartTime) + ms);
}

void Hint::Expire()
{
    // The elapsed time becomes exactly the total, which IsShowing already treats as over for a
    // timed hint.
    miStartTime = HintClockMs() - miTotalTime;
}

void Hint::Hide(bool fade)
{
    if (fade)
        miStartTime = HintClockMs() + Plox::TruncateToInt(mfFadeTime) - miTotalTime;
    else
        // Ends the hint now, whatever its length (a fixed start far back would leave long
        // texts showing).
        Expire();
}

bool Hint::IsShowing()
{
    miElapsed = HintClockMs() - miStartTime;
    return !(mbTimed && miElapsed >= miTotalTime);
}

// The rise decides alone until it reaches 255; after that the remaining time does. With a fade of
// 800 ms and a total of 4600, 400 ms gives 127, 2000 ms gives 255 and 4200 ms gives 127 again.
int Hint::GetAlpha() const
{
    if (mfAlphaPerMs <= 0.0f)
        // No fade: full strength while the time lasts, nothing once it is over.
        return miElapsed >= 0 && miElapsed < miTotalTime ? 255 : 0;
    // Single-precision products, as the fade rates were tuned with: 800 ms x (255 / 800) is 255.
    const float rising = float(miElapsed) * mfAlphaPerMs;
    const int a = Plox::TruncateToInt(rising);
    if (a < 255)
        return std::max(a, 0);
    const float falling = float(miTotalTime - miElapsed) * mfAlphaPerMs;
    const int b = Plox::TruncateToInt(falling);
    return std::clamp(b, 0, 255);
}

void Hint::Draw(Plox::Graphics* g, int x, int y)
{
    // IsShowing is tested last but must run before GetAlpha, which would otherwise use the time of
    // an earlier frame.
    if (!mImage || g == nullptr || !IsShowing())
        return;
    const int alpha = GetAlpha();
    mbAlpha = std::uint8_t(alpha);
    const int textHeight = miLineHeight * miLines;
    if (x + miWidth + 4 > gWindowWidth)
        x = gWindowWidth - miWidth - 4;
    if (y + textHeight + 4 > gWindowHeight)
        y = gWindowHeight - textHeight - 4;
    // The image is drawn 4 pixels left of x and centred on y.
    const int left = x - 4;
    const int top = Plox::TruncateToInt(y - mImage->GetHeight() * 0.5);
    // The saved state keeps the tint and colour set here from reaching whatever the caller draws
    // next.
    g->SaveState();
    if (alpha < 255)
        g->SetTintImages(true);
    g->SetColor(Plox::Color(255, 255, 255, alpha));
    g->PaintImage(mImage.get(), left, top);
    g->RestoreState();
    // A fully transparent hint reports no text. The stored boxes are relative to the image, so
    // they are shifted by its position on the screen.
    if (alpha > 0)
        for (const Plox::DrawnText& line : mRenderedLines)
            g->NoteDrawnText(line.text, Plox::TRect<int>(line.box.mX + left, line.box.mY + top, line.box.mWidth, line.box.mHeight));
}
