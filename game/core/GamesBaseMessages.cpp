// The messages and message boxes of a game screen, the message layout shared by all screens and
// the hint layer drawn above the scene.
#include "game/core/GamesBase.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"
#include "game/core/HoleHint.h"
#include "game/core/MessageLayout.h"
#include "game/core/OverlayScreens.h"
#include "game/core/PointingHint.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"

#include <algorithm>
#include <utility>

namespace
{
// The seconds a text of n characters shows: 0.12 s per character in single precision (so 100
// characters give 11 s, not 12), truncated, held to the range.
int SecondsForLength(std::size_t characters, int lowest, int highest)
{
    const int seconds = Plox::TruncateToInt(double(0.12f) * double(characters));
    // The bounds win over the length: 10 characters give 1.19, truncated to 1, which a lowest of 3
    // raises to 3.
    return std::clamp(seconds, lowest, highest);
}

// A day in seconds, used for messages that should stay until something closes them. It is still a
// finite delay, so the closing command is made the same way as for a short message.
constexpr int kForever = 86400;

// Moves the callback out of its field before running it, so it may set a new one.
void RunOnce(GamesBase::Callback& field)
{
    if (!field)
        return;
    GamesBase::Callback callback;
    // The swap leaves the field empty, so a callback that comes back here through another close
    // does not run a second time.
    callback.swap(field);
    callback();
}
} // namespace

// Must run before a message or box is shown: ShowMessage, HideHints and ShowMessageBox use their
// hints without a null check.
void GamesBase::CreateHintObjects()
{
    if (mHost != nullptr)
        SetHintWindowSize(mHost->GetWidth(), mHost->GetHeight());
    mHighlighting.reset(new Highlighting);
    mHoleHint.reset(new HoleHint);
    mMessageHint.reset(new Hint);
    mMessageBoxHint.reset(new Hint);
    mCursorText.reset(new Hint);
    // In developer mode neither arrow exists, which is why each use of them elsewhere tests the
    // pointer first.
    if (mHost == nullptr || !mHost->IsDeveloperMode())
    {
        // The lookup captures the host pointer as it is now, not this object, so a later change of
        // mHost does not reach the arrows.
        ScreenHost* host = mHost;
        const PointingHint::ImageLookup lookup = [host](const std::string& name) -> Plox::Image*
        { return host != nullptr ? host->FindImage(name) : nullptr; };
        mPointerArrow.reset(new PointingHint(lookup));
        mHintArrow.reset(new PointingHint(lookup));
    }
    mMessageHint->SetBackground(Hint::kNoBackground);
    mMessageHint->SetTimed(true);
    mMessageBoxHint->SetBackground(Hint::kNoBackground);
    mMessageBoxHint->SetTimed(true);
    mMessageBoxHint->SetWrapWidth(300.0f);
}

int GamesBase::WindowWidth() const
{
    return mHost != nullptr ? mHost->GetWidth() : GetHintWindowWidth();
}

int GamesBase::WindowHeight() const
{
    return mHost != nullptr ? mHost->GetHeight() : GetHintWindowHeight();
}

// The screen's own manager comes first and the host's is the fallback. The result is null when
// neither has one.
Plox::WidgetManager* GamesBase::FindManager() const
{
    Plox::WidgetManager* manager = GetManager();
    if (manager == nullptr && mHost != nullptr)
        manager = mHost->GetWidgetManager();
    return manager;
}

void GamesBase::SetHudButtonsHidden(bool hidden)
{
    if (mHud)
        mHud->SetButtonsHidden(hidden);
}

// A catcher is a button that takes clicks while hidden. With clearCallback false its old action
// stays stored but hidden clicks are off; CatcherOn replaces the action anyway.
void GamesBase::CatcherOff(const ButtonPtr& catcher, bool clearCallback)
{
    if (!catcher)
        return;
    catcher->SetHitWhenHidden(false);
    if (clearCallback)
        catcher->mClickCallback.clear();
}

