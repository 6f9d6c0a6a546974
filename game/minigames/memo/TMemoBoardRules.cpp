// The memo game of the board: the jewels and their holes, the board set-up of every stage,
// entering the minigame, attempts, picking up, dragging and dropping jewels, the check, the
// stages, the finish, the skip and the hint.

#include "game/minigames/memo/TMemoBoard.h"

#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/graphics/Image.h"
#include "framework/scene/Clip.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/cFaderControler2.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/TWidgetUpdatable.h"
#include "framework/widgets/WidgetContainer.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/GameStats.h"
#include "game/core/Inventory.h"
#include "game/core/MinigamePointer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/screens/TMenuWidget.h"

#include <cmath>

namespace
{
using MemoRules::Point;

constexpr const char* kAcceptImage = "_root.AcceptButton.buttonImage";
constexpr const char* kResetGlow = "_root.ResetButton.ResetButtonGlowImage";
// The hint counts a jewel as home within this many pixels of its home point.
constexpr float kHintDistance = 10.0f;
// Where the hint points while the gate is closed: the accept button.
constexpr float kAcceptHintX = 506.0f;
constexpr float kAcceptHintY = 238.0f;
// The reset tutorial's text stands here.
constexpr float kResetTutorialX = 506.0f;
constexpr float kResetTutorialY = 65.0f;
// Far above the screen: where the jewels of a finished stage go.
constexpr float kAway = -100000.0f;

// The jewel's kind, not its slot, names the clip: kind 3 gives "_root.Glow3". The callers add
// ".glow" for the fading picture inside it.
std::string GlowPath(int kind)
{
    return "_root.Glow" + std::to_string(kind);
}
} // namespace

// Without a host there is no text table, so the callers get an empty string to show.
std::wstring TMemoBoard::Text(const char* id) const
{
    return mHost != nullptr ? mHost->LookupText(id) : std::wstring();
}

// A null object is passed over, so callers need not know whether the scene set-up has made the
// object yet.
void TMemoBoard::SetObjectActive(const boost::shared_ptr<ActiveObject>& object, bool active)
{
    if (object)
        object->mSetActive(active);
}

void TMemoBoard::SetBoardObjectsActive(bool active)
{
    for (const auto& object : mBoardObjects)
        SetObjectActive(object, active);
}

// --- the board ---

void TMemoBoard::BuildBoard(int count)
{
    Plox::Image* const image = mHost != nullptr ? mHost->FindImage("IMAGE_BOARD_ITEM") : nullptr;
    if (image == nullptr)
        WriteLog("Nie mogę załadować IMAGE_BOARD_ITEM");
    // A missing picture is only logged: the node and the body are still made, the body with size 0
    // by 0, so later code can use both pointers.
    mBoardNode.reset(new Plox::TTransformTree(
        boost::shared_ptr<Plox::TRenderable>(new Plox::TImageRenderable(image, false))));
    mBoardBody.reset(new Plox::TSimplePhysic(image != nullptr ? float(image->GetWidth()) : 0.0f,
                                             image != nullptr ? float(image->GetHeight()) : 0.0f, mBoardNode));
    mBoardBody->SetSideBounce(false);
    DropJewelButtons();
    mDragged.reset();
    miJewelCount = 0;
    for (int i = 0; i < MemoRules::ClampJewelCount(count); ++i)
        AddJewel();
    // The container is emptied before the nodes go in, so it holds the current jewels and none of
    // an earlier build.
    mJewelContainer->ResetLocalMatrix();
    mJewelContainer->RemoveAllChildren();
    for (int i = 0; i < miJewelCount; ++i)
        mJewelContainer->AddChild(mJewelNodes[std::size_t(i)]);
}

