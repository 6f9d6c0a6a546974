/*
 * Puts the rules held in mBoard on the screen: it builds the clips and buttons of the current
 * board, passes presses and ticks to the rules, and carries out the effects they ask for. The
 * first board, a timeout and the next board after a win share one path: the rules' Reload calls
 * RestartBoard back, and after the fade StartBoard rebuilds the scene and starts the rules.
 * Delayed steps are commands that call back into this screen. The exit and the hand-over to the
 * next location both consult mEnding, so that one does not start on top of the other.
 */
#include "game/minigames/stones/TWheelsBoard.h"

#include "framework/base/Format.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TParticleRenderable.h"
#include "framework/scene/TTransformTree.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/TWidgetControler.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/HudDecorations.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <set>

namespace
{
constexpr float kFliesX = 1084.0f;
constexpr float kFliesY = 350.0f;
// The win's particles beside the middle symbol.
constexpr float kWinOffsetX = 10.0f;
constexpr float kWinOffsetY = -20.0f;
} // namespace

// GamesBase is constructed first, so its command manager exists when mBoard takes it. mBoard only
// stores the reference to this screen and calls no effect from its constructor, which allows
// passing *this before the other members are ready.
TWheelsBoard::TWheelsBoard(ScreenHost* host)
    : GamesBase(host), mBoard(*this, GetCommands(), Plox::gRandom, kImagesPerStone), mOwnScene(Scene::Create())
{
    mOwnScene->mpGameBase = this;
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
    if (mHost != nullptr)
        mGroup.Assign(mHost->GetResourceGroup(kGroup));
}

TWheelsBoard::~TWheelsBoard()
{
    DetachStoneButtons();
}

// Called on destruction, on removal from the manager and before each scene rebuild. A button
// without a parent is skipped, so the calls may overlap.
void TWheelsBoard::DetachStoneButtons()
{
    // The manager holds its children by plain pointer: every button leaves it before it goes.
    for (const auto& button : mStoneButtons)
        if (Plox::WidgetContainer* parent = button->GetParent())
            parent->DetachChild(button.get());
}

void TWheelsBoard::RemovedFromManager(Plox::WidgetManager* manager)
{
    GamesBase::RemovedFromManager(manager);
    DetachStoneButtons();
}

// Monuments count from 1 for the four-stone board: 4 stones give IMAGE_WHEELS_MONUMENT_1 and 6
// give IMAGE_WHEELS_MONUMENT_3.
std::string TWheelsBoard::MonumentName(int stones)
{
    return Plox::FormatText("IMAGE_WHEELS_MONUMENT_%d", stones - 3);
}

std::string TWheelsBoard::SymbolName(int targetSymbol)
{
    return Plox::FormatText("IMAGE_WHEELS_MIDDLE_SYMBOL_%d", targetSymbol + 1);
}

// Stone and picture count from 1 here, while the rules count from 0: the second stone of five with
// its third picture is IMAGE_WHEELS_STONE_5_2_3.
std::string TWheelsBoard::StonePictureName(int stones, int stone, int picture)
{
    return Plox::FormatText("IMAGE_WHEELS_STONE_%d_%d_%d", stones, stone, picture);
}

std::string TWheelsBoard::StoneHighlightName(int stones, int stone)
{
    return Plox::FormatText("IMAGE_WHEELS_STONE_BUTTON_OVER_%d_%d", stones, stone);
}

Plox::Image* TWheelsBoard::Picture(const std::string& name) const
{
    Plox::Image* image = mHost != nullptr ? mHost->FindImage(name) : nullptr;
    // Each missing picture is named once per process: the board goes on without it.
    static std::set<std::string> reported;
    if (image == nullptr && reported.insert(name).second)
        WriteLog("TWheelsBoard: brak obrazka '%s'", name.c_str());
    return image;
}

void TWheelsBoard::AddedToManager(Plox::WidgetManager* manager)
{
    mEnding.Rearm();
    GamesBase::AddedToManager(manager);
    if (mHud)
        mHud->LoadLayout();
    SpawnFlies();
    // This only queues StartBoard behind the fade. The group's loading is begun further down, and
    // StartBoard keeps postponing itself until the group is ready, so the two need no other
    // coordination.
    Reload();
    AddCommand(boost::bind(&TWheelsBoard::FlyBat, this), Plox::RandomFloat(10.0f) + 3.0f);
    if (mGroup.Load())
        Plox::BeginGroupLoading();
}

