#pragma once

#include "game/minigames/labyrinth/LabBoard.h"
#include "game/minigames/labyrinth/LabEffects.h"
#include "game/minigames/labyrinth/LabLevelFile.h"
#include "game/minigames/labyrinth/cLabArrow.h"
#include "game/minigames/labyrinth/cLabCharacter.h"
#include "game/minigames/labyrinth/cLabHint.h"
#include "game/minigames/labyrinth/cLabPathFinder.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Plox
{
class MemoryImage;
}

// The labyrinth's playing field and its rules: the cell grid with its tiles,
// the half-cell wall grid the character walks on, the keys, the arrows the
// player places, the character, the hint and the callbacks to the screen. The
// screen steps it once per tick (Update) and passes clicks (OnCellClicked).
//
// Content bytes: bit 0 = a key lies here now, bit 1 = a key belongs here (a
// walk back puts it back).
class cLabLevel : public LabBoard
{
public:
    static constexpr int kDefaultWidth = 12;
    static constexpr int kDefaultHeight = 9;
    static constexpr int kDefaultStartX = 2;
    static constexpr int kDefaultStartY = 1;
    static constexpr int kDefaultExitX = 1;
    static constexpr int kDefaultExitY = 31;
    // The stop timer runs from 1 s down by 0.01 per tick.
    static constexpr float kStopDelay = 1.0f;
    static constexpr float kTimerStep = 0.01f;

    // `effects` (not owned) plays the sounds and spawns the particles; it
    // outlives the level. The grids start empty for 12 x 9 cells.
    explicit cLabLevel(LabEffects& effects);
    ~cLabLevel() override;
    cLabLevel(const cLabLevel&) = delete;
    cLabLevel& operator=(const cLabLevel&) = delete;

    // Called when the character reaches the exit with keys left.
    boost::function<void()> mOnNotEnoughKeys;
    // Called once when it reaches the exit with every key.
    boost::function<void()> mOnFinished;
    // Called when a walk back has ended and the player may start again.
    boost::function<void()> mOnWalkBackDone;

    // Reads a level file. A file that cannot be opened or is not a well-formed
    // level is logged and the level keeps everything it had; false then.
    bool Load(const std::string& path);
    // Takes a level already read.
    void Apply(const LabLevelFile& file);
    // Empty grids for W x H cells, no arrows, a new character on the start.
    void Resize(int width, int height);

    // The wall overlay (not owned; may be null): at each load its 40 x 40 pixel
    // block of every half-cell becomes opaque for a wall, clear for open floor.
    void SetWallOverlay(Plox::MemoryImage* image) { mWallOverlay = image; }
    void ApplyWallOverlay(Plox::MemoryImage& image) const;

    // One game tick: the character, the exit, the hint, the stop timer.
    void Update();
    // The half-cell under the mouse from a screen position.
    void SetMousePosition(float x, float y);
    // Places an arrow on the half-cell under the mouse, or turns the one there.
    void OnCellClicked();
    // The start button: the character begins to walk.
    void StartWalk();
    // Back to the start along the shortest route; arrows removed, keys put back
    // when it arrives.
    void WalkBack();
    // The hint sparkle from the character to the exit; false when there is no route.
    bool ShowHint(const boost::shared_ptr<LabParticle>& particle);
    // Puts every key that belongs on the board back; with particles, each
    // shows a spawn sparkle.
    void RestoreKeys(bool withParticles);

    // The tile number of a cell from its four wall bytes; 0 outside the grid.
    int TileOfCell(int cx, int cy) const;
    // The tile worked out for the cell when the level was loaded.
    int GetTile(int cx, int cy) const
    {
        return mTiles[std::size_t(cy) * std::size_t(mWidth) + std::size_t(cx)];
    }
    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < 2 * mWidth && y < 2 * mHeight; }
    bool IsOpen(int x, int y) const override { return IsInside(x, y) && mWalls[Index(x, y)] == 0; }
    bool HasKey(int x, int y) const override { return IsInside(x, y) && (mContent[Index(x, y)] & 1) != 0; }
    // Picks up the key lying on the half-cell: the counter drops by one.
    void TakeKey(int x, int y) override;
    cLabArrow* GetArrow(int x, int y) const override;
    // Takes the arrow off its half-cell (a used-up arrow).
    void RemoveArrow(int x, int y) override;
    LabWallGrid GetWallGrid() const { return {mWidth, mHeight, mWalls.data()}; }

    LabEffects& GetEffects() const override { return mEffects; }
    cLabCharacter& GetCharacter() const { return *mCharacter; }
    const cLabHint* GetHint() const { return mHint.get(); }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetStartX() const { return mStartX; }
    int GetStartY() const { return mStartY; }
    int GetExitX() const { return mExitX; }
    int GetExitY() const { return mExitY; }
    int GetKeysLeft() const { return mKeysLeft; }
    int GetMouseX() const { return mMouseX; }
    int GetMouseY() const { return mMouseY; }
    bool IsAtExit() const { return mAtExit; }
    bool IsInputEnabled() const { return mInputEnabled; }
    float GetStopTimer() const { return mStopTimer; }
    // The bytes of a half-cell inside the grid.
    std::uint8_t GetContent(int x, int y) const { return mContent[Index(x, y)]; }
    std::uint8_t GetWall(int x, int y) const { return mWalls[Index(x, y)]; }

    // Top-left corner of the field on the screen; the screen sets it when it
    // draws, from the field's centre: the centre minus half the field's size.
    void SetOrigin(float x0, float y0);
    void SetOriginFromCentre(float x, float y);
    // Where the character's picture is drawn relative to its position.
    void SetCharacterShift(float x, float y);
    float GetShiftX() const { return mShiftX; }
    float GetShiftY() const { return mShiftY; }
    float GetOriginX() const override { return mX0; }
    float GetOriginY() const override { return mY0; }

private:
    std::size_t Index(int x, int y) const
    {
        return std::size_t(y) * std::size_t(2 * mWidth) + std::size_t(x);
    }
    // Keys lying on the board.
    int CountKeys() const;
    // Turns the arrow clockwise until its neighbour is open (at most four turns).
    void TurnArrow(cLabArrow& arrow) const;
    void OnCharacterStopped();
    void OnWalkBackDone();
    void CheckExit();

    LabEffects& mEffects;
    bool mInputEnabled = true;
    float mShiftX = 0.0f;
    float mShiftY = 0.0f;
    std::unique_ptr<cLabCharacter> mCharacter;
    std::vector<std::uint8_t> mTiles;
    std::vector<std::uint8_t> mWalls;
    std::vector<std::uint8_t> mContent;
    int mWidth = 0;
    int mHeight = 0;
    int mKeysLeft = 0;
    int mMouseX = -1;
    int mMouseY = -1;
    int mStartX = kDefaultStartX;
    int mStartY = kDefaultStartY;
    int mExitX = kDefaultExitX;
    int mExitY = kDefaultExitY;
    bool mAtExit = false;
    float mStopTimer = -1.0f;
    std::vector<boost::shared_ptr<cLabArrow>> mArrows;
    Plox::MemoryImage* mWallOverlay = nullptr;
    boost::shared_ptr<cLabHint> mHint;
    float mX0 = 0.0f;
    float mY0 = 0.0f;
};
