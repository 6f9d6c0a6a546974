#include "game/minigames/labyrinth/cLabLevel.h"

#include "framework/base/Log.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/scene/GameClock.h"
#include "game/minigames/labyrinth/LabGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{

// Tile number by the four wall bytes of a cell (top-left, top-right,
// bottom-left, bottom-right); the first equal row wins, no match is tile 0.
constexpr std::array<std::array<std::uint8_t, 4>, 16> kTileWalls = {{
    {1, 1, 0, 0}, // 0
    {0, 0, 1, 1}, // 1
    {1, 0, 1, 0}, // 2
    {0, 1, 0, 1}, // 3
    {1, 0, 0, 0}, // 4
    {0, 1, 0, 0}, // 5
    {0, 0, 1, 0}, // 6
    {0, 0, 0, 1}, // 7
    {1, 1, 0, 1}, // 8
    {1, 1, 1, 0}, // 9
    {1, 0, 1, 1}, // 10
    {0, 1, 1, 1}, // 11
    {1, 1, 1, 1}, // 12
    {0, 1, 1, 0}, // 13
    {1, 0, 0, 1}, // 14
    {0, 0, 0, 0}, // 15
}};

constexpr std::uint8_t kKeyHere = 1;
constexpr std::uint8_t kKeyBelongs = 2;

// Arrows keep off the border: 4 half-cells on the left, 2 on the other sides.
constexpr int kArrowMarginLeft = 4;
constexpr int kArrowMargin = 2;

} // namespace

cLabLevel::cLabLevel(LabEffects& effects) : mEffects(effects)
{
    Resize(kDefaultWidth, kDefaultHeight);
}

cLabLevel::~cLabLevel() = default;

bool cLabLevel::Load(const std::string& path)
{
    LabLevelFile file;
    std::string error;
    if (!LabLevelFile::Load(path, file, error))
    {
        WriteLog("Labyrinth level \"%s\" not loaded: %s", path.c_str(), error.c_str());
        return false;
    }
    Apply(file);
    return true;
}

void cLabLevel::Apply(const LabLevelFile& file)
{
    mStartX = file.startX;
    mStartY = file.startY;
    mExitX = file.exitX;
    mExitY = file.exitY;
    Resize(file.width, file.height);
    std::copy(file.walls.begin(), file.walls.end(), mWalls.begin());
    std::copy(file.content.begin(), file.content.end(), mContent.begin());
    // Only bits 0 and 1 make a key that can be seen and collected, so only they
    // count: any other content byte would leave a key nobody can pick up.
    RestoreKeys(false);
    mKeysLeft = CountKeys();
    for (int cy = 0; cy < mHeight; ++cy)
    {
        for (int cx = 0; cx < mWidth; ++cx)
        {
            mTiles[std::size_t(cy) * std::size_t(mWidth) + std::size_t(cx)] =
                static_cast<std::uint8_t>(TileOfCell(cx, cy));
        }
    }
    if (mWallOverlay != nullptr)
    {
        ApplyWallOverlay(*mWallOverlay);
    }
}

void cLabLevel::Resize(int width, int height)
{
    mCharacter.reset();
    mHint.reset();
    mWidth = width;
    mHeight = height;
    const std::size_t halfCells = std::size_t(4) * std::size_t(width) * std::size_t(height);
    mArrows.assign(halfCells, nullptr);
    mAtExit = false;
    mTiles.assign(std::size_t(width) * std::size_t(height), 0);
    mWalls.assign(halfCells, 0);
    mContent.assign(halfCells, 0);
    mKeysLeft = 0;
    mCharacter = std::make_unique<cLabCharacter>(*this, mStartX, mStartY);
    mCharacter->mOnStopped = [this] { OnCharacterStopped(); };
    mCharacter->mOnWalkBackDone = [this] { OnWalkBackDone(); };
}

int cLabLevel::TileOfCell(int cx, int cy) const
{
    if (cx < 0 || cy < 0 || cx >= mWidth || cy >= mHeight)
    {
        return 0;
    }
    const std::array<std::uint8_t, 4> walls = {GetWall(2 * cx, 2 * cy), GetWall(2 * cx + 1, 2 * cy),
                                               GetWall(2 * cx, 2 * cy + 1), GetWall(2 * cx + 1, 2 * cy + 1)};
    const auto found = std::find(kTileWalls.begin(), kTileWalls.end(), walls);
    return found == kTileWalls.end() ? 0 : static_cast<int>(found - kTileWalls.begin());
}

