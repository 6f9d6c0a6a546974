/*
 * Draws a labyrinth level each time the scene draws the node. Draw first moves the level's origin
 * to suit the node's place, then has BuildLabFieldDrawing list the sprites, and paints them in
 * that order with the pictures given at construction. The level is shared, so the new origin is
 * seen by its other users too. Where the character's image or the hint's particle system is
 * absent, a small green square marks the spot.
 */
#include "game/minigames/labyrinth/LabFieldNode.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/scene/Clip.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/TImageExRenderable.h"
#include "game/minigames/labyrinth/LabFieldDrawing.h"
#include "game/minigames/labyrinth/cLabLevel.h"

#include <cmath>

namespace
{
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// A picture of `cel` turned by the degrees about its middle, the middle at (x, y).
void DrawTurnedCel(Plox::Graphics& g, Plox::Image* image, int cel, float x, float y, float degrees)
{
    const Plox::TRect<float> source = image->GetCelRect(cel);
    g.DrawImageRotatedCenterF(image, x - source.mWidth / 2.0f, y - source.mHeight / 2.0f,
                              double(degrees) * kDegreesToRadians, source.mWidth / 2.0f,
                              source.mHeight / 2.0f, &source);
}

// The picture a scene node shows: its own image content, or its first child's.
Plox::Image* PictureOf(const boost::shared_ptr<Clip>& clip)
{
    // Ends the recursion for an empty pointer, so callers may pass a node that was not found.
    if (!clip)
        return nullptr;
    if (const auto image = boost::dynamic_pointer_cast<Plox::TImageExRenderable>(clip->GetContent()))
        return image->GetImage();
    // The search goes depth first: a child without a picture anywhere below it is passed over and
    // the next one tried.
    for (int i = 0; i < clip->GetChildCount(); ++i)
        if (const auto child = boost::dynamic_pointer_cast<Clip>(clip->GetChild(i)))
            if (Plox::Image* image = PictureOf(child))
                return image;
    return nullptr;
}

// Here (x, y) is the top-left corner, cut to whole pixels, not the middle as in DrawTurnedCel.
void FillSquare(Plox::Graphics& g, float x, float y, int size)
{
    g.SetColor(Plox::Color(0, 255, 0, 255));
    g.FillRect(int(x), int(y), size, size);
}
} // namespace

// The level is shared, but the images are plain pointers that the node does not own: they must
// outlive it.
LabFieldNode::LabFieldNode(const boost::shared_ptr<cLabLevel>& level, const Pictures& pictures)
    : mLevel(level), mPictures(pictures)
{
}

void LabFieldNode::Draw(Plox::Graphics* g, const Plox::PloxMatrix3& matrix)
{
    if (g == nullptr || !mLevel || mPictures.tileSet == nullptr || mLevel->GetWidth() <= 0)
        return;
    cLabLevel& level = *mLevel;
    const Plox::PloxVector2 centre = matrix.GetTranslation();
    // Must come before the list is built, since every sprite position is counted from this origin.
    level.SetOriginFromCentre(centre.x, centre.y);
    const int characterCels =
        mPictures.character != nullptr ? mPictures.character->mNumCols * mPictures.character->mNumRows : 0;
    // The application's clock in milliseconds: the character's picture changes every 100.
    const int ticks = int(Plox::GetGameTimeSeconds() * 1000.0f);
    const std::vector<LabFieldSprite> sprites = BuildLabFieldDrawing(level, ticks, characterCels);

    Plox::Image* const arrowPicture = PictureOf(mPictures.arrow);
    // Keys are drawn by an offset from the node's own place: with the node at x 300, a key wanted
    // at x 460 passes 160.
    const Plox::PloxVector2 keyAt =
        mPictures.key ? mPictures.key->GetAbsolutePosition() : Plox::PloxVector2(0.0f, 0.0f);
    g->SaveState();
    for (const LabFieldSprite& sprite : sprites)
    {
        switch (sprite.kind)
        {
        case LabFieldSprite::Kind::Tile:
            // The mask strips the alpha byte from the tint, leaving 0x8080FF; alpha is passed
            // separately.
            g->SetColor(Plox::Color(int(kLabTileTint & 0xFFFFFFu), 255));
            g->SetTintImages(true);
            g->PaintImageCell(mPictures.tileSet, int(sprite.x - kTileAnchorX), int(sprite.y - kTileAnchorY),
                              sprite.cel);
            // Switched off after each tile so that the pictures that follow keep their own
            // colours.
            g->SetTintImages(false);
            break;
        case LabFieldSprite::Kind::WallOverlay:
            if (mPictures.wallOverlay != nullptr)
                g->PaintImageAtFloat(mPictures.wallOverlay, sprite.x, sprite.y);
            break;
        case LabFieldSprite::Kind::Character:
            if (mPictures.character != nullptr)
                DrawTurnedCel(*g, mPictures.character, sprite.cel, sprite.x, sprite.y, sprite.rotation);
            else
                FillSquare(*g, sprite.x, sprite.y, 8);
            break;
        case LabFieldSprite::Kind::Hint:
        {
            // The sparkle itself is drawn by the screen's particle manager.
            const cLabHint* hint = level.GetHint();
            // The system is moved on every draw, which keeps it on the hint as the hint or the
            // field moves.
            if (hint != nullptr && hint->GetParticle())
                hint->GetParticle()->MoveTo(sprite.x, sprite.y);
            else
                FillSquare(*g, sprite.x, sprite.y, 4);
            break;
        }
        case LabFieldSprite::Kind::Arrow:
            if (arrowPicture != nullptr)
                DrawTurnedCel(*g, arrowPicture, 0, sprite.x, sprite.y, sprite.rotation);
            break;
        case LabFieldSprite::Kind::Key:
            if (mPictures.key)
                mPictures.key->DrawAt(g, sprite.x - keyAt.x, sprite.y - keyAt.y);
            break;
        }
    }
    // Pairs with SaveState above, so the colour set here does not leak into what is drawn next.
    g->RestoreState();
}
