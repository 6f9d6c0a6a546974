/*
 * Runs the rules as a chain of delayed commands: each one strikes a note and posts the next, and
 * clicks are refused until the chain has run out. Right clicks extend the input until it matches
 * the expected notes, which counts one melody off and starts the next or posts the exit; a wrong
 * click replays the melody from its first note. Playbacks read the stored melodies when they
 * start, so those are set before a scene begins.
 */
#include "game/minigames/melody/MelodyGame.h"

#include "framework/base/Log.h"

#include <algorithm>

MelodyGame::MelodyGame(MelodyGameEffects& effects, TCommandManager& commands)
    : mEffects(effects), mCommands(commands)
{
    SetMelodies({});
}

void MelodyGame::SetRemaining(int remaining)
{
    if (remaining < 0 || remaining > kMelodies)
    {
        WriteLog("TH1OrderGame: stored count %d is not 0 to %d, read as %d", remaining, kMelodies, kMelodies);
        remaining = kMelodies;
    }
    mRemaining = remaining;
}

void MelodyGame::SetMelodies(const std::array<std::optional<std::wstring>, kMelodies>& texts)
{
    for (size_t i = 0; i < texts.size(); ++i)
        mMelodies[i] = MelodyParser::ParseOrDefault(texts[i]);
}

const std::vector<MelodyNote>& MelodyGame::GetMelody(int index) const
{
    return mMelodies[static_cast<size_t>(std::clamp(index, 0, kMelodies - 1))];
}

const std::vector<MelodyNote>& MelodyGame::CurrentMelody() const
{
    // The index rises as the count falls: 3 remaining gives melody 0, 2 gives 1, 1 gives 2. The
    // modulo turns a count of 0 into melody 0 instead of index 3.
    return GetMelody((kMelodies - mRemaining) % kMelodies);
}

void MelodyGame::BeginScene(bool tutorial)
{
    ++mPlayback;
    mbPlaying = false;
    mExpected = CurrentMelody();
    mQueue = mExpected;
    mInput.clear();
    if (!tutorial)
    {
        PlayMelody(false);
        mbStarted = true;
    }
}

void MelodyGame::PlayMelody(bool clearInput)
{
    if (clearInput)
        mInput.clear();
    mExpected = CurrentMelody();
    mQueue = mExpected;
    const unsigned playback = ++mPlayback;
    mCommands.Post(kPlaybackDelay, [this, playback] { PlayNextNote(playback); });
    mbPlaying = true;
}

void MelodyGame::PlayNextNote(unsigned playback)
{
    if (playback != mPlayback)
        return;
    // The queue is found empty only after the last note's own pause. The seven default notes pause
    // 6.8 s in total, so with the 2 s lead-in clicks open 8.8 s after the start.
    if (mQueue.empty())
    {
        mbPlaying = false;
        mEffects.MelodyPlayedBack();
        return;
    }
    const MelodyNote note = mQueue.front();
    mQueue.erase(mQueue.begin());
    mEffects.Strike(note.stalactite, true);
    mCommands.Post(note.pause, [this, playback] { PlayNextNote(playback); });
}

void MelodyGame::OnStalactiteClicked(int stalactite)
{
    if (mbPlaying || stalactite < 0 || stalactite >= MelodyParser::kStalactites)
        return;
    if (!mbStarted)
    {
        mbStarted = true;
        mEffects.StartClick();
        PlayMelody(true);
        return;
    }

    mInput.push_back(stalactite);
    const size_t entered = mInput.size();
    bool same = entered <= mExpected.size();
    for (size_t i = 0; same && i < entered; ++i)
        same = mInput[i] == mExpected[i].stalactite;

    if (same)
    {
        mEffects.Strike(stalactite, true);
        mEffects.NoteEntered(true);
        if (entered == mExpected.size())
            CompleteMelody();
    }
    else
    {
        mEffects.Strike(stalactite, false);
        PlayMelody(true);
        mEffects.NoteEntered(false);
    }
}

void MelodyGame::CompleteMelody()
{
    // Refuses clicks from here on. After the last melody no playback follows to clear the flag, so
    // they stay refused while the exit waits.
    mbPlaying = true;
    mInput.clear();
    mEffects.MelodyCompleted(mRemaining);
    mEffects.Progress(mRemaining);
    --mRemaining;
    if (mRemaining >= 1)
    {
        PlayMelody(true);
        return;
    }
    mEffects.AllMelodiesDone();
    mCommands.Post(kExitDelay, [this] { mEffects.Exit(mRemaining < 1); });
}

bool MelodyGame::ShowHint()
{
    if (mbPlaying)
        return false;
    PlayMelody(false);
    const size_t skip = std::min(mInput.size(), mQueue.size());
    // PlayMelody has just refilled the queue, so the notes already entered come off its front:
    // with 2 of 7 entered, 5 are replayed. The input is kept and the player goes on at the third
    // note.
    mQueue.erase(mQueue.begin(), mQueue.begin() + static_cast<std::ptrdiff_t>(skip));
    return true;
}

void MelodyGame::Skip()
{
    for (int n = mRemaining; n >= 0; --n)
        mEffects.Progress(n);
    mbPlaying = true;
    mEffects.Exit(mRemaining < 1);
}