void TWheelsBoard::Reload()
{
    mBoard.Reload();
}

void TWheelsBoard::StartBoard()
{
    // The scene's pictures come from the group: while the loader still works on it, the board
    // waits (a group that failed is marked done too, so this ends).
    if (!Plox::IsGroupReady(mGroup))
    {
        AddCommand(boost::bind(&TWheelsBoard::StartBoard, this), 0.02f);
        return;
    }
    // The scene comes first: it is built for the stone count that WinBoard has already raised, and
    // the rules need its clips and buttons for their effects. The target is drawn inside
    // mBoard.StartBoard, so the symbol's picture can only be set after that call.
    SetUpScene();
    ShowFaderWidget();
    mBoard.StartBoard();
    if (mSymbolClip)
        mSymbolClip->SetContent(
            Clip::ContentPtr(new Plox::TImageExRenderable(Picture(SymbolName(mBoard.GetTargetSymbol())))));
    if (mHud)
        mHud->RaiseButtons();
}

void TWheelsBoard::SetUpScene()
{
    if (mHost != nullptr)
        mHost->LoadTextProperties(kStringTable, false);
    DetachStoneButtons();
    mStoneButtons.clear();
    // mScene is a plain pointer to the scene mOwnScene holds, so it is cleared before that scene
    // is replaced and set again once the new one has been loaded.
    mScene = nullptr;
    mOwnScene = Scene::Create();
    mOwnScene->mpGameBase = this;
    if (!mOwnScene->LoadScene(kSceneFile))
        WriteLog("Nie mozna wczytac sceny '%s'", kSceneFile);
    mScene = mOwnScene.get();
    if (mHud)
        mOwnScene->CallOnClip("_root.Menu", mHud, "Menu", false);
    // SpawnFlies may have run before this scene existed, so its particles are put into the new one
    // here.
    if (mFlies)
        mOwnScene->SetContentAtPath("_root.FlysParticle", Clip::ContentPtr(new Plox::TParticleRenderable(mFlies)));

    const int stones = std::min(mBoard.GetStoneCount(), StoneBoard::kMaxStones);
    const boost::shared_ptr<Clip> wheels = mOwnScene->GetClipAs("_root.Wheels");
    if (!wheels)
        WriteLog("TWheelsBoard: brak klipu '_root.Wheels' w '%s'", kSceneFile);
    // Without the scene's clip the board gets a root clip of its own, so the stones and buttons
    // below still have a parent to be created in.
    mBoardClip = wheels ? wheels->CreateChild(Clip::ContentPtr(), "Board") : Clip::CreateRootClip("Board");
    mBoardClip->SetPosition(kBoardX, kBoardY);
    // The monument is the board's first child, so the symbol and the stones lie on it.
    mBoardClip->CreateChild(Clip::ContentPtr(new Plox::TImageExRenderable(Picture(MonumentName(stones)))),
                            "Monument");
    BuildStones(mBoardClip);
    const std::wstring hint = mOwnScene->GetWideString("LocationStartHint", std::wstring());
    if (!hint.empty())
        ShowTimedMessage(hint, 10.0f);
}

void TWheelsBoard::BuildStones(const boost::shared_ptr<Clip>& board)
{
    // The symbol's picture follows once the rules have drawn the target (StartBoard).
    mSymbolClip = board->CreateChild(Clip::ContentPtr(), "Symbol");
    mSymbolClip->SetPosition(0.0f, kSymbolY);
    mStoneClips.clear();
    mStonePictures.clear();
    const int stones = std::min(mBoard.GetStoneCount(), StoneBoard::kMaxStones);
    for (int i = 0; i < stones; ++i)
    {
        const auto offset = StoneBoard::StoneOffset(stones, i).value_or(std::make_pair(0, 0));
        const boost::shared_ptr<Clip> stone = board->CreateChild(Clip::ContentPtr(), Plox::FormatText("Stone%d", i + 1));
        stone->SetPosition(float(offset.first), float(offset.second));
        mStoneClips.push_back(stone);
        std::vector<Plox::Image*> pictures;
        // Picture names count from 1, so the rules' frame 0 is the picture ending in _1.
        for (int j = 1; j <= kImagesPerStone; ++j)
            pictures.push_back(Picture(StonePictureName(stones, i + 1, j)));
        mStonePictures.push_back(pictures);
        // Marks a stone not shown yet; GetShownPicture returns null until ShowStone stores a
        // frame.
        mShownFrame[std::size_t(i)] = -1;
        mShownRow[std::size_t(i)] = 0;

        // The button over the stone, one cel of its first picture in size.
        Plox::Image* first = pictures.front();
        // The index i becomes the button's id, which OnButtonPress hands to the rules as the stone
        // number.
        const boost::shared_ptr<Plox::ButtonWidget> held = CreateTextButton(nullptr, std::wstring(), nullptr, i);
        held->mOverImage = Picture(StoneHighlightName(stones, i + 1));
        // A missing picture leaves a button of 64 by 64, so the stone can still be pressed.
        held->Resize(0, 0, first != nullptr ? first->GetCelWidth() : 64, first != nullptr ? first->GetCelHeight() : 64);
        // The button has a clip of its own at the stone's offset, because ShowStone replaces the
        // content of the stone's clip with every new picture.
        const boost::shared_ptr<Clip> node =
            board->CreateChild(Clip::ContentPtr(new Plox::TWidgetControler(held)), Plox::FormatText("Button%d", i + 1));
        node->SetPosition(float(offset.first), float(offset.second));
        mStoneButtons.push_back(held);
    }
}

