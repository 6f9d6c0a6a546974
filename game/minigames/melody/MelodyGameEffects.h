#pragma once

// What the stalactite melody's rules ask of their screen: strikes, sounds,
// statistics, the basins and the launching location's progress callback. Tests
// fill it with a recording double.
class MelodyGameEffects
{
public:
    virtual ~MelodyGameEffects() = default;

    // A stalactite is struck: wave, its sound, the icicle move and a particle
    // (good for a played or correct note, bad for a wrong one).
    virtual void Strike(int stalactite, bool good) = 0;
    // The first click of a tutorial game: every stalactite waves, the play sound.
    virtual void StartClick() = 0;
    // A struck note counted for the statistics, and the sound of a wrong one.
    virtual void NoteEntered(bool correct) = 0;
    // The melody has been played back to its end (the tutorial waits for it).
    virtual void MelodyPlayedBack() = 0;
    // The player repeated the melody: the statistics win and the basin's water.
    virtual void MelodyCompleted(int basin) = 0;
    // The location's progress callback.
    virtual void Progress(int remaining) = 0;
    // The last melody is done (the finish sound).
    virtual void AllMelodiesDone() = 0;
    // The screen leaves; its statistics carry won.
    virtual void Exit(bool won) = 0;
};
