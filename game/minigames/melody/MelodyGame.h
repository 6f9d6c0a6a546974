#pragma once

#include "framework/scene/TCommandPoster.h"
#include "game/minigames/melody/MelodyGameEffects.h"
#include "game/minigames/melody/MelodyParser.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class TCommandManager;

// The rules of the stalactite melody: three melodies played one after the other,
// each to be struck again in the same order. Playback steps are commands in the
// screen's command manager.
class MelodyGame
{
public:
    static constexpr int kMelodies = 3;
    static constexpr float kPlaybackDelay = 2.0f;
    static constexpr float kExitDelay = 2.0f;

    MelodyGame(MelodyGameEffects& effects, TCommandManager& commands);

    // Melodies still to play, as the profile stores it: 0 to 3, anything else is
    // logged and read as 3.
    void SetRemaining(int remaining);
    int GetRemaining() const { return mRemaining; }

    // The scene's "Sequence1" to "Sequence3" (missing or empty ones take the
    // default melody).
    void SetMelodies(const std::array<std::optional<std::wstring>, kMelodies>& texts);
    // A scene load: the current melody by the melodies remaining, input cleared.
    // Without a tutorial the melody plays at once (its first note 2 s later);
    // with one the first click on a stalactite starts it.
    void BeginScene(bool tutorial);

    // A click on stalactite 0 to 7.
    void OnStalactiteClicked(int stalactite);
    // False while a melody plays; else plays again the notes not yet entered.
    bool ShowHint();
    // Progress callback with every value from the remaining count down to 0, then
    // the screen leaves; the remaining count itself stays.
    void Skip();

    // Sets the notes to play back and plays them, the first after 2 s.
    void PlayMelody(bool clearInput);

    bool IsPlaying() const { return mbPlaying; }
    bool IsStarted() const { return mbStarted; }
    const std::vector<int>& GetInput() const { return mInput; }
    const std::vector<MelodyNote>& GetExpected() const { return mExpected; }
    const std::vector<MelodyNote>& GetMelody(int index) const;

private:
    void PlayNextNote(unsigned playback);
    void CompleteMelody();
    const std::vector<MelodyNote>& CurrentMelody() const;

    MelodyGameEffects& mEffects;
    TCommandPoster mCommands;

    std::array<std::vector<MelodyNote>, kMelodies> mMelodies;
    std::vector<MelodyNote> mExpected;
    // Played from the front.
    std::vector<MelodyNote> mQueue;
    std::vector<int> mInput;
    int mRemaining = kMelodies;
    bool mbPlaying = false;
    bool mbStarted = false;
    // Counts playbacks: notes of an earlier one still queued in the commands stop.
    unsigned mPlayback = 0;
};