// Fills the next free slot, at index miJewelCount, and raises the count last. With two jewels
// present the new one takes slot 2, the kind in mJewelKinds[2] and the button id kJewelButtonBase
// + 2. OnJewelButton turns that id back into the slot, so the two must keep the same base. A full
// board is left as it is.
void TMemoBoard::AddJewel()
{
    if (miJewelCount >= kMaxJewels)
        return;
    const std::size_t index = std::size_t(miJewelCount);
    const std::string name = "IMAGE_ITEM" + std::to_string(mJewelKinds[index]);
    Plox::Image* const image = mHost != nullptr ? mHost->FindImage(name) : nullptr;
    if (image == nullptr)
        WriteLog("Nie mogę załadować %s", name.c_str());
    mJewelImages[index].reset(new Plox::TImageRenderable(image, false));
    mJewelNodes[index].reset(new Plox::TTransformTree(mJewelImages[index]));
    // A button left in this slot by an earlier jewel must leave its parent before the slot's
    // pointer is overwritten.
    if (mJewelButtons[index])
        if (Plox::WidgetContainer* parent = mJewelButtons[index]->GetParent())
            parent->DetachChild(mJewelButtons[index].get());
    mJewelButtons[index] =
        CreateTextButton(nullptr, std::wstring(), image, MemoRules::kJewelButtonBase + int(index));
    // The node draws the jewel; the button only takes the clicks, so it is hidden but still hit.
    mJewelButtons[index]->SetShown(false);
    mJewelButtons[index]->SetHitWhenHidden(true);
    mJewelNodes[index]->SetUpdatable(
        boost::shared_ptr<Plox::TUpdatable>(new Plox::TWidgetUpdatable(mJewelButtons[index])));
    mJewelBodies[index].reset(new Plox::TSimplePhysic(image != nullptr ? float(image->GetWidth()) : 0.0f,
                                                      image != nullptr ? float(image->GetHeight()) : 0.0f,
                                                      mJewelNodes[index]));
    mJewelBodies[index]->Stop();
    ++miJewelCount;
}

// Starts the set-up of a board or of its next attempt. The floor and the side walls are static
// members of the physics class, so they hold for the board and all jewels alike. The set-up itself
// runs as a command a moment later, not inside this call.
void TMemoBoard::Reload()
{
    if (mBoardBody)
        mBoardBody->OnStop().disconnect_all_slots();
    Plox::TSimplePhysic::SetFloorY(MemoRules::kFloorY);
    Plox::TSimplePhysic::sLeftWallX = MemoRules::kLeftLimit;
    Plox::TSimplePhysic::sRightWallX = MemoRules::kRightLimit;
    AddCommand([this] { SetUpBoard(); }, 0.01f);
}

