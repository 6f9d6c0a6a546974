// What the hidden-matching board shows: the pieces falling into place and thrown away, the
// plates opening and closing, the symbols fading, the burst of a found pair, its points flying
// to the stage counter, and the counters of the stages completed.
#include "game/minigames/hiddenmatching/HiddenMatchingElements.h"

#include "framework/base/Format.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Path.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/TSimplePhysic.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ScreenHost.h"
#include "game/minigames/hiddenmatching/HiddenMatchingCellButton.h"

#include <boost/weak_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace
{
// CreateBoardCell compares its picture with this text to decide whether the node gets a name.
// BuildBoard spells the same text out itself, so the two must stay equal or GetPlate finds no
// plate.
constexpr const char* kPlate = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_GOLDEN_PLATE";
constexpr const char* kFace = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_FACE";
constexpr const char* kRevealSound = "SOUND_HIDDEN_EL_CHEST_REVEAL";
constexpr const char* kHideSound = "SOUND_HIDDEN_EL_CHEST_HIDE";
// The shared body physics while the board moves: a floor far below the window, so no piece
// bounces in sight.
constexpr float kGravity = 20.0f;
constexpr float kFloorY = 2000.0f;
// Bodies are 2 x 2 pixels: the pieces never touch a wall.
constexpr float kBodySize = 2.0f;
constexpr float kSymbolDelay = 0.5f;
constexpr float kSymbolFadeIn = 0.3f;
constexpr float kSymbolFadeOut = 0.4f;
constexpr float kMatchedFadeOut = 1.0f;
constexpr float kPointsFlightTime = 1.5f;
constexpr float kPointsArcExtra = 100.0f;
constexpr float kCountersAgain = 2.0f;
constexpr float kCounterOnAgain = 1.0f;

// Counters are numbered from 1, while miStage counts completed stages from 0.
std::string CounterPath(int stage)
{
    return Plox::FormatText("_root.StageCounter.%d", stage);
}
} // namespace

Plox::PloxVector2 HiddenMatchingElements::CellCenter(int col, int line) const
{
    return HiddenMatchingBoard::CellCentre(mPlacement, col, line);
}

HiddenMatchingElements::ClipPtr HiddenMatchingElements::RequireClip(const std::string& path)
{
    // The set remembers each path already reported, so a missing clip is logged once however often
    // its effect is asked for. Callers get an empty pointer and must check it.
    const ClipPtr clip = mScene != nullptr ? mScene->GetClipAs(path) : ClipPtr();
    if (!clip && mMissingClips.insert(path).second)
        WriteLog("HiddenMatchingElements: no clip '%s' in the scene; its effect is left out", path.c_str());
    return clip;
}

Plox::Image* HiddenMatchingElements::Picture(const std::string& name) const
{
    return mHost != nullptr ? mHost->FindImage(name) : nullptr;
}

std::string HiddenMatchingElements::SymbolImage(int kind)
{
    // Kinds start at 0 and pictures at 1: kind 0 shows SYMBOL_1 and kind 11 shows SYMBOL_12.
    return Plox::FormatText("IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_SYMBOL_%d", kind + 1);
}

HiddenMatchingElements::ClipPtr HiddenMatchingElements::CreateBoardCell(const char* image, int col, int line)
{
    const ClipPtr board = RequireClip("_root.Board");
    if (!board)
        return {};
    // Only the plates are named: "<col>-<line>" finds a cell's plate.
    const std::string name = image == std::string(kPlate) ? Plox::FormatText("%d-%d", col, line) : std::string();
    // The node becomes a child of the board clip, which is what lets MoveBoardPieces move it and
    // ClearBoard remove it along with all the others.
    const ClipPtr node = board->CreateChild(Clip::ContentPtr(new Plox::TImageExRenderable(Picture(image))), name);
    if (!node)
        return {};
    node->TranslateBy(CellCenter(col, line));
    node->ScaleBy(mPlacement.scale);
    return node;
}

