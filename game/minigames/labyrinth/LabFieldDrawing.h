#pragma once

#include <cstdint>
#include <vector>

class cLabLevel;

// What the labyrinth field draws, in drawing order, with every position in
// screen pixels. The screen turns each entry into a draw of its image or
// scene node; keeping the placement here lets it be checked without a display.
struct LabFieldSprite
{
    enum class Kind
    {
        Tile,        // a cel of the tile set, tinted kTileTint
        WallOverlay, // the wall overlay image, top-left at (x, y)
        Character,   // the character's image: cel, rotation
        Hint,        // where the hint's particle system is moved and drawn
        Arrow,       // the arrow node, rotation
        Key          // the key node
    };

    Kind kind;
    float x;
    float y;
    int cel = 0;
    // Degrees: direction x -90.
    float rotation = 0.0f;
};

// The tile set's tint: red 128, green 128, blue 255, alpha 255.
constexpr std::uint32_t kLabTileTint = 0xFF8080FFu;

// The field of the level: tiles row by row from the top, each row from the
// right cell to the left; the wall overlay; the character (animated by the
// application's tick counter only while it moves, over `characterCels`
// cels); the hint while one runs; every arrow; every key lying on the board.
std::vector<LabFieldSprite> BuildLabFieldDrawing(const cLabLevel& level, int tickCounter, int characterCels);
