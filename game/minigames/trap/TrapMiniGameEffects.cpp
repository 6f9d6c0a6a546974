// What the trap screen shows: the board's sprites, the arrow buttons and the lever, the stage
// lightnings, and the effects that go with the rules (piece moves, the character's turns, fire,
// crystals, shakes).
#include "game/minigames/trap/TrapMiniGame.h"

#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Image.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransformTree.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/TWidgetUpdatable.h"
#include "game/core/ScreenHost.h"
#include "game/minigames/trap/TrapGeometry.h"
#include "game/minigames/trap/TrapNaming.h"

#include <boost/make_shared.hpp>

namespace
{
// Clip paths in the scene. The arrows have a path of their own outside the tremble clip, so a
// shake has to be given to both.
constexpr const char* kBoardBlocks = "_root.tremble.BoardBlocks";
constexpr const char* kBoardEffects = "_root.tremble.BoardEffects";
constexpr const char* kTremble = "_root.tremble";
constexpr const char* kArrows = "_root.Arrows";
constexpr const char* kStepImage = "IMAGE_MINIGAME_TRAP_STEP_ANIM";
constexpr const char* kStepBackImage = "IMAGE_MINIGAME_TRAP_STEP_BACK_ANIM";
constexpr const char* kPushImage = "IMAGE_MINIGAME_TRAP_PUSH_ANIM";
constexpr const char* kArrowGlow = "IMAGE_MINIGAME_TRAP_ARROW_GLOW";
constexpr const char* kLightning = "IMAGE_LIGHTNING";
constexpr const char* kBolt = "IMAGE_MINIGAME_TRAP_BOLT_2";
// The arrow buttons' size and the turn each is drawn with (up, down, left, right).
constexpr int kArrowWidth = 60;
constexpr int kArrowHeight = 64;
constexpr float kArrowAngles[4] = {0.0f, 180.0f, 90.0f, -90.0f};
// How far the flame sits from the fire figure's centre, in picture units of the tile.
constexpr float kFireMouth = 144.0f / 2.5f;
// Seconds a destroyed piece takes to fade.
constexpr float kBlockFadeTime = 0.5f;
// Seconds the character's turn takes; it runs alongside the slide of the step.
constexpr float kTurnTime = 0.1f;
} // namespace

// Builds a fresh geometry from the current board size and dimension on each call, so the result
// follows BuildBoard's values. A dimension of zero or less is replaced by 1, so the geometry is
// not handed a board without cells. The result is relative to the board's layer, not to the
// screen.
Plox::PloxVector2 TrapMiniGame::CellCentre(int x, int y) const
{
    TrapGeometry geometry;
    geometry.boardSize = mfBoardSize;
    geometry.dimension = miDimension > 0 ? miDimension : 1;
    return geometry.CellCentre(x, y);
}

// When the scene lacks the layer, callers get a detached root clip, made once and kept, so they
// can create children without testing for null.
boost::shared_ptr<Clip> TrapMiniGame::GetBoardBlocks()
{
    if (const auto blocks = RequireClip(kBoardBlocks))
        return blocks;
    // Sprites made without the board's layer are kept out of the scene.
    if (!mErrorBlocks)
        mErrorBlocks = Clip::CreateRootClip("ERROR");
    return mErrorBlocks;
}

// Adds the layer's absolute position to the cell's centre. Particles and the arrows, which are not
// children of the board's layer, need this position; sprites inside the layer take CellCentre.
// Without a scene or a layer the centre comes back unshifted.
Plox::PloxVector2 TrapMiniGame::CellScreenPos(int x, int y) const
{
    Plox::PloxVector2 at = CellCentre(x, y);
    if (mScene != nullptr)
        if (const auto blocks = mScene->GetClipAs(kBoardBlocks))
        {
            const Plox::PloxVector2 origin = blocks->GetAbsolutePosition();
            at = Plox::PloxVector2(at.x + origin.x, at.y + origin.y);
        }
    return at;
}