// Fills the cell left over when the board has an odd number of cells. It has no entry in mElements
// and no button, so it can't be picked, but it falls and is thrown with the other pieces.
void HiddenMatchingElements::CreateCentrePiece(int col, int line)
{
    if (const ClipPtr node = CreateBoardCell(kFace, col, line))
        node->RotateDegrees(45.0f);
}

void HiddenMatchingElements::CreateSymbol(Element& element)
{
    const ClipPtr board = RequireClip("_root.Board");
    if (!board)
        return;
    element.mSymbol = board->CreateChild(
        Clip::ContentPtr(new Plox::TImageExRenderable(Picture(SymbolImage(element.miKind)))), "");
    element.mSymbol->TranslateBy(CellCenter(element.miCol, element.miRow));
    element.mSymbol->ScaleBy(mPlacement.scale);
    // The symbol stays hidden until ShowSymbol gives it a fading picture and turns it visible.
    element.mSymbol->SetVisible(false);
}

void HiddenMatchingElements::CreateButton(int index)
{
    Element* element = ElementAt(index);
    if (element == nullptr)
        return;
    const Plox::PloxVector2 at = CellCenter(element->miCol, element->miRow);
    const float side = HiddenMatchingBoard::kCellSize * mPlacement.scale;
    // At scale 1 the side is 120 and half the diagonal about 84.9. With a gap of 5 the line step
    // is about 89.9, so the button is 120 wide and 89 high.
    const float halfDiagonal = side * std::sqrt(2.0f) / 2.0f;
    // As wide as a cell and as tall as the step between two lines: the buttons of neighbouring
    // cells never overlap, and each takes the presses inside its own diamond.
    const float lineStep = halfDiagonal + mPlacement.scale * HiddenMatchingBoard::CellGap(mPlacement.scale);
    const int width = int(side);
    const int height = int(std::min(side, lineStep));
    const int x = int(float(int(at.x)) - side / 2.0f);
    const int y = int(at.y - float(height) / 2.0f);
    // The id carries the element's index, which OnElementButton subtracts out again. The diamond's
    // centre is given relative to the truncated corner, so rounding x and y to whole pixels
    // doesn't shift the area that takes presses.
    const boost::shared_ptr<HiddenMatchingCellButton> button(new HiddenMatchingCellButton(
        kFirstButtonId + index, this, at.x - float(x), at.y - float(y), halfDiagonal));
    button->SetShowsHandCursor(true);
    if (Plox::WidgetManager* manager = GetManager())
        manager->InsertChild(button.get());
    button->Resize(x, y, width, height);
    // The clips draw the cell, so the button itself is hidden and takes presses only because hits
    // are allowed while hidden. OnMatch withdraws that permission for a found pair.
    button->SetShown(false);
    button->SetHitWhenHidden(true);
    // The element owns the button while the manager has just a plain pointer to it, so
    // DetachButtons must run before the element is dropped.
    element->mButton = button;
}

