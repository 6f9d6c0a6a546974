// Points, found traces and observables, and notebook notes of a game screen.
#include "game/core/GamesBase.h"

#include "framework/base/SaturatingCast.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/MessageLayout.h"
#include "game/core/NotebookInfo.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileHost.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"

#include <string>

namespace
{
// Notebook note kinds.
constexpr int kTextsNote = Plox::NotebookInfo::kNoteOfTexts;
constexpr int kTraceNote = Plox::NotebookInfo::kNoteTrace;
constexpr int kObservableNote = Plox::NotebookInfo::kNoteObservation;

// Without a host or a notebook the note is dropped silently, and the reveal that asked for it
// still goes on.
void AddNote(int kind, const std::string& location, const std::string& name, const std::wstring& text)
{
    ProfileHost* host = GetProfileHost();
    if (host == nullptr)
        return;
    if (const auto notebook = host->GetNotebookInfo())
        notebook->AddNote(kind, location, name, text);
}

// Null when there is no current profile, so callers test the result before counting a find.
boost::shared_ptr<GameStatsCollector> CurrentStats()
{
    const auto profile = GetCurrentProfile();
    return profile ? profile->GetStats() : nullptr;
}
} // namespace

void GamesBase::AddPoints(int n)
{
    // The HUD and the profile each keep their own count and either may be absent, so both are
    // updated independently.
    if (mHud)
        mHud->AddPoints(n);
    if (const auto profile = GetCurrentProfile())
        profile->AddPoints(n);
}

void GamesBase::SetPoints(int n)
{
    if (mHud)
        mHud->SetPoints(n);
    if (const auto profile = GetCurrentProfile())
        profile->SetPoints(n);
}

// Returns the time given by ShowTimedMessage. With noScore set, the points and the found-trace
// count are skipped, but the message, highlight, HUD flight and notebook note still happen.
float GamesBase::RevealTrace(float x, float y, const std::string& location, const std::string& noteName,
                             const std::wstring& noteText, const std::wstring& message, float fade,
                             bool noScore)
{
    // Has to run before ShowTimedMessage, which shows the message the shifted layout is meant for.
    // The bounds are strict: a trace at (500, 80) moves the message down, one at (500, 100) does
    // not.
    if (y < 100.0f && x > 300.0f && x < 700.0f)
    {
        // The point lies under the message: the next message goes 100 pixels down.
        const sMessageLayout& layout = MessageLayout();
        SetMessageLayoutOnce(layout.mfOffsetX, layout.mfOffsetY + 100.0f);
    }
    if (mHud)
        mHud->FadeNoteButton();
    if (!noScore)
        AddPoints(miChildTraceRevealedPoints);
    const std::string& sound = RevealNames().msTraceSound;
    if (!message.empty() && !sound.empty())
        PlaySoundNamed(sound, 0, 0.8, false, -1.0f, false);
    const float seconds = ShowTimedMessage(message, fade);
    // The blocker is hidden, so it takes clicks only through this setting; a zero time leaves it
    // untouched.
    if (seconds != 0.0f && mRevealBlocker)
        mRevealBlocker->SetHitWhenHidden(true);
    // The highlight is started first and the spot added to it after, the same order as in
    // ShowMessageAtPosition.
    HighlightPointFor(seconds, 192, fade);
    ShowHighlightingAt(Plox::TruncateToInt(x), Plox::TruncateToInt(y), 256);
    if (!noScore)
        if (const auto stats = CurrentStats())
            stats->TraceFound();
    if (mHud)
        mHud->FlyObservationToNote(x, y);
    AddNote(kTraceNote, location, noteName, noteText);
    return seconds;
}

// Unlike RevealTrace, this always scores and neither highlights the point nor switches on
// mRevealBlocker.
float GamesBase::RevealObservable(float x, float y, const std::string& location, const std::string& noteName,
                                  const std::wstring& noteText, const std::wstring& message, float fade)
{
    if (mHud)
        mHud->FadeNoteButton();
    AddPoints(miObservableRevealedPoints);
    const sRevealNames& names = RevealNames();
    // The two sounds are independent: either may be unset, and both are started together when both
    // are named. An empty message silences them but not the particle effect.
    if (!message.empty())
    {
        if (!names.msObservableSound1.empty())
            PlaySoundNamed(names.msObservableSound1, 0, 1.0, false, -1.0f, false);
        if (!names.msObservableSound2.empty())
            PlaySoundNamed(names.msObservableSound2, 0, 1.0, false, -1.0f, false);
    }
    const float seconds = ShowTimedMessage(message, fade);
    if (!names.msObservableParticle.empty())
    {
        if (mScene != nullptr)
        {
            // The name comes from the note, so each note gets its own clip: "key" gives
            // "_root.__ObsParticleClipkey". Revealing the same note again finds the existing clip,
            // and the effect appears at that clip's position.
            const std::string clipName = "__ObsParticleClip" + noteName;
            const boost::shared_ptr<Clip> root = mScene->GetRoot();
            if (root)
            {
                const boost::shared_ptr<Clip> clip = Clip::CreateClip(clipName, root->GetScene());
                clip->SetPosition(x, y);
                // A clip of that name under "_root" already stays; the copy is not added twice.
                root->AddChildCopy(clip);
            }
            // Looks the clip up by path and takes its position from there, so the clip must
            // already be under the root. If the scene has no root, no effect is spawned; the plain
            // x, y spawn serves only a screen without a scene.
            SpawnParticleInClip(names.msObservableParticle, "_root." + clipName);
        }
        else
        {
            SpawnParticle(names.msObservableParticle, x, y, true);
        }
    }
    if (const auto stats = CurrentStats())
        stats->ObservableFound();
    if (mHud)
        mHud->FlyObservationToNote(x, y);
    AddNote(kObservableNote, location, noteName, noteText);
    return seconds;
}

// The prefix serves both as the stem of the text ids and as the name of the note.
void GamesBase::AddNotebookNoteFromTexts(const std::string& prefix, const std::string& location)
{
    std::wstring text;
    for (int i = 1;; ++i)
    {
        // The texts are numbered from 1 to the first one missing, which ends the note.
        const std::string id = prefix + std::to_string(i);
        // A missing host, an unknown id and an empty text all end the loop. With "Diary1",
        // "Diary2" and "Diary4" present, the note holds the first two, each followed by a line
        // break.
        const std::wstring part = mHost != nullptr && mHost->HasText(id) ? mHost->LookupText(id) : std::wstring();
        if (part.empty())
            break;
        text += part;
        text += L'\n';
    }
    // If the very first text is missing, no note is added.
    if (!text.empty())
        AddNote(kTextsNote, location, prefix, text);
}