// Finds a piece's sprite by its cell name. This works only while names follow the pieces:
// AnimateMove renames a sprite to its target cell and FadeClip blanks the name of one that is
// going. The result is null when the scene, the layer or the sprite is absent.
boost::shared_ptr<Clip> TrapMiniGame::BlockClip(int x, int y) const
{
    if (mScene == nullptr)
        return {};
    const auto blocks = mScene->GetClipAs(kBoardBlocks);
    if (!blocks)
        return {};
    const int index = blocks->FindChildIndex(TrapBlockName(x, y));
    return index < 0 ? boost::shared_ptr<Clip>() : boost::dynamic_pointer_cast<Clip>(blocks->GetChild(index));
}

Plox::PloxVector2 TrapMiniGame::FireMouth(int x, int y) const
{
    Plox::PloxVector2 at = CellScreenPos(x, y);
    if (const TrapFireLinePtr line = mBoard.FindFireLine(x, y))
    {
        const float reach = mfTileScale * kFireMouth;
        at = Plox::PloxVector2(at.x + float(TrapDirectionDx(line->direction)) * reach,
                               at.y + float(TrapDirectionDy(line->direction)) * reach);
    }
    return at;
}

// Sets the board size, dimension and tile scale first, because each placement below reads them.
// The floor is laid in a full pass of its own, so every piece's clip is created after all the
// tiles. Floor tiles get no name, which keeps BlockClip from finding them in place of pieces.
void TrapMiniGame::BuildBoard()
{
    Scene* scene = LoadedScene();
    if (scene == nullptr)
        return;
    float size = 0.0f;
    // Written as a negated test so that a NaN size is turned away too; a plain "size <= 0" would
    // let it pass.
    if (!scene->GetFloatVar("BoardSize", size, 0.0f) || !(size > 0.0f))
    {
        // Without a board size no cell has a place: the board is not built, so no arrows
        // either; the HUD still skips or leaves.
        WriteLog("TrapMiniGame: the scene has no positive 'BoardSize'; the board is not built");
        return;
    }
    mfBoardSize = size;
    const int n = mBoard.GetDimension();
    if (n <= 0)
        return;
    miDimension = n;
    const Plox::Image* tile = Picture("IMAGE_MINIGAME_TRAP_BLOCK_RED");
    // One tile picture is scaled to the width of one cell: a board of 600 with 10 cells has 60 a
    // cell, so a picture 150 wide gets 0.4. Piece sprites use the same scale. A missing or empty
    // picture gives 1.
    mfTileScale = tile != nullptr && tile->GetWidth() > 0 ? (size / float(n)) / float(tile->GetWidth()) : 1.0f;

    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            PlaceImage(x, y, TrapFloorImageName(x, y, n), false);
    for (int x = 0; x < n; ++x)
    {
        for (int y = 0; y < n; ++y)
        {
            const TrapPiece& piece = mBoard.At(x, y);
            if (piece.kind == kTrapCharacter)
            {
                // The new sprite is not rotated, so the facing has to start again at up.
                // AnimateCharacter works out each turn from this value, and a stale one would
                // leave the figure turned the wrong way.
                miFacing = kTrapUp;
                mCharacterImage = boost::make_shared<Plox::TImageExRenderable>(Picture(kStepImage));
                // The step animation runs only during a move: AnimateCharacter resumes it and
                // pauses it again.
                mCharacterImage->PauseAnimation();
                PlaceSprite(x, y, true, mCharacterImage);
                CreateArrows(x, y);
                continue;
            }
            const char* image = TrapPieceImageName(piece.kind);
            if (image == nullptr)
                continue;
            PlaceImage(x, y, image, true);
            // Both ends of a pair are crystals, but their offsets have opposite signs, so only the
            // end with the positive one makes the beam and the pair gets a single beam.
            if (piece.kind == kTrapCrystal && piece.distance >= 1)
                CreateCrystalBeam(x, y);
        }
    }
}

boost::shared_ptr<Clip> TrapMiniGame::PlaceImage(int x, int y, const char* image, bool named)
{
    return PlaceSprite(x, y, named, boost::make_shared<Plox::TImageExRenderable>(Picture(image)));
}