void GamesBase::CatcherOn(const ButtonPtr& catcher, const Callback& onClick)
{
    if (!catcher)
        return;
    catcher->SetHitWhenHidden(true);
    // The callback is copied into the lambda, so the caller's object need not outlive the call.
    // The clicked widget is dropped because the actions take no argument.
    catcher->mClickCallback = [onClick](Plox::Widget&) { onClick(); };
}

bool GamesBase::IsMessageShowing() const
{
    return mMessageHint && mMessageHint->IsShowing();
}

bool GamesBase::IsMessageBoxShowing() const
{
    return mMessageBoxHint && mMessageBoxHint->IsShowing();
}

void GamesBase::SetMessageLayout(float x, float y, float frameX)
{
    MessageLayout().Set(x, y, frameX);
}

// The request is taken up by ShowMessage, which restores the earlier layout on entry and applies a
// requested one only after its empty-text check.
void GamesBase::SetMessageLayoutOnce(float x, float y)
{
    MessageLayout().SetOnce(x, y);
}

// Computes mHintRect, used both for painting and for the click area of the message, from the
// hint's present text and the shared layout. It has to be called again whenever the text changes.
void GamesBase::LayoutHintRect()
{
    const sMessageLayout& layout = MessageLayout();
    const int width = WindowWidth();
    const int height = WindowHeight();
    if (!mMessageHint)
    {
        mHintRect = Plox::TRect<float>(float(width / 2 - 100),
                                       float(height - miMessageBottom) + layout.mfOffsetY, 200.0f, 60.0f);
        return;
    }
    const int lineHeight = mMessageHint->GetLineHeight();
    const int lines = mMessageHint->GetLines();
    // Without a background image the band is at least 800 pixels wide: a 400-pixel text gives
    // max(420, 800) = 800, so in a 1024-pixel window it starts at 512 - 400 = 112.
    const int textWidth = std::max(mMessageHint->GetWidth() + 20, 800);
    // PaintMessages computes the same value for the text's y; the two must stay in step or the
    // band and the text drift apart. With height 768, two lines of 20 and a bottom margin of 50 it
    // is 678.
    const int top = height - lineHeight * lines - miMessageBottom;
    if (Plox::Image* background = layout.mBackground)
    {
        const float iw = float(background->GetWidth());
        const float ih = float(background->GetHeight());
        // The image is centred on the computed top, not placed below it: a 100-pixel-high image
        // with top 678 and no offset starts at 628.
        mHintRect = Plox::TRect<float>(float(width / 2) - iw * 0.5f + layout.mfFrameOffsetX,
                                       float(top) - ih * 0.5f + layout.mfOffsetY, iw, ih);
        return;
    }
    // The band begins one line height less 2 pixels above the y given to the text: top 678 with
    // 20-pixel lines and no offset gives 660.
    mHintRect = Plox::TRect<float>(float(width / 2 - textWidth / 2),
                                   float(top) + layout.mfOffsetY + 2.0f - float(lineHeight), float(textWidth),
                                   float(lineHeight * lines));
}

