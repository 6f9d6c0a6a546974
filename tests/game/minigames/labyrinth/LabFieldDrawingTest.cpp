/*
 * Puts a labyrinth level into a known state and compares the sprite list built from it with
 * positions, cels and rotations worked out by hand. The order of the list is the drawing order, so
 * the first test checks sprites by index, while the second picks them out by kind. The effects
 * recorder is declared before the level that is given it, so it is destroyed after the level.
 */
#include "game/minigames/labyrinth/LabFieldDrawing.h"
#include "game/minigames/labyrinth/cLabLevel.h"

#include "LabTestSupport.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace
{

using Kind = LabFieldSprite::Kind;

std::vector<LabFieldSprite> OfKind(const std::vector<LabFieldSprite>& sprites, Kind kind)
{
    std::vector<LabFieldSprite> found;
    for (const LabFieldSprite& sprite : sprites)
    {
        if (sprite.kind == kind)
        {
            found.push_back(sprite);
        }
    }
    return found;
}

TEST(LabFieldDrawingTest, PlacesTheFieldInDrawingOrder)
{
    LabTest::RecordingEffects effects;
    cLabLevel level(effects);
    level.Apply(LabTest::SixByFiveLevel());
    // A 480 x 400 field centred on the screen.
    level.SetOriginFromCentre(512.0f, 384.0f);
    // Half the field is taken off the centre: 512 - 240 = 272 and 384 - 200 = 184. Every expected
    // position in this test starts from these two numbers.
    EXPECT_EQ(level.GetOriginX(), 272.0f);
    EXPECT_EQ(level.GetOriginY(), 184.0f);
    level.SetCharacterShift(-30.0f, -40.0f);
    // The pointer is 5 pixels inside column 7, row 2 of a 40-pixel grid, half the 80-pixel tile
    // step. The arrow drops those 5 pixels and lands at x 280 + 272 + 18 = 570, y 80 + 184 + 20 =
    // 284.
    level.SetMousePosition(272.0f + 7 * 40 + 5, 184.0f + 2 * 40 + 5);
    level.OnCellClicked();

    const std::vector<LabFieldSprite> sprites = BuildLabFieldDrawing(level, 1234, 4);
    // Tiles first (30), then the overlay, the character, the arrow, two keys.
    ASSERT_EQ(sprites.size(), 30u + 1 + 1 + 1 + 2);
    for (std::size_t i = 0; i < 30; ++i)
    {
        const int row = int(i) / 6;
        // For i = 7 this gives row 1, cell 4, so the tile is expected at x 272 + 320 + 29 = 621
        // and y 184 + 80 + 51 = 315.
        const int cell = 5 - int(i) % 6; // right to left
        EXPECT_EQ(sprites[i].kind, Kind::Tile);
        EXPECT_EQ(sprites[i].x, 272.0f + 80.0f * float(cell) + 29.0f);
        EXPECT_EQ(sprites[i].y, 184.0f + 80.0f * float(row) + 51.0f);
        EXPECT_EQ(sprites[i].cel, level.TileOfCell(cell, row));
    }
    EXPECT_EQ(sprites[30].kind, Kind::WallOverlay);
    EXPECT_EQ(sprites[30].x, 272.0f);
    EXPECT_EQ(sprites[30].y, 184.0f);

    const LabFieldSprite& character = sprites[31];
    EXPECT_EQ(character.kind, Kind::Character);
    // The shift set above moves the character but not the tiles or the overlay: x is 330 and y is
    // 232.
    EXPECT_EQ(character.x, 272.0f - 30.0f + 88.0f);
    EXPECT_EQ(character.y, 184.0f - 40.0f + 88.0f);
    EXPECT_EQ(character.cel, 0); // standing
    EXPECT_EQ(character.rotation, -90.0f);

    EXPECT_EQ(sprites[32].kind, Kind::Arrow);
    EXPECT_EQ(sprites[32].x, 40.0f * 7 + 272.0f + 18.0f);
    EXPECT_EQ(sprites[32].y, 40.0f * 2 + 184.0f + 20.0f);
    EXPECT_EQ(sprites[32].rotation, -180.0f);

    EXPECT_EQ(sprites[33].kind, Kind::Key);
    EXPECT_EQ(sprites[33].x, 272.0f + 20.0f + 40.0f * 5);
    EXPECT_EQ(sprites[33].y, 184.0f + 20.0f + 40.0f * 2);
    EXPECT_EQ(sprites[34].kind, Kind::Key);
}

TEST(LabFieldDrawingTest, WalkingCharacterAnimatesAndTheHintShows)
{
    LabTest::RecordingEffects effects;
    cLabLevel level(effects);
    level.Apply(LabTest::SixByFiveLevel());
    // No origin is set in this test, so the expected positions carry no field offset. The walk has
    // to start before the updates for them to move the character.
    level.StartWalk();
    for (int i = 0; i < 10; ++i)
    {
        level.Update();
    }
    ASSERT_TRUE(level.ShowHint(boost::make_shared<LabTest::FakeParticle>()));
    const std::vector<LabFieldSprite> sprites = BuildLabFieldDrawing(level, 1234, 4);
    const std::vector<LabFieldSprite> characters = OfKind(sprites, Kind::Character);
    ASSERT_EQ(characters.size(), 1u);
    // Integer division makes 1234 / 100 = 12, and 12 % 4 selects cel 0.
    EXPECT_EQ(characters[0].cel, (1234 / 100) % 4);
    // Integer part of the position: 88 + 10 x 0.99 = 97.9.
    EXPECT_EQ(characters[0].x, 97.0f);
    const std::vector<LabFieldSprite> hints = OfKind(sprites, Kind::Hint);
    ASSERT_EQ(hints.size(), 1u);
    // The hint stands at 88 while the character has already walked on to 97, so it does not follow
    // the character.
    EXPECT_EQ(hints[0].x, 88.0f);
    // Without cels the character is drawn with cel 0.
    EXPECT_EQ(OfKind(BuildLabFieldDrawing(level, 1234, 0), Kind::Character)[0].cel, 0);
}

} // namespace