boost::shared_ptr<Clip> TrapMiniGame::PlaceSprite(int x, int y, bool named,
                                                  const boost::shared_ptr<Plox::TImageExRenderable>& sprite)
{
    const boost::shared_ptr<Clip> blocks = GetBoardBlocks();
    // The cell's clip turns; the picture inside it carries the tile's scale.
    const boost::shared_ptr<Clip> clip = blocks->CreateChild(Clip::ContentPtr(), named ? TrapBlockName(x, y) : "");
    if (!clip)
    {
        WriteLog("TrapMiniGame: two pieces on cell %s; the second is not shown", TrapBlockName(x, y).c_str());
        return clip;
    }
    const Plox::PloxVector2 centre = CellCentre(x, y);
    clip->SetPosition(centre.x, centre.y);
    if (const auto picture = clip->CreateChild(sprite, "im"))
        picture->SetScale(mfTileScale);
    // The turn goes on the outer clip and leaves the scaled picture alone. A fire figure without a
    // line on the board keeps its unturned picture.
    if (named && mBoard.At(x, y).kind == kTrapFireFigure)
        if (const TrapFireLinePtr line = mBoard.FindFireLine(x, y))
            clip->RotateDegrees(TrapFireFigureAngle(line->direction));
    return clip;
}

// The offset leads from this end to its partner along the column or the row: a vertical crystal at
// (2, 1) with distance 3 has its partner at (2, 4).
void TrapMiniGame::CreateCrystalBeam(int x, int y)
{
    const auto effects = RequireClip(kBoardEffects);
    Plox::Image* image = Picture(kLightning);
    if (!effects || image == nullptr)
        return;
    const TrapPiece& piece = mBoard.At(x, y);
    const int px = piece.vertical ? x : x + piece.distance;
    const int py = piece.vertical ? y + piece.distance : y;
    // The ends are screen positions, while the beam becomes a child of the effects layer, so the
    // layer's own position is taken off each coordinate.
    const Plox::PloxVector2 origin = effects->GetAbsolutePosition();
    const Plox::PloxVector2 from = CellScreenPos(x, y);
    const Plox::PloxVector2 to = CellScreenPos(px, py);
    // The beam lies between the two ends, along the barrier.
    const float midX = (from.x + to.x) / 2.0f - origin.x;
    const float midY = (from.y + to.y) / 2.0f - origin.y;
    const auto beam = effects->AddChildCopy(CreateImageToward(image, midX, midY, to.x - origin.x, to.y - origin.y));
    // FadeBeam looks the beam up by name, so an unnamed beam could not be removed with its
    // crystals.
    if (beam)
        beam->SetName(mBoard.BeamName(x, y));
}

void TrapMiniGame::ShowArrowsOnBoard()
{
    // An arrow shows a step the player may take: none off the board, into a wall, into fire or
    // a crystal barrier, or against a figure that cannot be pushed (the keys still try such a
    // step, and a step into fire still shows why it is refused).
    Scene* scene = LoadedScene();
    // The index k is also the direction passed to the rules: 0 is up, 3 is right. The scene's
    // clips count from 1, so direction 0 belongs to clip "1".
    for (std::size_t k = 0; k < mArrows.size() && k < 4; ++k)
    {
        const bool allowed = mBoard.StepAllowed(int(k));
        mArrows[k]->SetShown(allowed);
        mArrows[k]->SetDisabled(!allowed);
        if (scene != nullptr)
            if (const auto place = scene->GetClipAs(std::string(kArrows) + "." + std::to_string(k + 1)))
                place->SetVisible(allowed);
    }
}

void TrapMiniGame::BoardChanged()
{
    ShowArrowsOnBoard();
}