// Puts the board in its starting state for the current jewel count: at the first entry, after a
// won stage and after a reset. Jewel i is laid in its home, mHoles[i], which is what the player
// has to remember. Until the scene is built the method only queues itself again.
void TMemoBoard::SetUpBoard()
{
    // The board set-up works on what the scene set-up builds (which may still wait for the
    // resource group).
    if (!mbSceneBuilt)
    {
        AddCommand([this] { SetUpBoard(); }, 0.01f);
        return;
    }
    if (mHost != nullptr)
        mHost->SelectMusicSet(kClassName);
    SetObjectActive(mAcceptButton, false);
    // Before the crystal is placed there is no game to start, so the accept button stays off.
    // Afterwards it comes back with a delay: 5 seconds with more jewels than the first stage has,
    // 1 second on the first stage.
    if (!mbCrystalPlaced)
    {
        mbGateOpen = false;
        SetClip(kAcceptImage, false);
    }
    else
        AddScreenCommand([this] { SetObjectActive(mAcceptButton, true); }, 0.0f,
                         miJewelCount > MemoRules::kFirstStageJewels ? 5.0f : 1.0f);
    mBangClip = RequiredClip("_root.BoardBangParticle");

    DisconnectBoardHandlers();
    mBoardBody->SetPosition(MemoRules::kBoardX, MemoRules::kBoardY);
    mBoardBody->Stop();
    // A reset clears mbReshuffle, so the repeated attempt keeps the same homes. Otherwise the
    // holes are dealt anew, and since jewel i belongs to mHoles[i], the shuffle alone changes
    // every pairing.
    if (mbReshuffle)
        Plox::RandomShuffle(mHoles.begin(), mHoles.end(), MemoRules::ShuffleRandom());
    // The jewels appear with an effect except on a freshly shuffled first stage and on a finished
    // board. On the first stage after a reset mbReshuffle is still false here, so the effect does
    // play. This test must stay ahead of the line that sets the flag back to true.
    if (!(miJewelCount == MemoRules::kFirstStageJewels && mbReshuffle) && !mbEnded)
    {
        // The command is queued before the jewels are hidden but runs after it, so they vanish now
        // and then appear with the particles.
        AddCommand([this] { ShowJewelsAppearing("PARTICLE_CRYSTALS_APPEAR"); }, 0.01f);
        HideJewels();
    }
    mbReshuffle = true;
    for (int i = 0; i < miJewelCount; ++i)
    {
        // The holes are stored as offsets from the board, so the board's resting position is added
        // to each.
        const Point hole = mHoles[std::size_t(i)];
        const auto& body = mJewelBodies[std::size_t(i)];
        body->SetPosition(float(hole.x) + MemoRules::kBoardX, float(hole.y) + MemoRules::kBoardY);
        DisconnectJewelHandlers(i);
        body->Stop();
    }

    SetActiveSubGame(&mSubGame);
    // Entry 0 is the gate; the entries after it are the holes.
    if (mbCrystalPlaced && mBoardObjects[0])
        mBoardObjects[0]->mwsHint.clear();
    // The jewels lie on the holes, so their buttons are put in front of the last hole's button to
    // get the click first. Jewels whose button has no parent are skipped.
    const auto& lastHole = mBoardObjects[kBoardObjectCount - 1];
    if (lastHole && lastHole->GetButton() && GetManager() != nullptr)
        for (int i = 0; i < miJewelCount; ++i)
            if (const auto& button = mJewelButtons[std::size_t(i)]; button && button->GetParent() != nullptr)
                button->GetParent()->PlaceInFrontOf(button.get(), lastHole->GetButton().get());
    if (!mbCrystalPlaced)
        CreateCrystalSlot();
    CreateResetButton();

    // The marks of the stages already won. Three jewels mean that stage 1 is won, four that stages
    // 1 and 2 are, and a finished board shows all three.
    const bool stage1 = mbEnded || miJewelCount >= 3;
    const bool stage2 = mbEnded || miJewelCount == 4;
    for (const char* side : {"a", "b"})
    {
        SetClip(std::string("_root.shake3.stage1") + side, stage1);
        SetClip(std::string("_root.shake3.stage2") + side, stage2);
        SetClip(std::string("_root.shake3.stage3") + side, mbEnded);
    }

    CreateOverlays(true);
    EnterSubGame(&mSubGame);
    RegisterLocationHints();
    // A board that was finished before skips the play: the jewels and glows go away and Finish
    // raises the gate again. Clearing mbInMinigame first keeps OnBoardFinished from reporting the
    // result once more.
    if (mbEnded)
    {
        mbGateOpen = false;
        mbInMinigame = false;
        HideJewels();
        SetClip(kResetGlow, false);
        MoveJewelsAway();
        ClearGlows();
        Finish();
    }
}

// --- jewels shown and hidden ---

void TMemoBoard::ShowGlows()
{
    for (int i = 0; i < miJewelCount; ++i)
    {
        const int kind = mJewelKinds[std::size_t(i)];
        const std::string glow = GlowPath(kind);
        SetClip(glow + ".glow", true);
        ResetFader(glow + ".glow", 0.0f, true);
        if (const boost::shared_ptr<Clip> clip = RequiredClip(glow))
        {
            const Plox::PloxVector2 at = mJewelNodes[std::size_t(i)]->GetAbsolutePosition();
            clip->SetPosition(at.x, at.y);
        }
    }
}

void TMemoBoard::ClearGlows()
{
    for (int i = 0; i < miJewelCount; ++i)
    {
        const std::string glow = GlowPath(mJewelKinds[std::size_t(i)]) + ".glow";
        SetFaderShown(glow, false, false);
        SetClip(glow, false);
    }
}

void TMemoBoard::HideJewels()
{
    ShowJewelImages(false);
    ClearGlows();
}

void TMemoBoard::ShowJewelImages(bool visible)
{
    for (int i = 0; i < miJewelCount; ++i)
        if (const auto& image = mJewelImages[std::size_t(i)])
            image->SetVisible(visible);
}