void TWheelsBoard::ShowStone(int stone, int frame, bool halfStep)
{
    if (stone < 0 || stone >= int(mStoneClips.size()))
        return;
    const std::vector<Plox::Image*>& pictures = mStonePictures[std::size_t(stone)];
    // The frame wraps at the number of pictures. With four pictures, frame 2 without the half step
    // takes the third picture, row 1, and so cel 2.
    Plox::Image* picture = pictures.empty() ? nullptr : pictures[std::size_t(frame) % pictures.size()];
    const int row = halfStep ? 0 : 1;
    mShownFrame[std::size_t(stone)] = frame;
    mShownRow[std::size_t(stone)] = row;
    // A cel image of one column and two rows: the manifest cel (counted from 1) is the row + 1.
    mStoneClips[std::size_t(stone)]->SetContent(Clip::ContentPtr(new Plox::TImageExRenderable(picture, row + 1)));
}

Plox::Image* TWheelsBoard::GetShownPicture(int stone) const
{
    if (stone < 0 || stone >= int(mStonePictures.size()) || mShownFrame[std::size_t(stone)] < 0)
        return nullptr;
    const std::vector<Plox::Image*>& pictures = mStonePictures[std::size_t(stone)];
    return pictures.empty() ? nullptr : pictures[std::size_t(mShownFrame[std::size_t(stone)]) % pictures.size()];
}

// Returns 0 for an index out of range, which is also the half-step row; GetShownPicture tells
// whether the stone has been shown at all.
int TWheelsBoard::GetShownRow(int stone) const
{
    return stone >= 0 && stone < StoneBoard::kMaxStones ? mShownRow[std::size_t(stone)] : 0;
}

// Before the first scene there are no buttons, so the disabling in the first Reload does nothing.
// Buttons built later get their state from mBoard.StartBoard, which disables them until the
// scramble has been checked.
void TWheelsBoard::SetStonesEnabled(bool enabled)
{
    for (auto it = mStoneButtons.rbegin(); it != mStoneButtons.rend(); ++it)
        (*it)->SetDisabled(!enabled);
}

// The rules' request for a restart. FadeOut starts the fade at once and its return value is the
// delay, so the old scene stays up until the fade is over.
void TWheelsBoard::RestartBoard()
{
    AddCommand(boost::bind(&TWheelsBoard::StartBoard, this), FadeOut());
}

// The clicks value is passed to the rules as the mouse button, 0 or not 0. An id the rules don't
// take as a stone's goes on to GamesBase.
void TWheelsBoard::OnButtonPress(int id, int clicks)
{
    if (!mBoard.OnStoneButton(id, clicks))
        GamesBase::OnButtonPress(id, clicks);
}

void TWheelsBoard::Tick()
{
    GamesBase::Tick();
    // The rules count a hundredth of a second per call, so calling this more or less often would
    // change the length of the time limit.
    mBoard.Tick();
    Invalidate();
}

void TWheelsBoard::BoardWon(int targetSymbol)
{
    // Without a symbol clip the particles go to the place the symbol would have from the board's
    // constants. AllBoardsWon does the same.
    const Plox::PloxVector2 at =
        mSymbolClip ? mSymbolClip->GetAbsolutePosition() : Plox::PloxVector2(kBoardX, kBoardY + kSymbolY);
    SpawnParticle(Plox::FormatText("PARTICLE_SIGN%d_WIN", targetSymbol + 1), at.x + kWinOffsetX,
                  at.y + kWinOffsetY, true);
}