// Gives every child of the board clip a falling body of its own, whether hole, plate, symbol or
// centre piece. Dropping in and throwing away share the same gravity and differ in the starting
// height and speed.
void HiddenMatchingElements::MoveBoardPieces(bool dropIn)
{
    // The body physics is shared: other games set it their own way.
    Plox::TSimplePhysic::SetGravity(kGravity);
    Plox::TSimplePhysic::sLeftWallX = 0.0f;
    Plox::TSimplePhysic::sRightWallX = float(mHost != nullptr ? mHost->GetWidth() : 1024);
    Plox::TSimplePhysic::SetFloorY(kFloorY);
    const ClipPtr board = RequireClip("_root.Board");
    if (!board)
        return;
    for (int i = 0; i < board->GetChildCount(); ++i)
    {
        const Clip::ClipBasePtr node = board->GetChild(i);
        if (!node)
            continue;
        // A thrown piece keeps the full time. A dropped one loses up to a second at random, so the
        // pieces don't all land together.
        float seconds = kBoardMoveTime;
        if (dropIn)
        {
            // Lifted by the fall of t seconds, the piece lands on its cell t seconds from now.
            seconds = kBoardMoveTime - Plox::RandomFloat(1.0f);
            // The lift is the distance fallen from rest, 0.5 * 20 * t * t: a piece falling for 1
            // second starts 10 units up, one falling for 2 seconds 40 units. Negative y is up.
            node->Translate(0.0f, -Plox::TSimplePhysic::ScaleToScreen(0.5f * kGravity * seconds * seconds));
        }
        const boost::shared_ptr<Plox::TSimplePhysic> body(new Plox::TSimplePhysic(kBodySize, kBodySize, node));
        // Thrown up at 8 to 12 units a second, the piece falls out of the window.
        if (!dropIn)
            body->SetVelocityXY(0.0f, Plox::RandomFloat(4.0f) - 12.0f);
        Plox::AddBouncingBodyCommand(body, mCommands, seconds);
    }
}

float HiddenMatchingElements::DropInBoard()
{
    MoveBoardPieces(true);
    return kBoardMoveTime;
}

// Returns the time the pieces need to leave. OnStageFinished and FinishSkip wait that long before
// they start the next stage or win.
float HiddenMatchingElements::ThrowAwayBoard()
{
    MoveBoardPieces(false);
    return kBoardMoveTime;
}

boost::shared_ptr<Plox::TImageExRenderable> HiddenMatchingElements::GetPlate(int col, int line) const
{
    if (mScene == nullptr)
        return {};
    // Finds the plate by the "<col>-<line>" name from CreateBoardCell. The cast gives an empty
    // pointer if the clip's content is of another type.
    const ClipPtr node = mScene->GetClipAs(Plox::FormatText("_root.Board.%d-%d", col, line));
    return node ? boost::dynamic_pointer_cast<Plox::TImageExRenderable>(node->GetContent())
                : boost::shared_ptr<Plox::TImageExRenderable>();
}

// One animation serves both ways: played forwards it opens the plate, reversed it closes it.
// Returns false when there is no such element or plate.
bool HiddenMatchingElements::PlayPlate(int index, bool reversed)
{
    const Element* element = ElementAt(index);
    if (element == nullptr)
        return false;
    const auto plate = GetPlate(element->miCol, element->miRow);
    if (!plate)
        return false;
    plate->mReverse = reversed;
    plate->Play();
    return true;
}

void HiddenMatchingElements::RevealElement(int index, bool withSound)
{
    PlayPlate(index, false);
    // Posted as a board step, so if the board is replaced within the delay, the index isn't
    // applied to an element of the new board. SkipGame reveals everything without sound, which
    // spares one sound per element.
    PostBoardStep(kSymbolDelay, [this, index] { ShowSymbol(index); });
    if (withSound)
        PlaySoundNamed(kRevealSound, 0, 1.0, false, -1.0f, false);
}

void HiddenMatchingElements::ShowSymbol(int index)
{
    const Element* element = ElementAt(index);
    if (element == nullptr || !element->mSymbol)
        return;
    // A new fader replaces the old content, so each reveal starts its fade from the beginning,
    // even after HideElement has left a faded-out one there.
    element->mSymbol->SetContent(
        AddFaderController(Picture(SymbolImage(element->miKind)), kSymbolFadeIn, 0.0f, 0.0f, 1.0f, 1.0f, nullptr));
    element->mSymbol->SetVisible(true);
}