// The bodies and nodes live on and are only moved out of sight; SetUpBoard brings them back to
// their holes.
void TMemoBoard::MoveJewelsAway()
{
    for (int i = 0; i < miJewelCount; ++i)
        mJewelBodies[std::size_t(i)]->SetPosition(kAway, kAway);
}

void TMemoBoard::SpawnAtBody(const std::string& name, const Plox::TSimplePhysic& body)
{
    const Plox::PloxVector2 at = body.GetPosition();
    SpawnParticle(name, at.x, at.y, true);
}

// Stops at the smaller of the given count and the jewels present. ClearStage passes a smaller
// count to leave out the jewel just added.
void TMemoBoard::SpawnParticleAtJewels(const std::string& name, int count)
{
    for (int i = 0; i < count && i < miJewelCount; ++i)
        SpawnAtBody(name, *mJewelBodies[std::size_t(i)]);
}

// --- entering and attempts ---

void TMemoBoard::LaunchMinigame(ActiveObject& /*launcher*/)
{
    TMenuWidget* const hud = GetMenuWidget();
    if (hud != nullptr)
        hud->LoadQuestionHint(kQuestionHints, false, 0);
    mbCrystalPlaced = true;
    SetObjectActive(mLauncher, false);
    if (mMinigamePointer)
        mMinigamePointer->mMinigamePointerEnable(false);
    SetObjectActive(mAcceptButton, true);
    GetInventory()->mSetActive(false);
    if (IsGameCompleted(kGroup))
    {
        if (mHud)
            mHud->SwitchHudMode(2, [this] { StartTimerIfTutorialSeen(); });
    }
    else
    {
        ShowTutorialMessage(Text("MEMO_TUT_LAUNCH"), Callback(), true);
        PointAtAcceptButton();
        if (mHud)
            mHud->SwitchHudMode(2, Callback());
    }
    // The glows mark the jewels while they can be memorised; StartRound clears them.
    ShowGlows();
    ReportMinigameEvent();
    PlaySoundNamed("SND_COMMON_MG_START", 0, 1.0, false, -1.0f, false);
    mbInMinigame = true;
}

// Called when the HUD has switched and again when the reset tutorial closes. The completion mark
// is tested here, so a player still in the tutorial gets no timer.
void TMemoBoard::StartTimerIfTutorialSeen()
{
    if (IsGameCompleted(kGroup) && mHud)
        mHud->BeginMinigameTimer(60.0f, Callback());
}

void TMemoBoard::PointAtAcceptButton()
{
    PointAtObjectNamed("AcceptButton", [this] { HideHints(); }, 0);
}

// Takes the presses of the jewel buttons, the accept button and the reset button. Accept has two
// meanings: with the gate closed it starts the round, with the gate open it checks the jewels.
void TMemoBoard::OnButtonPress(int id, int clicks)
{
    // Every id goes here first, because while a jewel is held any press puts it down, whichever
    // button it came from.
    OnJewelButton(id);
    if (id == MemoRules::kAcceptButtonId)
    {
        if (mbGateOpen)
            Verify();
        else
            StartRound();
    }
    else if (id == MemoRules::kResetButtonId)
    {
        // A reset marks each jewel as right or wrong and reloads the board a second later with the
        // same homes. Both buttons go off and the gate flag is cleared at once, so nothing can be
        // picked up or checked in that second. The command is kept so that a skip can cancel it.
        SetObjectActive(mResetButton, false);
        SetObjectActive(mAcceptButton, false);
        mbReshuffle = false;
        CheckJewels(true);
        mResetCommand = AddCommand([this] { Reload(); }, 1.0f);
        mbGateOpen = false;
        ReportMinigameResult(false);
        ReportMinigameEvent();
    }
    TakeUseGamesBase::OnButtonPress(id, clicks);
}