void TWheelsBoard::AllBoardsWon()
{
    // An exit already under way wins over the hand-over, and BeginFinish lets the finish start
    // only once.
    if (mEnding.IsLeaving() || !mEnding.BeginFinish())
        return;
    mEnding.BeginLeave();
    const Plox::PloxVector2 at =
        mSymbolClip ? mSymbolClip->GetAbsolutePosition() : Plox::PloxVector2(kBoardX, kBoardY + kSymbolY);
    SpawnParticle("PARTICLE_SPARKLE_STARS", at.x + kWinOffsetX, at.y + kWinOffsetY, true);
    FadeOut();
    // The wait is the fixed kHandOverDelay, not the time FadeOut returns.
    AddCommand(boost::bind(&TWheelsBoard::HandOver, this), kHandOverDelay);
}

void TWheelsBoard::HandOver()
{
    if (mHost == nullptr)
        return;
    const boost::shared_ptr<GamesBase> next = ConstructLocation(kNextLocation, mHost);
    if (!next)
        WriteLog("TWheelsBoard: brak lokacji '%s'; ekran tylko znika", kNextLocation);
    // The removal is deferred because this method still runs on the screen being removed and reads
    // mHost afterwards. If the next location could not be constructed, this screen is removed and
    // nothing is pushed in its place.
    mHost->RemoveScreenDeferred(this);
    if (next)
        mHost->PushScreen(next);
}

void TWheelsBoard::Exit()
{
    if (!mEnding.BeginLeave())
        return;
    BeforeExit();
    // FinishExit waits for the fade's length; BeforeExit has already run when the fade starts.
    AddCommand(boost::bind(&GamesBase::FinishExit, this), FadeOut());
}

void TWheelsBoard::Paint(Plox::Graphics* g)
{
    GamesBase::Paint(g);
    if (mScene != nullptr)
    {
        // Set at each paint because FlyBat may change mBat and SetUpScene replaces the scene, each
        // without telling the other.
        mScene->SetContentAtPathShared("_root.FlyingBat", mBat);
        mScene->Draw(g);
    }
    PaintHintLayer(g);
    PaintParticles(g);
}

// Repeats itself for as long as its commands run. The next swarm waits for the length of this one
// plus a pause: with a pause of 5 s and a duration of 8 s it comes after 13 s. If no particles
// were made, only the pause counts.
void TWheelsBoard::SpawnFlies()
{
    mFlies = SpawnParticle("PARTICLE_FLYS", kFliesX, kFliesY, false);
    float again = Plox::RandomFloat(15.0f) + 3.0f;
    if (mFlies)
    {
        mFlies->SetStopped(false);
        if (mScene != nullptr)
            mScene->SetContentAtPath("_root.FlysParticle", Clip::ContentPtr(new Plox::TParticleRenderable(mFlies)));
        again += mFlies->GetDuration();
    }
    AddCommand(boost::bind(&TWheelsBoard::SpawnFlies, this), again);
}

void TWheelsBoard::FlyBat()
{
    float flight = 0.0f;
    SpawnFlyingBat(*this, "SND_COMMON_NETOPEREK", mBat, &flight);
    // Counted from the end of this flight, so the next bat starts at least 3 s after it.
    AddCommand(boost::bind(&TWheelsBoard::FlyBat, this), flight + 3.0f + Plox::RandomFloat(10.0f));
}

namespace
{
boost::shared_ptr<GamesBase> ConstructWheelsBoard(ScreenHost* host, const MinigameRequest& request)
{
    const boost::shared_ptr<TWheelsBoard> board(new TWheelsBoard(host));
    // A request that names a copy or levels is only logged; the same board is built either way.
    if (!request.instance.empty() || request.levels != 0)
        WriteLog("TWheelsBoard: the board has no copies or levels to choose; '%s' is ignored",
                 request.instance.c_str());
    return board;
}

// Its initialiser registers the class during static initialisation; the value itself is not read.
[[maybe_unused]] const bool kRegistered = RegisterWheelsBoard();
} // namespace

bool RegisterWheelsBoard()
{
    return RegisterMinigameClass(TWheelsBoard::kClassName, &ConstructWheelsBoard);
}