// Each button sits under a node of its own, and all the nodes hang from mArrowTree, so one move or
// scale of the tree carries every arrow. The scene's arrows clip is placed at the same spot, and
// AnimateMove moves the two together.
void TrapMiniGame::CreateArrows(int characterX, int characterY)
{
    Scene* scene = LoadedScene();
    mArrowsClip = RequireClip(kArrows);
    if (scene == nullptr || !mArrowsClip)
        return;
    mArrowTree = boost::make_shared<Plox::TTransformTree>();
    for (int k = 1; k <= 4; ++k)
    {
        const auto place = scene->GetClipAs(std::string(kArrows) + "." + std::to_string(k));
        // Stops at the first gap instead of skipping it: buttons are appended, and
        // ShowArrowsOnBoard reads an arrow's index as its direction, so a skipped one would shift
        // those after it.
        if (!place)
            break;
        const boost::shared_ptr<Plox::ButtonEx> button =
            AddImageButton("", kArrowGlow, kArrowGlow, kFirstArrowId + k - 1);
        button->EnableExtraImage(false);
        button->Resize(0, 0, kArrowWidth, kArrowHeight);
        const auto node = boost::make_shared<Plox::TTransformTree>();
        node->SetUpdatable(boost::make_shared<Plox::TWidgetUpdatable>(button));
        const Plox::PloxVector2 offset = place->GetPosition();
        node->SetTranslation(offset.x, offset.y);
        // The four arrows share one glow picture, so the node's turn is what points each in its
        // direction.
        node->RotateDegrees(kArrowAngles[k - 1]);
        mArrowTree->AddChild(node);
        mArrows.push_back(button);
    }
    if (mArrows.empty())
        WriteLog("TrapMiniGame: no clip '%s.1' in the scene; the board has no arrows", kArrows);
    // The arrows stand around the character.
    const Plox::PloxVector2 at = CellScreenPos(characterX, characterY);
    // A clip's position is relative to its parent, so the parent's absolute position is taken off;
    // the tree gets the screen position as it is.
    Plox::PloxVector2 origin(0.0f, 0.0f);
    if (const auto parent = boost::dynamic_pointer_cast<Clip>(mArrowsClip->GetParent()))
        origin = parent->GetAbsolutePosition();
    mArrowsClip->SetPosition(at.x - origin.x, at.y - origin.y);
    mArrowTree->SetTranslation(at.x, at.y);
    // PulseArrows keeps posting itself, so starting it again for a rebuilt board would run two
    // pulses on the same tree.
    if (!mbArrowsPulsing)
    {
        mbArrowsPulsing = true;
        PulseArrows();
    }
}

// One round lasts a second: the first controller scales for half a second, then the second runs
// for as long with the opposite sign.
void TrapMiniGame::PulseArrows()
{
    if (mArrowTree)
    {
        AddScaleController(mArrowTree, 0.2f, 0.5f, 0.0f, false);
        AddScaleController(mArrowTree, -0.2f, 0.5f, 0.5f, false);
    }
    // Posted even when there is no tree, so the loop goes on and takes up a tree that is made
    // later.
    AddScreenCommand([this] { PulseArrows(); }, 0.0f, 1.0f);
}

// Drops the old lever first, so repeated calls do not pile up buttons. A scene without the lever's
// clip ends up with no lever.
void TrapMiniGame::CreateLever()
{
    DropLever();
    if (!RequireClip("_root.tremble.Lever"))
        return;
    mLever = SpawnButton("tremble.Lever", "LeverBtnDef");
    mLever->EnableExtraImage(false);
    if (mLever->GetId() != kLeverId)
        WriteLog("TrapMiniGame: the lever's button has id %d, not %d; it does nothing", mLever->GetId(), kLeverId);
}

// Starts one self-renewing lightning for each stage still left. Commands pending from an earlier
// call are cancelled first, or two chains would redraw the same stage.
void TrapMiniGame::ShowStageLightnings()
{
    mbLightningStop = false;
    for (CommandPtr& command : mLightningCommands)
    {
        if (command)
            CancelScreenCommand(command);
        command.reset();
    }
    for (int i = 0; i < 3; ++i)
    {
        // Lightnings go out from the first one on: with two stages left, index 0 is skipped while
        // 1 and 2 run.
        if (i < 3 - miStagesLeft)
            continue;
        const std::string post = "_root.tremble.stage_" + std::to_string(i + 1);
        const auto a = RequireClip(post + "a");
        const auto b = RequireClip(post + "b");
        // The starts are spread over 0, 0.2 and 0.4 seconds, so the lightnings do not all appear
        // at once.
        if (a && b)
            StageLightning(i, a->GetAbsolutePosition(), b->GetAbsolutePosition(), 0.2f * float(i));
    }
}