// Closes the message before it, shows the new one and queues the command that closes it. Returns
// the seconds until that close: 0 for an empty text, 1 while the HUD is temporarily shown, 86400
// when seconds is -1.
float GamesBase::ShowMessage(const std::wstring& text, int seconds, float fade)
{
    sMessageLayout& layout = MessageLayout();
    layout.RestoreAfterOverride();
    if (seconds == -1)
        seconds = kForever;
    // Ends the previous message completely, including its timer and its closed callback. Without
    // this the old timer would close the new message early.
    HideHintBlockers();
    if (text.empty())
    {
        mMessageHint->Expire();
        return 0.0f;
    }
    layout.ApplyRequestedOverride();
    const bool busy = mHud && mHud->IsTemporarilyShown();
    LayoutHintRect();
    if (busy)
    {
        // The HUD covers the message place: nothing shows, the close still comes after 1 s.
        seconds = 1;
    }
    else
    {
        mbMessageClickCloses = true;
        mMessageHint->SetWrapWidth(layout.mfWrapWidth);
        mMessageHint->SetText(text);
        mMessageHint->Show(seconds);
        mMessageHint->SetFadeTime(fade);
        // Laid out again for this text: the rectangle from before the text was set belongs to
        // the previous message (the first one's is 0 pixels high), so clicks on the text missed.
        LayoutHintRect();
        if (mMessageCatcher)
        {
            mMessageCatcher->Resize(Plox::TruncateToInt(mHintRect.mX), Plox::TruncateToInt(mHintRect.mY),
                                    Plox::TruncateToInt(mHintRect.mWidth),
                                    Plox::TruncateToInt(mHintRect.mHeight));
            CatcherOn(mMessageCatcher, [this] { HideHintBlockers(); });
        }
    }
    // Not saved: the message and its catchers are not part of a saved state, so a loaded one has
    // none to hide.
    mMessageCommand = AddScreenCommand([this] { HideHintBlockers(); }, 0.0f, float(seconds), false);
    RefreshOverlays();
    return float(seconds);
}

float GamesBase::ShowTimedMessage(const std::wstring& text, float fade)
{
    return ShowMessage(text, SecondsForLength(text.size(), 3, 600), fade);
}

float GamesBase::ShowMessageWithCallback(const std::wstring& text, int seconds, float fade,
                                         const Callback& onClosed)
{
    const float shown = ShowMessage(text, seconds, fade);
    // Stored only after ShowMessage, which runs and empties this field for the previous message;
    // set earlier, the new callback would fire at once. For an empty text no closing command
    // exists, so the callback waits for the next HideHintBlockers.
    mOnMessageClosed = onClosed;
    return shown;
}

float GamesBase::ShowTimedMessageWithCallback(const std::wstring& text, float fade, const Callback& onClosed)
{
    const float shown = ShowTimedMessage(text, fade);
    // Set after the call for the same reason as in ShowMessageWithCallback.
    mOnMessageClosed = onClosed;
    return shown;
}

void GamesBase::ShowTutorialMessage(const std::wstring& text, const Callback& onClosed, bool clickToClose)
{
    ShowMessageWithCallback(text, kForever, 0.2f, onClosed);
    // ShowMessage turns this on, so it is switched off only afterwards.
    mbMessageClickCloses = false;
    SetHudButtonsHidden(true);
    if (clickToClose && mTutorialCatcher)
    {
        // Has to follow the show, because ShowMessage goes through HideHintBlockers, which
        // switches this catcher off. The click runs HideHints, which also brings back the HUD
        // buttons and ends the pointer arrow.
        CatcherOn(mTutorialCatcher, [this] { HideHints(); });
        RefreshOverlays();
    }
    else
    {
        // ShowMessage has just armed this catcher. Switched off, it no longer closes the message
        // on a click, and the scene code has to close it.
        CatcherOff(mMessageCatcher, false);
    }
}

void GamesBase::ShowTutorialMessageAt(const std::wstring& text, float x, float y, const Callback& onClosed,
                                      bool clickToClose, bool showFrame)
{
    if (y < 100.0f && x > 300.0f && x < 700.0f)
    {
        // The point lies where the message is drawn: this message goes 100 pixels down.
        const sMessageLayout& layout = MessageLayout();
        SetMessageLayoutOnce(layout.mfOffsetX, layout.mfOffsetY + 100.0f);
    }
    // With an empty text only the arrow and the catcher are set up: the current message is left
    // alone and onClosed is not stored.
    if (!text.empty())
        ShowMessageWithCallback(text, kForever, 0.2f, onClosed);
    SetHudButtonsHidden(true);
    mbMessageClickCloses = false;
    if (clickToClose && mTutorialCatcher)
    {
        CatcherOn(mTutorialCatcher, [this] { HideHints(); });
        RefreshOverlays();
    }
    else
    {
        CatcherOff(mMessageCatcher, false);
    }
    if (mPointerArrow)
    {
        // The anchor lies 120 pixels from the target on each axis, toward x 512 and y 384: a
        // target at (200, 600) gets the anchor (320, 480).
        const float anchorX = x < 512.0f ? x + 120.0f : x - 120.0f;
        const float anchorY = y < 384.0f ? y + 120.0f : y - 120.0f;
        mPointerArrow->Show(anchorX, anchorY, x, y, float(kForever), showFrame);
    }
}