// Raises the gate for kRiseTime and then hands over to BeginGateDrop. The pick-up tutorial is
// shown at the first round only.
void TMemoBoard::StartRound()
{
    MoveGate(MemoRules::kRiseSpeed);
    AddCommand([this] { BeginGateDrop(); }, MemoRules::kRiseTime);
    SetObjectActive(mAcceptButton, false);
    if (!mbPickupTutorialShown)
    {
        AddScreenCommand([this] { ShowTutorialMessage(Text("MEMO_TUT_PICKUP_GEMS"), Callback(), true); }, 0.0f,
                         1.4f);
        mbPickupTutorialShown = true;
    }
    for (int i = 0; i < miJewelCount; ++i)
        for (int j = 0; j < MemoRules::kHoleCount; ++j)
        {
            // mHoles is shuffled and the board objects are not, so a jewel's home is looked up by
            // its coordinates. If it equals kHoleOffsets[4], the object is mBoardObjects[5], as
            // entry 0 is the gate. These holes glimmer until DropJewel puts the right jewel in.
            const Point entry = MemoRules::kHoleOffsets[std::size_t(j)];
            const Point home = mHoles[std::size_t(i)];
            if (entry.x == home.x && entry.y == home.y && mBoardObjects[std::size_t(j + 1)])
                mBoardObjects[std::size_t(j + 1)]->mbGlimmering = true;
        }
    ClearGlows();
}

// --- picking up, dragging, dropping ---

void TMemoBoard::OnJewelButton(int id)
{
    if (!mbGateOpen)
        return;
    if (mDragged)
    {
        DropJewel();
        return;
    }
    const int index = id - MemoRules::kJewelButtonBase;
    if (index < 0 || index >= miJewelCount)
        return;
    mDragged = mJewelBodies[std::size_t(index)];
    const auto& button = mJewelButtons[std::size_t(index)];
    // With its button on top, the held jewel gets the next click even when it hangs over another
    // jewel.
    if (button && button->GetParent() != nullptr)
        button->GetParent()->RaiseToTop(button.get());
    mDragged->SetVelocityXY(0.0f, 0.0f);
    mDragged->Stop();
    PlaySoundNamed("SOUND_JEWEL_PICK_UP", 0, 1.0, false, -1.0f, false);
    ShowCursor(false);
}

// Carries the held jewel to the pointer within the limits of the drag area. When the pointer
// leaves that area it is moved back to the nearest allowed point, so jewel and pointer do not
// drift apart. Stopping the body after each move keeps the physics from carrying it on.
void TMemoBoard::FollowMouse()
{
    if (!mbGateOpen || !mDragged)
        return;
    const Point mouse = {static_cast<int>(GetMouseX()), static_cast<int>(GetMouseY())};
    const Point held = MemoRules::ClampDragPoint(mouse);
    if (held.x != mouse.x || held.y != mouse.y)
        MoveMouseTo(float(held.x), float(held.y), false);
    mDragged->SetPositionV(Plox::PloxVector2(float(held.x), float(held.y)));
    mDragged->Stop();
}

