// The notebook button and its icon, and the observation flight to it. The icon opens while the
// pointer rests on it, closes when it leaves, fades once an observation was noted, and opens
// when a revealed observation has flown into it.
#include "game/screens/TMenuWidget.h"

#include "framework/scene/Clip.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/cBezierPath.h"
#include "game/core/GamesBase.h"
#include "game/core/ScreenHost.h"
#include "game/screens/NotebookLauncher.h"
#include "game/screens/NotebookScreen.h"

#include <algorithm>
#include <cmath>

namespace
{
// Seconds from the start of an opening or closing until its follow-up step runs; until then
// mbNoteAnimating refuses a new one.
constexpr float kOpenTime = 1.2f;
constexpr float kCloseTime = 0.7f;
// Pixels per second of the observation flight, and the distances it is clamped to.
constexpr float kFlightSpeed = 512.0f;
constexpr float kShortestFlight = 0.5f;
constexpr float kLongestFlight = 1200.0f;
constexpr const char* kOpenSound = "SND_COMMON_NOTEBOOK_OPEN";
constexpr float kClickFreeze = 2.0f;
} // namespace

void TMenuWidget::OnNotebookClick()
{
    if (mOwner == nullptr)
        return;
    // The freeze comes first, so the pointer leaving or entering during the next 2 seconds neither
    // closes nor opens the icon.
    FreezeNoteIcon(kClickFreeze);
    mbNoteFaded = false;
    // The timer holds while the notebook is up; the notebook's removal resumes it.
    OpenNotebookFrom(*mOwner, mMenuHost, Plox::ResourceGroupRef());
}

void TMenuWidget::OnNotebookEnter()
{
    if (mbNoteLocked)
        return;
    const std::wstring text = mOwner != nullptr && mOwner->GetHost() != nullptr
                                  ? mOwner->GetHost()->LookupText("COMMON_NOTE")
                                  : L"";
    ShowTooltip(text);
    mbNoteHovered = true;
    OpenNoteIcon();
}

void TMenuWidget::OnNotebookLeave()
{
    if (mbNoteLocked)
        return;
    HideTooltip();
    mbNoteHovered = false;
    CloseNoteIcon();
}

// While frozen, OpenNoteIcon and CloseNoteIcon both return at once. When the time is up the icon
// is treated as if the pointer had left, even if it still rests there.
void TMenuWidget::FreezeNoteIcon(float seconds)
{
    mbNoteFrozen = true;
    if (mOwner == nullptr)
        return;
    mOwner->AddScreenCommand(WhileAlive(
                                 [this]
                                 {
                                     // Cleared before the leave is handled, or CloseNoteIcon would
                                     // still refuse and the icon would stay open.
                                     mbNoteFrozen = false;
                                     OnNotebookLeave();
                                 }),
                             0.0f, seconds, false);
}

// With paused set, the animation is rewound and held at its start; otherwise it plays.
void TMenuWidget::PlayNoteAnimation(const std::string& path, bool paused)
{
    const auto image = mHudScene ? mHudScene->FindContentAs<Plox::TImageExRenderable>(path)
                                 : boost::shared_ptr<Plox::TImageExRenderable>();
    if (!image)
        return;
    if (paused)
    {
        image->RestartAnimation();
        image->PauseAnimation();
    }
    else
    {
        image->Play();
    }
}

// Refused while locked, frozen, already open or in the middle of an animation. Since a leave
// during the opening is refused too, the delayed step looks at mbNoteHovered again and closes the
// icon then; an opening without a pointer, as after a flight, closes itself the same way.
void TMenuWidget::OpenNoteIcon()
{
    if (mbNoteLocked || mbNoteAnimating || mbNoteOpen || mbNoteFrozen)
        return;
    mbNoteOpen = true;
    mbNoteAnimating = true;
    PlaySound(kOpenSound);
    // The button's own clip draws the button: it stays on under the opening, which lights round
    // it (without it the icon would show an empty frame while open).
    SetClipEnabled("_root.Note", true);
    SetClipEnabled("_root.NoteFader", false);
    SetClipEnabled("_root.NoteClosed", false);
    SetClipEnabled("_root.NoteOpen", true);
    PlayNoteAnimation("_root.NoteOpen", false);
    if (mOwner != nullptr)
        mOwner->AddScreenCommand(WhileAlive(
                                     [this]
                                     {
                                         // Must be cleared first, as CloseNoteIcon does nothing
                                         // while an animation is marked as running.
                                         mbNoteAnimating = false;
                                         if (!mbNoteHovered)
                                             CloseNoteIcon();
                                     }),
                                 0.0f, kOpenTime, false);
}