// The common end of a message, reached from its timer, from a click and from the next ShowMessage.
// It may be called with nothing showing; a waiting closed callback still runs then.
void GamesBase::HideHintBlockers()
{
    CatcherOff(mRevealBlocker, false);
    CatcherOff(mTutorialCatcher, true);
    if (IsMessageShowing())
        mMessageHint->Hide(true);
    CatcherOff(mMessageCatcher, true);
    // Cancelled before the callback runs: that callback may show another message, whose new
    // command would otherwise be the one cancelled here.
    if (mMessageCommand)
    {
        CancelScreenCommand(mMessageCommand);
        mMessageCommand.reset();
    }
    RunOnce(mOnMessageClosed);
    CancelPointing();
}

void GamesBase::HideCursorText()
{
    if (mCursorText)
        mCursorText->Hide(false);
}

void GamesBase::HideHints()
{
    // The fade time is set before HideHintBlockers hides the message, so that the fade-out uses
    // it.
    mMessageHint->SetFadeTime(0.2f);
    if (mPointerArrow)
    {
        mPointerArrow->SetFadeTime(0.2f);
        mPointerArrow->Hide();
    }
    // The buttons come back before the closed callback runs, so a callback that shows the next
    // tutorial message can hide them again and they stay hidden.
    SetHudButtonsHidden(false);
    HideHintBlockers();
}

float GamesBase::ShowMessageBox(const std::wstring& text, int seconds, float fade, const Callback& onClosed)
{
    // Each box starts from the full look and the home position. Callers wanting something else,
    // such as ShowPromptMessage, change the flags after this call.
    mbShowPortrait = true;
    mbShowBoxFrame = true;
    mbDimScreen = true;
    miMessageBoxX = miMessageBoxHomeX;
    miMessageBoxY = miMessageBoxHomeY;
    if (text.empty())
    {
        // An empty text expires the present box through a command rather than at once, and
        // onClosed is not stored.
        AddCommand([this] { ShowMessageBoxFor(false, 0); }, 0.0f, false);
        return 0.0f;
    }
    CatcherOn(mMessageBoxCatcher, [this] { DismissMessage(); });
    mMessageBoxHint->SetWrapWidth(400.0f);
    mMessageBoxHint->SetText(text);
    if (mbPaused)
        // Shown when the screen's commands run again (not saved: loading a state dismisses it).
        AddCommand([this, seconds] { ShowMessageBoxFor(true, seconds); }, 0.0f, false);
    else
        ShowMessageBoxFor(true, seconds);
    mMessageBoxHint->SetFadeTime(fade);
    // Replaces the callback of an earlier box without running it; a caller that needs the earlier
    // one run calls DismissMessage first, as ShowPromptMessage does.
    mOnMessageBoxClosed = onClosed;
    mbHighlightAfterBox = false;
    RefreshOverlays();
    SetHudButtonsHidden(true);
    return float(seconds);
}

void GamesBase::ShowMessageBoxFor(bool show, int seconds)
{
    if (!show)
    {
        mMessageBoxHint->Expire();
        return;
    }
    // The hint is given 15 seconds more than the timer, so the box is still showing when
    // DismissMessage comes to hide and report it. The sum is made in 64 bits because seconds near
    // the int limit would overflow.
    mMessageBoxHint->Show(Plox::SaturateToInt(std::int64_t(seconds) + 15));
    // The earlier box's timer goes: left running it would close this newer box early.
    if (mMessageBoxCommand)
        CancelScreenCommand(mMessageBoxCommand);
    // Not saved: the timer's action has no registered name (a resumed box has no timer).
    mMessageBoxCommand = AddScreenCommand([this] { DismissMessage(); }, 0.0f, float(seconds), false);
}