// Each run removes the previous bolt and glow, draws new ones and calls this method again with a
// random delay. The newest command is kept in mLightningCommands, because that is the one
// ShowStageLightnings has to cancel. The ends a and b are absolute positions.
void TrapMiniGame::StageLightning(int i, Plox::PloxVector2 a, Plox::PloxVector2 b, float delay)
{
    mLightningCommands[i] = AddScreenCommand(
        [this, i, a, b]
        {
            Scene* scene = LoadedScene();
            const auto bolts = scene != nullptr ? scene->GetClipAs("_root.tremble.StageLightnings") : nullptr;
            const auto glows = scene != nullptr ? scene->GetClipAs("_root.tremble.LightningsOnStage") : nullptr;
            if (!bolts || !glows)
                return;
            const std::string first = "1." + std::to_string(i);
            const std::string second = "2." + std::to_string(i);
            // The old pictures go before the stop test below, so a lightning that stops leaves
            // nothing on the screen.
            bolts->RemoveChild(first);
            glows->RemoveChild(second);
            // Index i counts from 0 and miStage is compared as counting from 1, so only the
            // current stage's lightning stops. Returning here posts no further run, which ends the
            // chain until ShowStageLightnings starts it anew.
            if (mbLightningStop && i + 1 == miStage)
                return;
            const auto show = [this, &a, &b](const boost::shared_ptr<Clip>& parent, const char* image,
                                             const std::string& name)
            {
                Plox::Image* picture = Picture(image);
                if (picture == nullptr)
                    return;
                // The bolt and the glow have different parents, so the shared ends are converted
                // for each parent separately.
                const Plox::PloxVector2 origin = parent->GetAbsolutePosition();
                const float midX = (a.x + b.x) / 2.0f - origin.x;
                const float midY = (a.y + b.y) / 2.0f - origin.y;
                if (const auto clip = parent->AddChildCopy(
                        CreateImageToward(picture, midX, midY, b.x - origin.x, b.y - origin.y)))
                    clip->SetName(name);
            };
            show(bolts, kBolt, first);
            show(glows, kLightning, second);
            StageLightning(i, a, b, Plox::RandomFloat(0.5f) + 0.1f);
        },
        0.0f, delay);
}

void TrapMiniGame::NewBoardEffects()
{
    if (!RequireClip(kBoardEffects))
        return;
    for (int x = 0; x < mBoard.GetDimension(); ++x)
        for (int y = 0; y < mBoard.GetDimension(); ++y)
        {
            const int kind = mBoard.At(x, y).kind;
            if (kind == kTrapEmpty || kind == kTrapCharacter)
                continue;
            const Plox::PloxVector2 at = CellScreenPos(x, y);
            SpawnParticle("PARTICLE_TRAP_NEW_LEVEL", at.x, at.y, true);
        }
}

void TrapMiniGame::SetCharacterPicture(const char* image)
{
    if (mCharacterImage)
        mCharacterImage->SetImage(Picture(image));
}

// Plays one step: picture, step animation, turn and slide. A delayed step posts itself again with
// a delay of zero, so the facing and the picture are read and changed when the step begins; with
// several steps queued, each then turns from where the one before it left off.
void TrapMiniGame::AnimateCharacter(const boost::shared_ptr<Clip>& clip, float dx, float dy, float time, float delay,
                                    bool pushLook, bool backLook, int step)
{
    if (!clip)
        return;
    if (delay > 0.0f)
    {
        AddScreenCommand([this, clip, dx, dy, time, pushLook, backLook, step]
                         { AnimateCharacter(clip, dx, dy, time, 0.0f, pushLook, backLook, step); },
                         0.0f, delay);
        return;
    }
    if (pushLook || backLook)
    {
        // The push picture wins if both looks are asked for.
        SetCharacterPicture(pushLook ? kPushImage : kStepBackImage);
        // The step picture comes back 0.01 seconds before the end, so this command does not undo
        // the picture of a step that starts right at the end.
        AddScreenCommand([this] { SetCharacterPicture(kStepImage); }, 0.0f, time - 0.01f);
    }
    if (mCharacterImage)
    {
        // The commands hold this sprite itself, so the one that was started is also the one
        // paused, even if the board is rebuilt meanwhile and mCharacterImage changes.
        const auto image = mCharacterImage;
        image->ResumeAnimation();
        image->RestartAnimation();
        AddScreenCommand(
            [image]
            {
                image->RestartAnimation();
                image->PauseAnimation();
            },
            0.0f, time - 0.05f);
    }
    // A step back is walked without turning, so miFacing stays as it is too.
    if (!backLook && IsTrapDirection(step))
    {
        // The controller takes a speed, so the angle is divided by the time: a turn of 90 degrees
        // in 0.1 seconds runs at 900 a second. The facing is updated at once, before the turn has
        // played.
        const int angle = TrapTurnAngle(miFacing, step, mTurnRandom.Next());
        if (angle != 0)
            AddRotationController(clip->GetTransform(), float(angle) / kTurnTime, kTurnTime, 0.0f, false);
        miFacing = step;
    }
    AddMoveController(clip->GetTransform(), dx / time, dy / time, time, 0.0f, false);
}