void TMenuWidget::CloseNoteIcon()
{
    if (mbNoteLocked || mbNoteAnimating || !mbNoteOpen || mbNoteFrozen)
        return;
    mbNoteOpen = false;
    mbNoteAnimating = true;
    PlaySound(kOpenSound);
    SetClipEnabled("_root.NoteOpen", false);
    SetClipEnabled("_root.NoteClosed", true);
    PlayNoteAnimation("_root.NoteClosed", false);
    if (mOwner != nullptr)
        mOwner->AddScreenCommand(WhileAlive([this] { RestNoteIcon(); }), 0.0f, kCloseTime, false);
}

// Ends a closing: exactly one of the open clip and the fader is left on, chosen by mbNoteFaded, so
// a noted observation still shows after the icon has been opened and closed.
void TMenuWidget::RestNoteIcon()
{
    mbNoteOpen = false;
    mbNoteAnimating = false;
    SetClipEnabled("_root.Note", true);
    SetClipEnabled("_root.NoteOpen", !mbNoteFaded);
    SetClipEnabled("_root.NoteFader", mbNoteFaded);
    SetClipEnabled("_root.NoteClosed", false);
    PlayNoteAnimation("_root.NoteOpen", true);
    // The pointer may have come back during the closing, when OnNotebookEnter could only set the
    // flag; the refused opening is made up for here.
    if (mbNoteHovered)
        OpenNoteIcon();
}

// The flag outlasts the clip change: RestNoteIcon brings the fader back after each closing until a
// click on the notebook clears it.
void TMenuWidget::FadeNoteButton()
{
    if (mbNoteLocked)
        return;
    mbNoteFaded = true;
    SetClipEnabled("_root.NoteFader", true);
    SetClipEnabled("_root.NoteOpen", false);
}

void TMenuWidget::FlyObservationToNote(float x, float y)
{
    if (!mHudScene || mOwner == nullptr)
        return;
    SetParticleStopped("_root.ObsParticleA", true);
    SetParticleStopped("_root.ObsParticleB", true);
    const auto note = mHudScene->GetClipAs("_root.Note");
    const Plox::PloxVector2 target = note ? note->GetPosition() : Plox::PloxVector2(110.0f, 730.0f);
    // From (410, 330) to a note at (110, 730) the halves are -150 and -200, so bend is -200:
    // particle A goes by way of (410, 530) and B by way of (210, 330), which parts their curves.
    const float bend = std::min((target.x - x) / 2.0f, (y - target.y) / 2.0f);
    const float distance = std::hypot(target.x - x, target.y - y);
    // The clamp works on pixels, before the division: 500 pixels take about 0.98 s, and anything
    // beyond 1200 takes about 2.34 s.
    const float flight = std::clamp(distance, kShortestFlight, kLongestFlight) / kFlightSpeed;
    struct Flight
    {
        const char* particle;
        // Points at the member, so the loop below replaces the walker held from an earlier flight.
        boost::shared_ptr<PathWalker>* walker;
        Plox::PloxVector2 through;
    };
    const Flight flights[] = {{"_root.ObsParticleA", &mObservationWalkerA, Plox::PloxVector2(x, y - bend)},
                              {"_root.ObsParticleB", &mObservationWalkerB, Plox::PloxVector2(x + bend, y)}};
    for (const Flight& f : flights)
    {
        const auto clip = mHudScene->GetClipAs(f.particle);
        if (!clip)
            continue;
        clip->SetPosition(x, y);
        cBezierPath path;
        path.AddPoint(x, y);
        path.AddPoint(f.through.x, f.through.y);
        path.AddPoint(f.through.x, f.through.y);
        path.AddPoint(target.x, target.y);
        path.mDuration = flight;
        // The points are absolute; adding this offset turns the first one into (0, 0).
        path.mOffset = Plox::PloxVector2(-x, -y);
        f.walker->reset(new PathWalker(clip));
        (*f.walker)->AddPath(path);
        AddPathWalkerCommand(*f.walker, mOwner->GetCommands(), 0.0f);
        RestartParticle(f.particle);
        mOwner->SetParticleStoppedInDelayed(f.particle, mHudScene.get(), flight, true);
    }
    // Timed with the particles' stop, so the icon opens on their arrival, unless OpenNoteIcon
    // refuses.
    mOwner->AddScreenCommand(WhileAlive([this] { OpenNoteIcon(); }), 0.0f, flight, false);
}