void GamesBase::ShowPromptMessage(const std::wstring& text, const Callback& onClosed, bool closeOnClick,
                                  bool clickable)
{
    DismissMessage();
    ShowMessageBox(text, kForever, 0.2f, onClosed);
    SetHudButtonsHidden(true);
    mbShowPortrait = false;
    mbDimScreen = false;
    mbPrompt = false;
    // While mbPrompt is set, DismissMessage runs the callback and drops the timer but leaves the
    // box on screen. So a click with closeOnClick false reports once, and the box stays until
    // CloseMessage.
    if (clickable)
        mbPrompt = !closeOnClick;
    else
        CatcherOff(mMessageBoxCatcher, false);
}

float GamesBase::HighlightPosition(const std::wstring& text, float fade)
{
    // The lowest value is 1 because short texts truncate to nothing: 5 characters give 0.6, cut to
    // 0 and raised to 1. An empty text still returns 0.
    return ShowMessageBox(text, SecondsForLength(text.size(), 1, kForever), fade, Callback());
}

float GamesBase::HighlightWithFader(float x, float y, const std::wstring& text, float fade)
{
    const float seconds = HighlightPosition(text, fade);
    // Set after the box is shown, since ShowMessageBox clears this flag. DismissMessage reads it,
    // with the position, to point at the place once the box closes.
    mbHighlightAfterBox = true;
    mfHighlightX = x;
    mfHighlightY = y;
    return seconds;
}

void GamesBase::DismissMessage()
{
    CatcherOff(mMessageBoxCatcher, false);
    if (IsMessageBoxShowing() && !mbPrompt)
    {
        mMessageBoxHint->Hide(true);
        sMessageLayout& layout = MessageLayout();
        const int now = HintClockMs();
        // The clock value is kept in the layout shared by all screens, so closes falling on the
        // same clock reading call OnMessageClosed only once.
        if (now != layout.miLastClosedClock)
        {
            layout.miLastClosedClock = now;
            OnMessageClosed();
        }
    }
    if (mMessageBoxCommand)
    {
        CancelScreenCommand(mMessageBoxCommand);
        mMessageBoxCommand.reset();
    }
    RunOnce(mOnMessageBoxClosed);
    SetHudButtonsHidden(false);
    // Tested after the callback on purpose of order: a callback that opened a new box with text
    // has already cleared the flag, and no highlight is drawn over that box.
    if (mbHighlightAfterBox)
    {
        ShowMessageAtPosition(mfHighlightX, mfHighlightY, 2.0f, 170, 250, 0.2f);
        CatcherOn(mPointingBlocker, [this] { CancelPointing(); });
        if (mHud)
            mHud->ShowHoleParticles(mfHighlightX, mfHighlightY, true);
        mbHighlightAfterBox = false;
    }
}

void GamesBase::CloseMessage()
{
    // Has to come first: with the flag still set, DismissMessage would leave the box showing.
    mbPrompt = false;
    DismissMessage();
    SetHudButtonsHidden(false);
}

void GamesBase::ClearMessageState()
{
    // The callbacks are emptied before anything is closed, because HideHints and CloseMessage run
    // whatever is still stored, and this reset must not start scene actions.
    mOnPointingDone.clear();
    mOnMessageBoxClosed.clear();
    mOnMessageClosed.clear();
    if (mHintArrow)
        mHintArrow->Hide();
    SwitchOffExclusiveMouse();
    HideHints();
    CloseMessage();
}

void GamesBase::PaintHintLayer(Plox::Graphics* g)
{
    if (g == nullptr)
        return;
    // The in-game menu covers the game beneath it: while it is open, none of the game's texts,
    // arrows or message boxes is drawn (they come back as they were when it closes). The
    // screen's overlays and the HUD itself still are.
    if (!(mHud && mHud->IsVisible()))
        PaintMessages(g);
    // Drawn in this order, the overlay screens cover the messages and the HUD covers both.
    if (mScreensManager)
        mScreensManager->Draw(g);
    if (mHud)
        mHud->PaintHud(g);
}