// Reverses RevealElement at once, without a delay: the symbol fades out while the plate closes
// over it. The clip stays visible, since it is the fader that makes the symbol disappear.
void HiddenMatchingElements::HideElement(int index)
{
    PlayPlate(index, true);
    if (const Element* element = ElementAt(index); element != nullptr && element->mSymbol)
    {
        element->mSymbol->SetContent(AddFaderController(Picture(SymbolImage(element->miKind)), 0.0f,
                                                        kSymbolFadeOut, 0.0f, 1.0f, 1.0f, nullptr));
        element->mSymbol->SetVisible(true);
    }
    PlaySoundNamed(kHideSound, 0, 1.0, false, -1.0f, false);
}

// Runs some time after OnMatch, which passes the indices and the stage along. It fades both
// pieces, starts a burst on each symbol and then sends the points off.
void HiddenMatchingElements::OnPairMatched(int a, int b, int stageOfPair)
{
    const int pair[2] = {a, b};
    for (const int index : pair)
        if (const Element* element = ElementAt(index); element != nullptr && element->mSymbol)
            element->mSymbol->SetContent(AddFaderController(Picture(SymbolImage(element->miKind)), 0.0f,
                                                            kMatchedFadeOut, 0.0f, 1.0f, 1.0f, nullptr));
    // The plate stays open on its last frame and fades away.
    for (const int index : pair)
    {
        const Element* element = ElementAt(index);
        if (element == nullptr || !element->mPlate)
            continue;
        const boost::shared_ptr<Plox::TImageExRenderable> open(new Plox::TImageExRenderable(
            AddFaderController(Picture(kPlate), 0.0f, kMatchedFadeOut, 0.0f, 1.0f, 1.0f, nullptr)));
        // Frames count from 0, so a plate of 10 frames is set to frame 9; the max keeps the index
        // at 0 when there are no frames. Stopping afterwards holds that frame.
        open->PlayFrom(int16_t(std::max(open->GetFrameCount() - 1, 0)));
        open->StopAnimation();
        element->mPlate->SetContent(open);
    }
    // Each AttachParticle call overwrites this, so it ends as the duration of the second burst, or
    // 0 if that one couldn't be created. The points leave after that time. The bursts hang on the
    // symbols and go when the board does.
    float burst = 0.0f;
    for (const int index : pair)
        if (const Element* element = ElementAt(index); element != nullptr)
            AttachParticle("PARTICLE_HIDDEN_EL_CHEST_MATCH", element->mSymbol, burst);
    const Element* first = ElementAt(a);
    const Element* second = ElementAt(b);
    if (first == nullptr || second == nullptr)
        return;
    // A board without its clip has no symbols: the points start from the cells.
    const auto placeOf = [this](const Element& element)
    {
        return element.mSymbol ? element.mSymbol->GetAbsolutePosition() : CellCenter(element.miCol, element.miRow);
    };
    const Plox::PloxVector2 fromA = placeOf(*first);
    const Plox::PloxVector2 fromB = placeOf(*second);
    // The positions are copied and the step is posted without the board check: the last pair's
    // points may still be on their way when the next board replaces this one, and they must count
    // all the same.
    Post(burst, [this, fromA, fromB, stageOfPair] { FlyPointsToCounter(fromA, fromB, stageOfPair); });
}

void HiddenMatchingElements::FlyPointsToCounter(Plox::PloxVector2 fromA, Plox::PloxVector2 fromB, int stageOfPair)
{
    const int counter = miStage == 0 ? 1 : 2;
    const ClipPtr target = RequireClip(CounterPath(counter));
    // Without the counter clip the target is the second piece's own place. Its flight then has no
    // distance, FlyPoints returns 0 and the pair scores without waiting for a flight.
    const Plox::PloxVector2 to = target ? target->GetAbsolutePosition() : Plox::PloxVector2(fromB);
    FlyPoints(fromA, to, true);
    const std::string image = CounterPath(counter) + ".image";
    // The image goes on at 0.5, 1.0 and 1.5 seconds and off 0.3 seconds after each, so the last
    // blink ends dark at 1.8. ShowStageCounters at 2.0 then lights the counters of completed
    // stages again.
    for (float t = 0.5f; t < 2.0f; t += 0.5f)
    {
        SetClipEnabledDelayed(image, t, true);
        SetClipEnabledDelayed(image, t + 0.3f, false);
    }
    Post(kCountersAgain, [this] { ShowStageCounters(); });
    const float flight = FlyPoints(fromB, to, false);
    // The pair scores when its second particle arrives, by the stage it was found in.
    Post(flight, [this, to, stageOfPair] { OnPointsArrived(to, stageOfPair); });
}