// Puts the held jewel into a free hole under it or lets it fall. A free hole takes any jewel,
// right or wrong; only the right one brings the good particle and ends the hole's glimmer. The
// cursor comes back even when nothing was held.
void TMemoBoard::DropJewel()
{
    ShowCursor(true);
    if (!mDragged)
        return;
    // The jewel goes down where the click is. The updates carry it to the pointer, so a pointer
    // moved and clicked in one go (both taken before the next update) left it a move behind, and
    // it was put down where the pointer had been.
    CopyMousePosition();
    FollowMouse();
    // A copy, because mDragged is cleared below while the body is still needed.
    const boost::shared_ptr<Plox::TSimplePhysic> dragged = mDragged;
    int index = 0;
    std::vector<Plox::TRect<int>> others;
    // The other jewels' bounds tell FindFreeHole which holes are taken; the dragged jewel is left
    // out so that it cannot block its own hole.
    for (int i = 0; i < miJewelCount; ++i)
    {
        if (mJewelBodies[std::size_t(i)] == dragged)
            index = i;
        else
            others.push_back(mJewelBodies[std::size_t(i)]->GetBounds());
    }
    const Plox::PloxVector2 board = mBoardBody->GetPosition();
    const int hole = MemoRules::FindFreeHole(dragged->GetBounds(), board.x, board.y, others);
    if (hole >= 0)
    {
        const Point point = MemoRules::HolePoint(MemoRules::kHoleOffsets[std::size_t(hole)], board.x, board.y);
        dragged->SetPosition(float(point.x), float(point.y));
        dragged->Stop();
        // The first jewel put into a hole starts the second part of the tutorial. While
        // mbVerifyTutorialRunning is set, the hint points at the accept button and not at a jewel.
        if (!mbVerifyTutorialShown)
        {
            mbVerifyTutorialRunning = true;
            ShowTutorialMessage(Text("MEMO_TUT_VERIFY"), Callback(), true);
            PointAtObjectNamed("AcceptButton", [this] { ShowResetTutorial(); }, 0);
            mbVerifyTutorialShown = true;
        }
        if (IsJewelHome(index))
        {
            SpawnAtBody("PARTICLE_JEWEL_GOOD", *dragged);
            const Point home = mHoles[std::size_t(index)];
            for (int j = 0; j < MemoRules::kHoleCount; ++j)
            {
                const Point entry = MemoRules::kHoleOffsets[std::size_t(j)];
                if (entry.x == home.x && entry.y == home.y && mBoardObjects[std::size_t(j + 1)])
                    mBoardObjects[std::size_t(j + 1)]->mbGlimmering = false;
            }
            mDragged.reset();
            // The last right jewel wins the stage at once, without a press of accept. The first
            // call only asks; the second also spawns the particles, so they show only when all
            // jewels are home.
            if (CheckJewels(false))
            {
                CheckJewels(true);
                StageWon();
            }
        }
        PlaySoundNamed("SOUND_JEWEL_INSERT", 0, 1.0, false, -1.0f, false);
    }
    else
    {
        // No free hole: the body is woken so that it falls, and its node moves to the end of the
        // container's children.
        dragged->Wake();
        const auto& node = mJewelNodes[std::size_t(index)];
        mJewelContainer->RemoveChild(node);
        mJewelContainer->AddChild(node);
    }
    mDragged.reset();
}

// Reckoned from where the board is now, so the home moves with it. An index outside mHoles throws.
MemoRules::Point TMemoBoard::HomePoint(int i) const
{
    const Plox::PloxVector2 board = mBoardBody ? mBoardBody->GetPosition() : Plox::PloxVector2(0.0f, 0.0f);
    return MemoRules::HolePoint(mHoles.at(std::size_t(i)), board.x, board.y);
}

// It is enough that the jewel's bounds cover the home point; the jewel need not sit exactly on it.
bool TMemoBoard::IsJewelHome(int i) const
{
    const auto& body = mJewelBodies.at(std::size_t(i));
    return body && MemoRules::Covers(body->GetBounds(), HomePoint(i));
}

bool TMemoBoard::IsJewelShown(int i) const
{
    const auto& image = mJewelImages.at(std::size_t(i));
    return image && image->IsVisible();
}

// Tells whether all jewels are home and, with show set, marks each with a good or bad particle.
// The loop does not stop at the first wrong jewel, as the rest would then get no mark.
bool TMemoBoard::CheckJewels(bool show)
{
    bool all = true;
    for (int i = 0; i < miJewelCount; ++i)
    {
        const bool home = IsJewelHome(i);
        all = all && home;
        if (show)
            SpawnAtBody(home ? "PARTICLE_JEWEL_GOOD" : "PARTICLE_JEWEL_BAD", *mJewelBodies[std::size_t(i)]);
    }
    return all;
}

void TMemoBoard::Verify()
{
    PlaySoundNamed("SOUND_MEMO_VERIFY", 0, 1.0, false, -1.0f, false);
    if (CheckJewels(true))
    {
        StageWon();
        ResetFader("_root.AcceptButton.good", 0.0f, false);
        return;
    }
    // The counter is tested before it goes down. With 2 free failures the first two pass
    // unreported, and the third, which finds 0, is reported like all after it. The board is not
    // reloaded, so the player can go on moving jewels.
    if (miFreeFailures-- <= 0)
        ReportMoveToStats(false);
    ResetFader("_root.AcceptButton.bad", 0.0f, false);
}

// --- stages ---