void cLabLevel::ApplyWallOverlay(Plox::MemoryImage& image) const
{
    std::uint32_t* bits = image.GetBits();
    const int imageWidth = image.GetWidth();
    const int imageHeight = image.GetHeight();
    if (bits == nullptr || imageWidth <= 0 || imageHeight <= 0)
    {
        return;
    }
    // Each half-cell's block, clipped to the image: an image smaller than the
    // field keeps what it has beyond its edges.
    for (int y = 0; y < 2 * mHeight; ++y)
    {
        const int top = y * kLabHalfCellPixels;
        const int bottom = std::min(top + kLabHalfCellPixels, imageHeight);
        for (int x = 0; x < 2 * mWidth; ++x)
        {
            const int left = x * kLabHalfCellPixels;
            const int right = std::min(left + kLabHalfCellPixels, imageWidth);
            const std::uint32_t alpha = GetWall(x, y) != 0 ? 0xFF000000u : 0u;
            for (int py = top; py < bottom; ++py)
            {
                std::uint32_t* row = bits + std::size_t(py) * std::size_t(imageWidth);
                for (int px = left; px < right; ++px)
                {
                    row[px] = (row[px] & 0x00FFFFFFu) | alpha;
                }
            }
        }
    }
    // The memory pixels changed: caches made from them (a surface among them)
    // are dropped and made again when next drawn.
    image.MarkPixelsChanged();
}

void cLabLevel::SetOrigin(float x0, float y0)
{
    mX0 = x0;
    mY0 = y0;
}

void cLabLevel::SetOriginFromCentre(float x, float y)
{
    SetOrigin(x - static_cast<float>(kLabHalfCellPixels * mWidth),
              y - static_cast<float>(kLabHalfCellPixels * mHeight));
}

void cLabLevel::SetCharacterShift(float x, float y)
{
    mShiftX = x;
    mShiftY = y;
}

void cLabLevel::SetMousePosition(float x, float y)
{
    // Truncated toward zero and kept to one half-cell beyond each edge; the
    // limits apply before the conversion, so no position can overflow it.
    const float cell = static_cast<float>(kLabHalfCellPixels);
    const auto toHalfCell = [](float offset, int count)
    {
        const float limited = offset > -1.0f ? std::min(offset, static_cast<float>(count)) : -1.0f;
        return static_cast<int>(std::trunc(limited));
    };
    mMouseX = toHalfCell((x - mX0) / cell, 2 * mWidth);
    mMouseY = toHalfCell((y - mY0) / cell, 2 * mHeight);
}

cLabArrow* cLabLevel::GetArrow(int x, int y) const
{
    return IsInside(x, y) ? mArrows[Index(x, y)].get() : nullptr;
}

void cLabLevel::RemoveArrow(int x, int y)
{
    if (IsInside(x, y))
    {
        mArrows[Index(x, y)].reset();
    }
}

void cLabLevel::TurnArrow(cLabArrow& arrow) const
{
    for (int tries = 0; tries < 4; ++tries)
    {
        arrow.mDirection = static_cast<std::uint8_t>((arrow.mDirection + 1) % 4);
        if (IsOpen(arrow.mX + LabStepX(arrow.mDirection), arrow.mY + LabStepY(arrow.mDirection)))
        {
            return;
        }
    }
}

void cLabLevel::OnCellClicked()
{
    const int x = mMouseX;
    const int y = mMouseY;
    if (!mInputEnabled || !IsInside(x, y))
    {
        return;
    }
    if (x < kArrowMarginLeft || x >= 2 * mWidth - kArrowMargin || y < kArrowMargin ||
        y >= 2 * mHeight - kArrowMargin)
    {
        return;
    }
    const float now = Plox::GetGameTimeSeconds();
    boost::shared_ptr<cLabArrow>& slot = mArrows[Index(x, y)];
    if (slot)
    {
        mEffects.PlaySound(LabNames::kSoundArrowTurn, false);
        TurnArrow(*slot);
        slot->mChangeTime = now;
    }
    else if (IsOpen(x, y))
    {
        mEffects.PlaySound(LabNames::kSoundArrowSet, false);
        slot.reset(new cLabArrow(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), now));
        if (!IsOpen(x + LabStepX(kLabDown), y + LabStepY(kLabDown)))
        {
            TurnArrow(*slot);
        }
    }
}

void cLabLevel::StartWalk()
{
    mInputEnabled = false;
    mEffects.PlaySound(LabNames::kSoundMoving, true);
    if (!mCharacter->StartWalk())
    {
        // Walled in on every side: treat it as a run that stopped at once, so
        // the stop timer walks back and gives the player the controls again.
        mEffects.PlaySound(LabNames::kSoundBadMove, false);
        OnCharacterStopped();
    }
}