// Returns the seconds until the particle arrives, which the caller uses to time the score.
float HiddenMatchingElements::FlyPoints(Plox::PloxVector2 from, Plox::PloxVector2 to, bool clockwise)
{
    const ClipPtr root = RequireClip("_root");
    float duration = 0.0f;
    const ClipPtr node = AttachParticle("PARTICLE_HIDDEN_EL_CHEST_POINTS", root, duration);
    // Without a particle the usual flight time is still returned, so the points arrive on schedule
    // unseen.
    if (!node)
        return kPointsFlightTime;
    node->SetAbsolutePosition(from.x, from.y);
    // The offset from the start to the target, not a point in the scene.
    const Plox::PloxVector2 way(to.x - from.x, to.y - from.y);
    const float distance = std::sqrt(way.x * way.x + way.y * way.y);
    float flight = 0.0f;
    // Start and target in the same place need no walker; the flight stays 0 and the particle is
    // removed with no delay.
    if (distance > 0.0f)
    {
        const boost::shared_ptr<PathWalker> walker(new PathWalker(node));
        // A circle through both points needs a radius of at least half their distance. The extra
        // 100 keeps it above that and flattens the arc: 400 pixels apart gives a radius of 300.
        walker->AddCirclePath(
            CirclePath(kPointsFlightTime, way, distance / 2.0f + kPointsArcExtra, clockwise, true));
        AddPathWalkerCommand(walker, mCommands, 0.0f);
        flight = walker->GetTotalDuration();
    }
    RemoveLater(root, node, flight);
    return flight;
}

void HiddenMatchingElements::ShowStageCounters()
{
    // With no stage completed the loop doesn't run and nothing is lit.
    for (int i = 1; i <= std::min(miStage, kStages); ++i)
    {
        const std::string image = CounterPath(i) + ".image";
        SetClipEnabled(image, true);
        // Switching on a second time relights the image if a blink posted by FlyPointsToCounter
        // has turned it off in the meantime.
        SetClipEnabledDelayed(image, kCounterOnAgain, true);
        float duration = 0.0f;
        AttachParticle("PARTICLE_HIDDEN_EL_CHEST_COUNTER", RequireClip(CounterPath(i) + ".particle"), duration);
    }
}

HiddenMatchingElements::ClipPtr HiddenMatchingElements::AttachParticle(const char* particle, const ClipPtr& parent,
                                                                       float& duration)
{
    // Set first, so every failure leaves 0 and callers can use the value as a delay without
    // checking the returned clip.
    duration = 0.0f;
    if (!parent)
        return {};
    const auto system = TGameBaseWidget::CreateParticleSystem(particle, 0.0f, 0.0f);
    if (!system)
        return {};
    duration = system->GetDuration();
    return parent->CreateChild(Clip::ContentPtr(new Plox::TParticleControler(system, false)), "");
}

void HiddenMatchingElements::RemoveLater(const ClipPtr& parent, const ClipPtr& node, float delay)
{
    // Weak pointers keep the waiting step from holding the clips alive. If either has gone by
    // then, nothing is done.
    const boost::weak_ptr<Clip> weakParent = parent;
    const boost::weak_ptr<Clip> weakNode = node;
    Post(delay,
         [weakParent, weakNode]
         {
             const auto from = weakParent.lock();
             const auto child = weakNode.lock();
             if (from && child)
                 from->RemoveChildClip(child);
         });
}