void TMemoBoard::StageWon()
{
    if (!mbGateOpen)
        return;
    mbGateOpen = false;
    // Two jewels are stage 1, three are stage 2. It must be worked out before AddJewel raises the
    // count.
    const int stage = miJewelCount - 1;
    if (stage >= 1 && stage <= 3)
        for (const char* side : {"a", "b"})
        {
            const std::string path = "_root.shake3.stage" + std::to_string(stage) + side;
            SetClip(path, true);
            if (const boost::shared_ptr<Clip> clip = RequiredClip(path))
                if (const auto image = boost::dynamic_pointer_cast<Plox::TImageExRenderable>(clip->GetContent()))
                    AddFadeCommand(image->GetFader(), GetCommands(), true, 1.0f, 0.0f);
        }
    SetObjectActive(mAcceptButton, false);
    if (miJewelCount >= kMaxJewels)
        Finish();
    else
    {
        AddJewel();
        ClearStage();
    }
    // OnBoardFinished reads this flag, but only 3 seconds after Finish was called, so setting it
    // here is in time.
    mbWonByPlay = true;
    mJewelContainer->ResetLocalMatrix();
    // The container is filled again because AddJewel makes a node without putting it in.
    mJewelContainer->RemoveAllChildren();
    for (int i = 0; i < miJewelCount; ++i)
    {
        mJewelContainer->AddChild(mJewelNodes[std::size_t(i)]);
        const auto& button = mJewelButtons[std::size_t(i)];
        if (button && button->GetParent() != nullptr)
            button->GetParent()->LowerToBottom(button.get());
    }
    SetObjectActive(mResetButton, false);
}

// Runs after AddJewel, so the jewels of the won stage are one fewer than the count. The particles
// start at 2 seconds and the jewels leave at 2.5; the other way round, the particles would spawn
// off the screen. The board reloads at 5 seconds, and that command is kept for a skip to cancel.
void TMemoBoard::ClearStage()
{
    const int won = miJewelCount - 1;
    AddCommand([this, won] { SpawnParticleAtJewels("PARTICLE_CRYSTALS_DISAPPEAR", won); }, 2.0f);
    PlaySoundNamedDelayed(2.0f, "SOUND_MEMO_JEWEL_DISAPPEAR", 0, 1.0, false, -1.0f, false);
    AddCommand([this] { MoveJewelsAway(); }, 2.5f);
    mResetCommand = AddScreenCommand([this] { Reload(); }, 0.0f, 5.0f);
    ReportMoveToStats(true);
    ReportMinigameResult(true);
    ReportMinigameEvent();
}

void TMemoBoard::Finish()
{
    // A second finish would raise the gate twice as far.
    if (!mEnding.BeginFinish())
        return;
    SetObjectActive(mResetButton, false);
    SetClip(kResetGlow, false);
    SetObjectActive(mAcceptButton, false);
    if (TMenuWidget* const hud = GetMenuWidget())
    {
        // Hiding the end button may change its shown state, so the state is read before and put
        // back after.
        const bool shown = hud->IsEndButtonShown();
        hud->HideMinigameEndButton();
        hud->SetEndButtonShown(shown);
    }
    // The gate rises from second 1 to second 3, and then the board counts as finished.
    AddCommand([this] { MoveGate(MemoRules::kRiseSpeed); }, 1.0f);
    AddCommand([this] { StopGate(); }, 3.0f);
    AddCommand([this] { OnBoardFinished(); }, 3.0f);
    PlaySoundNamedDelayed(2.0f, "SND_COMMON_MG_FINISH", 0, 1.0, false, -1.0f, false);
}

// Opens the exit and gives the HUD and the inventory back. The results are reported only while
// mbInMinigame is set: after a skip ResetGame has reported already, and a finished board that is
// entered again has nothing new to report.
void TMemoBoard::OnBoardFinished()
{
    mbEnded = true;
    if (mExitPointer)
        mExitPointer->Enable(true);
    SetObjectActive(mExitObject, true);
    if (mbInMinigame)
    {
        ReportMoveToStats(mbWonByPlay);
        ReportMinigameResult(mbWonByPlay);
        ReportMinigameEnd(mbWonByPlay);
    }
    mbInMinigame = false;
    if (mHud)
    {
        mHud->SetHudMode(2);
        mHud->SwitchHudMode(0, [this] { GetInventory()->mSetActive(true); });
    }
}

// --- skip ---

