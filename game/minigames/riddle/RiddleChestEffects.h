#pragma once

// What the riddle chest's rules ask of their screen: texts, pictures, sounds,
// statistics and the launching location's callback. Tests fill it with a
// recording double.
class RiddleChestEffects
{
public:
    virtual ~RiddleChestEffects() = default;

    // A riddle starts (the statistics event with its index).
    virtual void RiddleStarted(int index) = 0;
    // The question of the riddle goes up.
    virtual void ShowQuestion(int index) = 0;
    // The letter row is drawn again from the wheels (given and locked letters
    // coloured).
    virtual void ShowAnswer() = 0;
    // A wheel changed its letter (the switch sound).
    virtual void LetterSwitched() = 0;
    // The riddle is solved: its sign lights; when it was not the last, the level
    // sound and the statistics win.
    virtual void RiddleSolved(int index, bool last) = 0;
    // The next riddle comes up (particles and sound).
    virtual void NextRiddle() = 0;
    // A hint reveals the letter at the position of the answer (the particle).
    virtual void RevealLetter(int position) = 0;
    // The chest opens: the location's callback with true (once), the end button
    // slides out, the timer stops, the finale plays; with won, the finish sound.
    virtual void OpenChest(bool won) = 0;
    // The finale is over: the screen leaves, its statistics carry won.
    virtual void Exit(bool won) = 0;
};