void GamesBase::PaintMessages(Plox::Graphics* g)
{
    const sMessageLayout& layout = MessageLayout();
    const int width = WindowWidth();
    const int height = WindowHeight();
    Plox::Font* font = GetHintFont();
    // The font is tested because its height lifts the text above the mouse; the text's own height
    // is halved to centre it on that raised point.
    if (mCursorText && mCursorText->IsShowing() && font != nullptr)
    {
        const int textHeight = mCursorText->GetLineHeight() * mCursorText->GetLines();
        mCursorText->Draw(g, Plox::TruncateToInt(mfMouseX),
                          Plox::TruncateToInt(mfMouseY) - textHeight / 2 - font->GetHeight());
    }
    if (mHighlighting)
        mHighlighting->Draw(g, Plox::PloxMatrix3());
    // Colour and tinting are changed below and put back at the end, so later drawing with the same
    // graphics object is unaffected.
    const Plox::Color oldColor = g->GetColor();
    const bool oldTint = g->GetTintImages();
    if (IsMessageShowing())
    {
        const int bottom =
            height - mMessageHint->GetLineHeight() * mMessageHint->GetLines() - miMessageBottom;
        // Laid out on each paint, so the rectangle follows changes of the window, the layout or
        // the background image.
        LayoutHintRect();
        if (layout.mBackground == nullptr)
        {
            g->SetColor(Plox::Color(0, 0, 0, 96));
            g->FillRect(mHintRect);
        }
        else
        {
            const int alpha = std::clamp(mMessageHint->GetAlpha(), 0, 255);
            if (alpha < 255)
                g->SetTintImages(true);
            g->SetColor(Plox::Color(255, 255, 255, alpha));
            g->PaintImage(layout.mBackground, Plox::TruncateToInt(mHintRect.mX),
                          Plox::TruncateToInt(mHintRect.mY));
        }
        mMessageHint->Draw(
            g, Plox::TruncateToInt(float(width / 2 - mMessageHint->GetWidth() / 2) + layout.mfOffsetX),
            Plox::TruncateToInt(float(bottom) + layout.mfOffsetY));
    }
    if (mPointerArrow)
        mPointerArrow->Draw(g);
    if (mHintArrow)
        mHintArrow->Draw(g);
    if (IsMessageBoxShowing())
    {
        const int alpha = mMessageBoxHint->GetAlpha();
        g->SetTintImages(true);
        // The dimming follows the box's own fade at 65 percent: alpha 255 gives 165.75, truncated
        // to 165.
        g->SetColor(Plox::Color(0, 0, 0, Plox::TruncateToInt(alpha * 0.65)));
        if (mbDimScreen)
            g->FillRect(0, 0, width, height);
        g->SetColor(Plox::Color(255, 255, 255, std::clamp(alpha, 0, 255)));
        if (Plox::Image* frame = layout.mBoxFrame; frame != nullptr && mbShowBoxFrame)
        {
            // A low frame is stretched to 100 pixels and stays centred: one 60 pixels high is
            // drawn from 50 above miMessageBoxY to 50 below it. The width is not changed.
            const int frameHeight = std::max(frame->GetHeight(), 100);
            g->DrawImageStretched(frame, miMessageBoxX - frame->GetWidth() / 2,
                                  miMessageBoxY - frameHeight / 2, frame->GetWidth(), frameHeight);
        }
        // The portrait stands with its bottom edge at y 713 whatever its height: one of 200 pixels
        // starts at 513.
        if (Plox::Image* portrait = layout.mPortrait; portrait != nullptr && mbShowPortrait)
            g->PaintImage(portrait, 100, 713 - portrait->GetHeight());
        mMessageBoxHint->Draw(g, miMessageBoxX - mMessageBoxHint->GetWidth() / 2, miMessageBoxY);
    }
    g->SetColor(oldColor);
    g->SetTintImages(oldTint);
}
