#pragma once

#include "game/minigames/trap/TrapFireLine.h"

#include <boost/function.hpp>

#include <string>

// One piece move as the screen animates it.
struct TrapPieceMove
{
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    bool isCharacter = false;
    float delay = 0.0f;
    bool pushLook = false; // the character pushes a figure
    bool backLook = false; // the character steps back out of a fire line
};

// What the trap rules ask of the screen around them: timed steps, pictures,
// sounds and messages. The rules decide what happens; the screen decides how it
// looks. Cells are 0-based board cells.
class TrapEffects
{
public:
    virtual ~TrapEffects();

    // The board is shown (scene loaded, arrow buttons made); pieces move only then.
    virtual bool IsBoardShown() const = 0;
    // The screen's scene is loaded; blocks are destroyed only then.
    virtual bool HasScene() const = 0;

    // Runs a step of the rules after the delay in seconds (the screen's command list).
    virtual void Post(float delay, boost::function<void()> action) = 0;
    // Plays a sound once, after the delay in seconds (0: at once).
    virtual void PlaySound(const std::string& name, float delay) = 0;

    // A piece's block (and for the character its picture and the arrows) moves.
    virtual void AnimateMove(const TrapPieceMove& move) = 0;
    // The scene's text of that name ("BadMove", "Restart") shown for the time given.
    virtual void ShowSceneText(const std::string& name, float seconds) = 0;
    // The localized text of that key shown for the time given.
    virtual void ShowLocalizedText(const std::string& key, float seconds) = 0;

    // The fire figure at the cell fires at the character after a bad move.
    virtual void FireAtCharacter(int x, int y) = 0;
    // The flame of the fire figure at the cell starts burning.
    virtual void LightFireFigure(int x, int y) = 0;
    // The line's flame stops emitting.
    virtual void StopFlame(const TrapFireLine& line) = 0;
    // A fireball flies the line's reach.
    virtual void FlyFireball(const TrapFireLine& line) = 0;

    // The block picture of the cell fades out and loses its name.
    virtual void FadeBlock(int x, int y) = 0;
    // The crystal beam of that name fades out.
    virtual void FadeBeam(const std::string& beamName) = 0;
    // The board and the arrows tremble.
    virtual void Tremble() = 0;
    // A particle system of that name spawns at the cell's block.
    virtual void SpawnBlockParticle(const std::string& name, int x, int y) = 0;
    // A crystal pair was destroyed (the tutorial listens).
    virtual void CrystalPairDestroyed() = 0;

    // A push made the stage unsolvable: "Restart" advice and the hand on the figure.
    virtual void ShowDeadEnd(int x, int y) = 0;
    // One particle of the hint trail at the cell.
    virtual void SpawnHintParticle(int x, int y) = 0;

    // The character reached the last column.
    virtual void StageWon() = 0;

    // The pieces changed (a stage began, a piece moved or was destroyed): the screen shows
    // again which steps stay on the board.
    virtual void BoardChanged() {}
};
