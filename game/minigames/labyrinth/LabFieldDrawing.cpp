/*
 * Turns the state of a labyrinth level into a flat list of sprites without drawing anything or
 * changing the level. Positions start from the level's origin, so that must be set before the
 * call. The order of the list is the drawing order: later entries cover earlier ones.
 */
#include "game/minigames/labyrinth/LabFieldDrawing.h"

#include "game/minigames/labyrinth/cLabLevel.h"

namespace
{

// Direction 3 gives -270 degrees.
float RotationOf(int direction)
{
    return static_cast<float>(direction) * -90.0f;
}

} // namespace

std::vector<LabFieldSprite> BuildLabFieldDrawing(const cLabLevel& level, int tickCounter, int characterCels)
{
    using Kind = LabFieldSprite::Kind;
    const float x0 = level.GetOriginX();
    const float y0 = level.GetOriginY();
    std::vector<LabFieldSprite> sprites;

    for (int i = 0; i < level.GetHeight(); ++i)
    {
        for (int j = level.GetWidth() - 1; j >= 0; --j)
        {
            // The 29 and 51 are the tile anchor that LabFieldNode subtracts again: tile (2, 1) is
            // listed at x0 + 189, y0 + 131 and painted from x0 + 160, y0 + 80.
            sprites.push_back({Kind::Tile, x0 + 80.0f * static_cast<float>(j) + 29.0f,
                               y0 + 80.0f * static_cast<float>(i) + 51.0f, level.GetTile(j, i)});
        }
    }
    sprites.push_back({Kind::WallOverlay, x0, y0});

    const cLabCharacter& character = level.GetCharacter();
    const bool moving = character.GetVelocityX() != 0.0f || character.GetVelocityY() != 0.0f;
    // One cel per 100 ticks: tick 1250 with 8 cels gives 12 % 8 = 4. The test for a positive count
    // also prevents a division by zero.
    const int cel = moving && characterCels > 0 ? (tickCounter / 100) % characterCels : 0;
    sprites.push_back({Kind::Character,
                       x0 + level.GetShiftX() + static_cast<float>(static_cast<int>(character.GetX())),
                       y0 + level.GetShiftY() + static_cast<float>(static_cast<int>(character.GetY())), cel,
                       RotationOf(character.GetDirection())});

    if (const cLabHint* hint = level.GetHint())
    {
        sprites.push_back(
            {Kind::Hint, x0 + level.GetShiftX() + hint->GetX(), y0 + level.GetShiftY() + hint->GetY()});
    }

    // Arrows and keys lie on half-cells of 40 pixels, two per tile each way, hence the doubled
    // bounds.
    for (int y = 0; y < 2 * level.GetHeight(); ++y)
    {
        for (int x = 0; x < 2 * level.GetWidth(); ++x)
        {
            if (const cLabArrow* arrow = level.GetArrow(x, y))
            {
                sprites.push_back({Kind::Arrow, 40.0f * static_cast<float>(x) + x0 + 18.0f,
                                   40.0f * static_cast<float>(y) + y0 + 20.0f, 0,
                                   RotationOf(arrow->mDirection)});
            }
        }
    }
    // A pass of its own puts the keys above all arrows.
    for (int y = 0; y < 2 * level.GetHeight(); ++y)
    {
        for (int x = 0; x < 2 * level.GetWidth(); ++x)
        {
            if (level.HasKey(x, y))
            {
                sprites.push_back({Kind::Key, x0 + 20.0f + 40.0f * static_cast<float>(x),
                                   y0 + 20.0f + 40.0f * static_cast<float>(y)});
            }
        }
    }
    return sprites;
}