void TrapMiniGame::Tremble(const boost::shared_ptr<Plox::TTransform>& transform, float delay)
{
    Shake(transform, 10, 30.0f, delay);
}

// The count must be even for the transform to end where it began. With 10 and 30, each move covers
// 1.5 units (30 * 0.05 or 15 * 0.1); the strong rounds leave +1.5 and the weak ones -1.5. An odd
// count would leave one move over.
void TrapMiniGame::Shake(const boost::shared_ptr<Plox::TTransform>& transform, int count, float amplitude,
                         float delay)
{
    if (!transform)
        return;
    // The flag goes up when the shake starts, not when it is asked for.
    if (delay > 0.0f)
        AddScreenCommand([this] { mbShaking = true; }, 0.0f, delay);
    else
        mbShaking = true;
    // Steps back and forth that add up to nothing: strong and short first, then weaker and longer.
    float at = delay;
    for (int i = 0; i < count; ++i)
    {
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        const bool strong = i < count / 2;
        const float speed = sign * (strong ? amplitude : amplitude / 2.0f);
        const float time = strong ? 0.05f : 0.1f;
        AddMoveController(transform, speed, 0.0f, time, at, false);
        at += time;
        AddMoveController(transform, 0.0f, speed, time, at, false);
        at += time;
    }
    AddMoveController(transform, 0.0f, 0.0f, 0.1f, at, false);
    at += 0.1f;
    // Lowered just after the last controller has ended, so the flag covers the whole shake.
    AddScreenCommand([this] { mbShaking = false; }, 0.0f, at + 0.01f);
}

// Blanks the name first, so lookups by cell or beam name no longer find the clip while it fades.
// It is then made transparent step by step and removed from its parent at the end.
void TrapMiniGame::FadeClip(const boost::shared_ptr<Clip>& clip)
{
    if (!clip)
        return;
    clip->SetName("");
    const auto left = boost::make_shared<float>(kBlockFadeTime);
    // The commands hold the clip weakly: if it is gone before the fade ends, they do nothing.
    const boost::weak_ptr<Clip> weak = clip;
    const CommandPtr command = AddScreenUpdateCommand(
        [weak, left](float dt)
        {
            *left -= dt;
            // The alpha follows the time left: 0.25 of 0.5 seconds gives 127. The last frame can
            // overshoot, and the maximum keeps the alpha from going below zero.
            if (const auto faded = weak.lock())
                faded->SetOwnColor(Plox::Color(255, 255, 255, int(255.0f * std::max(*left, 0.0f) / kBlockFadeTime)));
        },
        kBlockFadeTime, 0.0f);
    command->AddOnFinish(
        [weak]
        {
            if (const auto faded = weak.lock())
                if (const auto parent = boost::dynamic_pointer_cast<Clip>(faded->GetParent()))
                    parent->RemoveChildClip(faded);
        });
}

// --- TrapEffects ---

bool TrapMiniGame::IsBoardShown() const
{
    // Arrows are made only while the board is built, so having some stands for a built board.
    return LoadedScene() != nullptr && !mArrows.empty();
}

bool TrapMiniGame::HasScene() const
{
    return LoadedScene() != nullptr;
}

void TrapMiniGame::Post(float delay, boost::function<void()> action)
{
    AddScreenCommand(action, 0.0f, delay);
}