void cLabLevel::OnCharacterStopped()
{
    mEffects.StopSound(LabNames::kSoundMoving);
    mStopTimer = kStopDelay;
}

void cLabLevel::WalkBack()
{
    mInputEnabled = false;
    mEffects.PlaySound(LabNames::kSoundReset, true);
    std::fill(mArrows.begin(), mArrows.end(), nullptr);
    cLabCharacter& character = *mCharacter;
    boost::shared_ptr<cFinalPath> path =
        FindLabPath(GetWallGrid(), character.GetCellX(), character.GetCellY(), mStartX, mStartY);
    if (!path)
    {
        // No route within the finder's limit: the character is put on its
        // start at once, so the walk back still ends and input comes back.
        WriteLog("Labyrinth: no route back to the start from (%d, %d); the character is put there",
                 character.GetCellX(), character.GetCellY());
        character.PlaceAt(mStartX, mStartY);
        OnWalkBackDone();
        return;
    }
    character.FollowPath(path);
}

void cLabLevel::OnWalkBackDone()
{
    mEffects.StopSound(LabNames::kSoundReset);
    mInputEnabled = true;
    RestoreKeys(true);
    // Count again what lies on the board: a counter left lowered by the keys
    // of the failed run would let the player win with keys still lying there.
    mKeysLeft = CountKeys();
    mCharacter->SetDirection(kLabRight);
    if (mOnWalkBackDone)
    {
        mOnWalkBackDone();
    }
}

void cLabLevel::RestoreKeys(bool withParticles)
{
    for (int y = 0; y < 2 * mHeight; ++y)
    {
        for (int x = 0; x < 2 * mWidth; ++x)
        {
            std::uint8_t& content = mContent[Index(x, y)];
            if ((content & (kKeyHere | kKeyBelongs)) == 0)
            {
                continue;
            }
            content |= kKeyHere | kKeyBelongs;
            if (withParticles)
            {
                mEffects.Spawn(LabNames::kParticleKeySpawn, mX0 + 18.0f + 40.0f * static_cast<float>(x),
                               mY0 + 20.0f + 40.0f * static_cast<float>(y));
            }
        }
    }
}

int cLabLevel::CountKeys() const
{
    return static_cast<int>(std::count_if(mContent.begin(), mContent.end(),
                                          [](std::uint8_t content) { return (content & kKeyHere) != 0; }));
}

void cLabLevel::TakeKey(int x, int y)
{
    if (!HasKey(x, y))
    {
        return;
    }
    mContent[Index(x, y)] &= static_cast<std::uint8_t>(~kKeyHere);
    --mKeysLeft;
}

bool cLabLevel::ShowHint(const boost::shared_ptr<LabParticle>& particle)
{
    const cLabCharacter& character = *mCharacter;
    boost::shared_ptr<cFinalPath> path =
        FindLabPath(GetWallGrid(), character.GetCellX(), character.GetCellY(), mExitX, mExitY);
    if (!path)
    {
        return false;
    }
    mHint.reset(new cLabHint(character.GetCellX(), character.GetCellY(), path, particle));
    return true;
}

void cLabLevel::CheckExit()
{
    const cLabCharacter& character = *mCharacter;
    mAtExit = character.GetCellX() == mExitX && character.GetCellY() == mExitY;
    if (!mAtExit)
    {
        return;
    }
    mEffects.StopSound(LabNames::kSoundMoving);
    if (mKeysLeft >= 1)
    {
        if (mOnNotEnoughKeys)
        {
            mOnNotEnoughKeys();
        }
        WalkBack();
        return;
    }
    mCharacter->Freeze();
    if (mOnFinished)
    {
        // Runs once: cleared before the call, which may well end the screen.
        boost::function<void()> finished;
        finished.swap(mOnFinished);
        finished();
    }
}

void cLabLevel::Update()
{
    mCharacter->Update();
    CheckExit();
    if (mHint)
    {
        mHint->Update();
        const boost::shared_ptr<LabParticle>& particle = mHint->GetParticle();
        if (mHint->IsDone() && (!particle || !particle->HasLiveParticles()))
        {
            mHint.reset();
        }
    }
    if (mStopTimer >= 0.0f)
    {
        mStopTimer -= kTimerStep;
        if (mStopTimer <= 0.0f)
        {
            WalkBack();
            mStopTimer = -1.0f;
        }
    }
}