void TMemoBoard::ResetGame()
{
    if (!mbInMinigame || mEnding.IsFinished() || mEnding.IsLeaving())
        return;
    // A pending reload would set up a new attempt in the middle of the finish.
    if (mResetCommand)
        mResetCommand->Cancel();
    float delay = 0.0f;
    if (mbGateOpen)
        delay = FlyJewelsHome();
    else
    {
        ClearGlows();
        MoveJewelsAway();
    }
    mbGateOpen = false;
    // Cleared before Finish, so that OnBoardFinished does not report the end a second time.
    mbInMinigame = false;
    ReportMinigameResult(false);
    ReportMinigameEnd(false);
    AddCommand([this] { Finish(); }, delay);
}

float TMemoBoard::FlyJewelsHome()
{
    constexpr float kFlight = 0.5f;
    for (int i = 0; i < miJewelCount; ++i)
    {
        if (IsJewelHome(i))
            continue;
        const boost::shared_ptr<Plox::TSimplePhysic> body = mJewelBodies[std::size_t(i)];
        body->Stop();
        const Point home = HomePoint(i);
        const Plox::PloxVector2 from = mJewelNodes[std::size_t(i)]->GetAbsolutePosition();
        const Plox::PloxVector2 to(float(home.x), float(home.y));
        const Plox::PloxVector2 way = to - from;
        const boost::shared_ptr<PathWalker> walker(new PathWalker(mJewelNodes[std::size_t(i)]));
        // The radius is 0.66 of the distance. A circle through both ends needs at least half the
        // distance: for a way of 300 pixels that is 150, and the 198 used here gives a visible
        // curve. The random flag is a coin toss, made for each jewel.
        walker->AddCirclePath(CirclePath(kFlight, way, 0.66f * way.Length(), Plox::RandomFloat(2.0f) > 1.0f, true));
        AddPathWalkerCommand(walker, GetCommands(), 0.0f)->AddOnFinish(
            [body, to]
            {
                // The walker moves the node, so the body is set to the same end point afterwards;
                // otherwise it would still hold the old place.
                body->SetPositionV(to);
                body->Stop();
            });
    }
    return kFlight;
}

// --- tutorial and hint ---

void TMemoBoard::ShowResetTutorial()
{
    mbVerifyTutorialRunning = false;
    HideHints();
    ShowTutorialMessageAt(Text("MEMO_TUT_RESET"), kResetTutorialX, kResetTutorialY,
                          [this] { OnResetTutorialClosed(); }, true, true);
    // The accept button stays off until the message is closed, and OnResetTutorialClosed turns it
    // on again.
    SetObjectActive(mAcceptButton, false);
}

void TMemoBoard::OnResetTutorialClosed()
{
    // The mark must come first, as StartTimerIfTutorialSeen starts the timer only for a completed
    // tutorial.
    MarkGameCompleted(kGroup);
    StartTimerIfTutorialSeen();
    SetObjectActive(mAcceptButton, true);
}

// Not a mere question: it also shows the hint it finds. In play that is the way from the first
// misplaced jewel to its home, and false when none is misplaced. In the minigame with the gate
// closed, or while the verify tutorial runs, it points at the accept button. Outside the game the
// base class answers.
bool TMemoBoard::IsHintAvailable()
{
    if (mbGateOpen && !mbVerifyTutorialRunning)
    {
        for (int i = 0; i < miJewelCount; ++i)
        {
            const Plox::PloxVector2 at = mJewelBodies[std::size_t(i)]->GetPosition();
            const Point home = HomePoint(i);
            const float dx = at.x - float(home.x);
            const float dy = at.y - float(home.y);
            // A jewel 6 pixels off in x and 8 in y is exactly 10 away and still counts as home; 6
            // and 9 make about 10.8 and bring the hint.
            if (std::sqrt(dx * dx + dy * dy) > kHintDistance)
            {
                ShowMinigameHint(at.x, at.y, float(home.x), float(home.y));
                return true;
            }
        }
        return false;
    }
    if (mbInMinigame)
    {
        ShowMinigameHintAt(kAcceptHintX, kAcceptHintY);
        return true;
    }
    return TakeUseGamesBase::IsHintAvailable();
}