void TrapMiniGame::PlaySound(const std::string& name, float delay)
{
    if (delay > 0.0f)
        PlaySoundNamedDelayed(delay, name, 0, 1.0, false, -1.0f, false);
    else
        PlaySimple(name);
}

// Renames the sprite at once but slides it after the move's delay, so a lookup by cell finds it at
// its target before it gets there. The character's move also carries the arrows along.
void TrapMiniGame::AnimateMove(const TrapPieceMove& move)
{
    if (LoadedScene() == nullptr || miDimension <= 0)
        return;
    const float cell = mfBoardSize / float(miDimension);
    const float dx = float(move.toX - move.fromX) * cell;
    const float dy = float(move.toY - move.fromY) * cell;
    // The direction is read from the sign of the shift, columns before rows; a move without a
    // shift would count as up.
    const int step = move.toX > move.fromX   ? kTrapRight
                     : move.toX < move.fromX ? kTrapLeft
                     : move.toY > move.fromY ? kTrapDown
                                             : kTrapUp;
    // Input waits for every move to end; a key pressed meanwhile is dropped.
    ++miMovesRunning;
    AddScreenCommand(
        [this]
        {
            // Keeps the counter from falling below zero if it was set back while this command was
            // waiting.
            if (miMovesRunning > 0)
                --miMovesRunning;
        },
        0.0f, move.delay + kMoveTime);

    const boost::shared_ptr<Clip> clip = BlockClip(move.fromX, move.fromY);
    if (clip)
        clip->SetName(TrapBlockName(move.toX, move.toY));
    if (move.isCharacter)
    {
        PlaySound("SOUND_MINIGAME_TRAP_MOVING", move.delay);
        // The arrows clip and the button tree are separate, so both get the same move; with only
        // one of them moved, the buttons and their scene clips would drift apart.
        if (mArrowsClip)
            AddMoveController(mArrowsClip->GetTransform(), dx / kMoveTime, dy / kMoveTime, kMoveTime, move.delay,
                              false);
        if (mArrowTree)
            AddMoveController(mArrowTree, dx / kMoveTime, dy / kMoveTime, kMoveTime, move.delay, false);
        AnimateCharacter(clip, dx, dy, kMoveTime, move.delay, move.pushLook, move.backLook, step);
        return;
    }
    if (clip)
        AddMoveController(clip->GetTransform(), dx / kMoveTime, dy / kMoveTime, kMoveTime, move.delay, false);
    PlaySoundNamedDelayed(move.delay + 0.1f, "SOUND_MINIGAME_TRAP_MOVE_LOOP", 0, 1.0, true, 0.3f, true);
    PlaySound("SOUND_MINIGAME_TRAP_MOVE_START", move.delay);
}

void TrapMiniGame::ShowSceneText(const std::string& name, float seconds)
{
    if (Scene* scene = LoadedScene())
        ShowTimedMessage(scene->GetWideString(name, std::wstring()), seconds);
}

void TrapMiniGame::ShowLocalizedText(const std::string& key, float seconds)
{
    if (mHost != nullptr)
        ShowTimedMessage(mHost->LookupText(key), seconds);
}

void TrapMiniGame::FireAtCharacter(int x, int y)
{
    const Plox::PloxVector2 at = FireMouth(x, y);
    SpawnParticle("PARTICLE_TRAP_TESK_ON_LINE", at.x, at.y, true);
}

// Stores the flame under the figure's cell, the key by which StopFlame finds it from the fire
// line.
void TrapMiniGame::LightFireFigure(int x, int y)
{
    const Plox::PloxVector2 at = FireMouth(x, y);
    if (const auto flame = SpawnParticle("PARTICLE_TRAP_FIRE_ON_FIGURE", at.x, at.y, true))
        mFlames[{x, y}] = flame;
}

void TrapMiniGame::StopFlame(const TrapFireLine& line)
{
    const auto found = mFlames.find({line.x, line.y});
    if (found != mFlames.end() && found->second)
        found->second->StopEmitting();
}

// Distance over time always comes out as one board size a second: on a board of 600 with 10 cells,
// a reach of 3 is 180 units in 0.3 seconds. The test for a positive reach also prevents a division
// by zero.
void TrapMiniGame::FlyFireball(const TrapFireLine& line)
{
    if (miDimension <= 0 || line.reach <= 0)
        return;
    const Plox::PloxVector2 start = CellScreenPos(line.x, line.y);
    const auto ball = SpawnParticle("PARTICLE_TRAP_FIRE_FIGURE", start.x, start.y, true);
    if (!ball)
        return;
    // The ball covers the line's reach in reach / n seconds.
    const float time = float(line.reach) / float(miDimension);
    const float distance = float(line.reach) * mfBoardSize / float(miDimension);
    const float vx = float(TrapDirectionDx(line.direction)) * distance / time;
    const float vy = float(TrapDirectionDy(line.direction)) * distance / time;
    // The ball is given absolute positions, so the running position is shared state that each
    // frame adds to.
    const auto at = boost::make_shared<Plox::PloxVector2>(start);
    AddScreenUpdateCommand(
        [ball, at, vx, vy](float dt)
        {
            *at = Plox::PloxVector2(at->x + vx * dt, at->y + vy * dt);
            ball->MoveEmitterTo(at->x, at->y, true);
        },
        time, 0.0f);
    // Both times count from the launch. A reach of at most the board's dimension takes no more
    // than a second, so the ball then arrives before it stops emitting.
    AddScreenCommand([ball] { ball->StopEmitting(); }, 0.0f, 1.0f);
    AddScreenCommand([ball] { ball->Stop(true); }, 0.0f, 2.0f);
}

void TrapMiniGame::FadeBlock(int x, int y)
{
    FadeClip(BlockClip(x, y));
}

// A beam that is already fading has lost its name, so a second call finds nothing to fade.
void TrapMiniGame::FadeBeam(const std::string& beamName)
{
    if (const auto effects = RequireClip(kBoardEffects))
    {
        const int index = effects->FindChildIndex(beamName);
        if (index >= 0)
            FadeClip(boost::dynamic_pointer_cast<Clip>(effects->GetChild(index)));
    }
}

void TrapMiniGame::Tremble()
{
    if (const auto tremble = RequireClip(kTremble))
        Tremble(tremble->GetTransform(), 0.0f);
    if (mArrowsClip)
        Tremble(mArrowsClip->GetTransform(), 0.0f);
}

void TrapMiniGame::SpawnBlockParticle(const std::string& name, int x, int y)
{
    const Plox::PloxVector2 at = CellScreenPos(x, y);
    SpawnParticle(name, at.x, at.y, true);
}

void TrapMiniGame::CrystalPairDestroyed()
{
    if (miStage == 2)
        Tutorial(3);
}

// The advice callback is passed only in a tutorial run; otherwise an empty one goes along with the
// text.
void TrapMiniGame::ShowDeadEnd(int x, int y)
{
    Scene* scene = LoadedScene();
    if (scene == nullptr)
        return;
    const Callback advice = IsTutorialRun() ? Callback([this] { Tutorial(3); }) : Callback();
    ShowTimedMessageWithCallback(scene->GetWideString("Restart", std::wstring()), 0.2f, advice);
    // A blinking hand on the figure until the stage is loaded again.
    Plox::Image* hand = Picture("IMAGE_MINIGAME_TRAP_HAND");
    if (hand == nullptr)
        return;
    const auto blink = AddPulsingFaderController(hand, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, true, nullptr);
    // The hand has no name, so BlockClip cannot take it for a piece. GetBoardBlocks returns a clip
    // even without the board's layer and can be used unchecked.
    const boost::shared_ptr<Clip> clip = GetBoardBlocks()->CreateChild(Clip::ContentPtr(), "");
    const Plox::PloxVector2 centre = CellCentre(x, y);
    clip->SetPosition(centre.x, centre.y);
    if (const auto picture = clip->CreateChild(blink, "im"))
        picture->SetScale(mfTileScale);
}

void TrapMiniGame::SpawnHintParticle(int x, int y)
{
    const Plox::PloxVector2 at = CellScreenPos(x, y);
    SpawnParticle("PARTICLE_TRAP_HINT", at.x, at.y, true);
}
