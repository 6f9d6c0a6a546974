// The stalactite cave H1: the machete strikes the thin stalactites loose and the melody minigame
// is played three times, the thick stalactite then lets the player through to H2; the chest opened
// with the small key gives a key; the relief is an observation; three statues on the pedestals
// open the corridor's doors, whose trap minigame leads on to H3. Also the moves between the
// sub-scenes and the return from the minigames.

#include "game/locations/H/TLocationH.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransModifer.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TMenuIntereface.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/H/TLocationHTables.h"
#include "game/minigames/melody/TH1OrderGame.h"
#include "game/minigames/trap/TrapMiniGame.h"

#include <boost/bind/bind.hpp>

#include <cmath>

namespace
{
// An empty hand reaches the use tests as a null item, so the pointer is checked before the name is
// read; a null item then matches no name.
bool IsNamed(const boost::shared_ptr<Item>& item, const char* name)
{
    return item && item->msName == name;
}

bool IsOfType(const boost::shared_ptr<Item>& item, const char* type)
{
    return item && item->msType == type;
}

// The melody minigame follows the machete strike after this time.
constexpr float kMelodyDelay = 3.0f;
// The stalactites shake this long.
constexpr float kShakeTime = 1.0f;
// The corridor's doors slide up at this speed for this time.
constexpr float kDoorsSpeed = -65.0f;
constexpr float kDoorsTime = 3.0f;
} // namespace

// --- the thin stalactites ---

eUseResult TLocationH::mStalactitesTest(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    // The count 4 stands for stalactites not yet struck, and 3 to 1 for the melody rounds still to
    // be won, so a second strike is ignored. From 3 each won round takes one away: 3, 2, 1, 0, and
    // at 0 FinishStalactites runs.
    if (!IsNamed(item, "Machete") || miStalactitesLeft != 4)
        return eUseIgnored;
    miStalactitesLeft = 3;
    PlayEffect("SND_MH_MACHETTE_STALS");
    ShowText(SceneText("StalHit"));
    object.mwsHint.clear();
    object.mUseTest.clear();
    // The area stays inactive until mLaunchOrderMinigame creates the game, so a click cannot start
    // the minigame ahead of the delayed launch below.
    if (mpThinStal)
        mpThinStal->mSetActive(false);

    const boost::shared_ptr<TWaver> waver(new TWaver);
    if (Scene* scene = mSubGameH1.mScene.get())
    {
        scene->GetFloatVar("StalWaveXSpeed", waver->fWaveSpeedX, 1.0f);
        scene->GetFloatVar("StalWaveXScale", waver->fWaveScaleX, 1.0f);
    }
    mSetStalWaver(waver);
    // An empty waver takes the modifier off the same clips after the shake; without this command
    // the stalactites and their background would go on waving.
    AddScreenCommand(boost::bind(&TLocationH::mSetStalWaver, this, boost::shared_ptr<TWaver>()), 0.0f, kShakeTime);
    DropFragments();

    // The player is shown where the stalactites are; a scene without the spot shows nothing.
    const boost::shared_ptr<Clip> spot = mActiveSubGame != nullptr && mActiveSubGame->mScene
                                             ? mActiveSubGame->mScene->GetClipAs("_root.HighlightPos")
                                             : nullptr;
    if (spot)
    {
        const Plox::PloxVector2 at = spot->GetTransform()->GetAbsolutePosition();
        ShowMessageAtPosition(at.x, at.y, 2.0f, 192, 192, 0.5f);
    }
    else
        WriteLog("TLocationH: brak klipu '_root.HighlightPos' - bez wskazania stalaktytów");
    AddScreenCommand(boost::bind(&TLocationH::mLaunchOrderMinigame, this), 0.0f, kMelodyDelay);
    return eUseSuccess;
}

// Each fragment gets its own random delay and speed, and from these the moment it meets the water
// is worked out in advance, so the splash and its sound can be queued at once instead of watching
// the fall. A missing clip is skipped and the others still drop.
void TLocationH::DropFragments()
{
    Scene* scene = mSubGameH1.mScene.get();
    if (scene == nullptr)
        return;
    float water = 400.0f;
    scene->GetFloatVar("WaterLevel", water, 400.0f);
    for (int i = 1; i <= 4; ++i)
    {
        const std::string path = "_root.Fragment" + std::to_string(i);
        const boost::shared_ptr<Clip> fragment = scene->GetClipAs(path);
        if (!fragment)
            continue;
        // The remainder 0, 1 or 2 gives a delay of 0.2, 0.35 or 0.5 s, and the speed below is 200,
        // 210, 220 or 230. These delays are shorter than kShakeTime, so a fragment loses its waver
        // before the common shake ends.
        const float delay = float(LibraryRandom() % 3) * 0.15f + 0.2f;
        const float speed = float(LibraryRandom() % 4) * 10.0f + 200.0f;
        const float y = fragment->GetTransform()->GetAbsolutePosition().y;
        // Falling time plus waiting time: a fragment at y = 280 over water at 400, with speed 200
        // and delay 0.2, gives 120 / 200 + 0.2 = 0.8 s. The absolute value keeps the falling time
        // from turning negative.
        const float splash = std::fabs(y - water) / speed + delay;
        AddScreenCommand([this, path] { SpawnParticleAtClip("PARTICLE_MARCO_H_WATER_SPARKLE", path, true); }, 0.0f,
                         splash, false);
        PlaySoundNamedDelayed(splash, "SND_ORDER_COUNTER", 0, 1.0, false, -1.0f, false);
        AddMoveController(fragment->GetTransform(), 0.0f, speed, 0.6f, delay, true);
        // The queued command holds the clip weakly, so it does not keep the clip alive and does
        // nothing if the clip has gone by the time it runs.
        const boost::weak_ptr<Clip> weak = fragment;
        AddScreenCommand(
            [weak]
            {
                // The fragment stops shaking as it starts to fall.
                if (const boost::shared_ptr<Clip> clip = weak.lock())
                    clip->SetModifier(boost::shared_ptr<TTransModifer>());
            },
            0.0f, delay, false);
    }
}

// The same waver goes to eight clips: the background, three stalactites and four fragments. An
// empty pointer clears the modifier on exactly those clips, so setting and clearing share one list
// of paths.
void TLocationH::mSetStalWaver(boost::shared_ptr<TWaver> waver)
{
    Scene* scene = mSubGameH1.mScene.get();
    if (scene == nullptr)
        return;
    std::vector<std::string> paths = {"_root.Stalback"};
    for (int i = 1; i <= 3; ++i)
        paths.push_back("_root.Stal" + std::to_string(i));
    for (int i = 1; i <= 4; ++i)
        paths.push_back("_root.Fragment" + std::to_string(i));
    for (const std::string& path : paths)
        if (const boost::shared_ptr<Clip> clip = scene->GetClipAs(path))
            clip->SetModifier(waver);
}

void TLocationH::mStalactitesClick(ActiveObject& /*object*/)
{
    if (miStalactitesLeft >= 1 && miStalactitesLeft <= 3)
        mLaunchOrderMinigame();
}

// The game is created at the first launch and kept, so later launches push the same object with
// its win callback already set. The held item goes back first, so the minigame does not open with
// something in the hand.
void TLocationH::mLaunchOrderMinigame()
{
    ReturnHeldItem();
    if (!mpOrderGame)
    {
        // Undoes the switching off in mStalactitesTest; from here on a click on the area can open
        // the game again.
        if (mpThinStal)
            mpThinStal->mSetActive(true);
        mpOrderGame = MakeMinigame(TH1OrderGame::kClassName, "");
        if (auto* order = dynamic_cast<TH1OrderGame*>(mpOrderGame.get()))
            order->SetOnWin(boost::bind(&TLocationH::mStalProgressFun, this, boost::placeholders::_1));
    }
    PushAfterFade(mpOrderGame);
    StopSoundNamed("SOUND_GATE_MOVE", false);
}

// Runs for each won round. The number from the game picks the stalactite to hide, while the end is
// decided by the location's own count, so the two have to go down together. The state is saved
// after the last round's changes too.
void TLocationH::mStalProgressFun(int remaining)
{
    SetNodeVisible(mSubGameH1.mScene.get(), "_root.Stal" + std::to_string(remaining), false);
    miStalactitesLeft -= 1;
    if (miStalactitesLeft < 1)
        FinishStalactites();
    SaveLocationState();
}

// The zero count is what lets mGoToH2 through. The click hint of the thin stalactites has a
// lasting count in the hint table and would not run out by itself, so it is retired here with
// SetCount(0).
void TLocationH::FinishStalactites()
{
    miStalactitesLeft = 0;
    mbStalactitesDone = true;
    if (mpThickStal)
    {
        mpThickStal->mwsHint.clear();
        mpThickStal->mwsContext = StringText("H1_GO_TO_H2");
    }
    if (mpThinStalHint)
        mpThinStalHint->SetCount(0);
    if (mpArrowH2)
        mpArrowH2->Enable(true);
    if (mpThinStal)
        mpThinStal->mwsHint = TextOf(mSubGameH1, "PlayStalsHint2");
}

// --- the thick stalactite ---

void TLocationH::mGoToH2(ActiveObject& /*object*/)
{
    if (miStalactitesLeft == 0)
        SwitchSubScene(&mSubGameH2);
}

eUseResult TLocationH::mThickStalactitesTest(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    if (IsNamed(item, "Machete"))
    {
        ShowText(TextOf(mSubGameH1, "ThickStalWarning1"));
        return eUseFailure;
    }
    if (IsOfType(item, "Stone"))
    {
        ShowText(TextOf(mSubGameH1, "ThickStalWarning2"));
        return eUseFailure;
    }
    return eUseIgnored;
}

// --- the chest of H1 ---

void TLocationH::mH1ChestClick(ActiveObject& /*object*/)
{
    if (!mbH1ChestOpened)
        PlayEffect("SND_COMMON_CHEST_TRY");
}

// Only the SmallKey branch uses up the item: item is a reference, so resetting it empties the
// caller's pointer, and mpSmallKey drops the location's own handle. The refusals leave the item as
// it is, and their texts depend on whether the chest is open already.
eUseResult TLocationH::mChestH1Test(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (IsNamed(item, "Machete"))
    {
        ShowText(TextOf(mSubGameH1, mbH1ChestOpened ? "ChestOpeWarning" : "ChestCloWarning"));
        return eUseFailure;
    }
    if (IsNamed(item, "SmallKey"))
    {
        object.mwsHint = TextOf(mSubGameH2, "EmptyChest");
        mbH1ChestOpened = true;
        SetNodeVisible(mSubGameH1.mScene.get(), "_root.ChestOpened", true);
        item.reset();
        mpSmallKey.reset();
        const Plox::PloxVector2 at = PositionOf(object);
        CreatePlacedItem(H::kKey.name, H::kKey.type, H::kKey.record, int(at.x), int(at.y), false);
        PlayEffect("SND_COMMON_CHEST_OPEN_01");
        return eUseSuccess;
    }
    if (IsNamed(item, "Key"))
    {
        PlayEffect("SND_COMMON_WRONG_KEY");
        ShowText(TextOf(mSubGameH1, mbH1ChestOpened ? "WrongKey2" : "WrongKey"));
        return eUseFailure;
    }
    return eUseIgnored;
}

// --- the relief ---

void TLocationH::mH1Observation1(ActiveObject& object)
{
    // With the handler dropped, a further click on the relief has nothing to call, so the
    // observation is revealed once.
    object.mOnClick.clear();
    const Plox::PloxVector2 at = PositionOf(object);
    RevealObservable(at.x, at.y, "H1", "H_Observation1", StringText("H_NOTE_OBS_1"), SceneText("Observation1"), 0.2f);
}

eUseResult TLocationH::mRelicsTestFunc(ActiveObject& /*object*/, boost::shared_ptr<Item>& /*item*/)
{
    return eUseIgnored;
}

eUseResult TLocationH::mReliefTest(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    if (IsNamed(item, "Machete") || IsOfType(item, "Stone"))
    {
        ShowText(TextOf(mSubGameH1, "ReliefWarning1"));
        return eUseFailure;
    }
    return eUseIgnored;
}

// --- the pedestals and the corridor ---

eUseResult TLocationH::mPedestalTst1(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    return PedestalUseTest(object, item, 1);
}

eUseResult TLocationH::mPedestalTst2(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    return PedestalUseTest(object, item, 2);
}

eUseResult TLocationH::mPedestalTst3(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    return PedestalUseTest(object, item, 3);
}

eUseResult TLocationH::mPedestalTst4(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    return PedestalUseTest(object, item, 4);
}

// The pedestal handlers differ only in the number that names the image clip: 2 shows
// _root.Pedestal2Img. A statue is recognised by its type, consumed through the item reference and
// counted towards the doors; stones and the machete are refused and kept.
eUseResult TLocationH::PedestalUseTest(ActiveObject& object, boost::shared_ptr<Item>& item, int pedestal)
{
    if (IsOfType(item, "Statute"))
    {
        // A pedestal takes one statue.
        object.mUseTest.clear();
        SetNodeVisible(mSubGameH1.mScene.get(), "_root.Pedestal" + std::to_string(pedestal) + "Img", true);
        miStatuesPlaced += 1;
        // Three statues come from the player, for pedestals 1, 2 and 4. The fourth is the one
        // Pedestal3 holds from the start, so the count has to include it before the first
        // placement.
        if (miStatuesPlaced >= 4)
            OpenCorridorDoors();
        item.reset();
        PlayEffect("SND_MH_FIGURE_INSERT");
        object.mwsHint = TextOf(mSubGameH1, "PedestalOk");
        return eUseSuccess;
    }
    if (IsOfType(item, "Stone"))
    {
        ShowText(TextOf(mSubGameH1, "PedestalWarning1"));
        return eUseFailure;
    }
    if (IsOfType(item, "Machete"))
    {
        ShowText(TextOf(mSubGameH1, "PedestalWarning2"));
        return eUseFailure;
    }
    return eUseIgnored;
}

// mbDoorsOpened makes the opening happen once and is also what mCheesTrigger checks before it acts
// on a click. A scene without the Doors clip skips the slide and the sound, yet the corridor still
// opens.
void TLocationH::OpenCorridorDoors()
{
    if (mbDoorsOpened)
        return;
    if (mpHintScene)
        ShowHintScene(mpHintScene);
    if (const boost::shared_ptr<Clip> doors = mSubGameH1.mScene ? mSubGameH1.mScene->GetClipAs("_root.Doors") : nullptr)
    {
        AddMoveController(doors->GetTransform(), 0.0f, kDoorsSpeed, kDoorsTime, 0.0f, true);
        PlaySoundNamed("SOUND_GATE_MOVE", 0, 1.0, true, kDoorsTime, false);
    }
    if (mpCorridorGamePtr)
        mpCorridorGamePtr->mMinigamePointerEnable(true);
    mbDoorsOpened = true;
}

// A click on the corridor has three stages: nothing before the doors open, the trap game until it
// is won, then a plain move to H3. The game object is kept until the win, so a player who left it
// gets the same one again.
void TLocationH::mCheesTrigger(ActiveObject& /*object*/)
{
    if (!mbDoorsOpened)
        return;
    if (mbTrapGameWon)
    {
        SwitchSubScene(&mSubGameH3);
        return;
    }
    // The click may come before the 3 s of door movement are over, so the gate sound is stopped
    // before the minigame takes over.
    StopSoundNamed("SOUND_GATE_MOVE", false);
    if (!mpTrapGame)
    {
        mpTrapGame = MakeMinigame(TrapMiniGame::kClassName, "H");
        if (auto* trap = dynamic_cast<TrapMiniGame*>(mpTrapGame.get()))
        {
            trap->mOnWin = boost::bind(&TLocationH::mCheesWin, this);
            trap->mOnExit = boost::bind(&TLocationH::mHReturnFromMinigame, this);
        }
    }
    PushAfterFade(mpTrapGame);
    if (mpCorridor)
        mpCorridor->mwsHint.clear();
}

void TLocationH::mCheesWin()
{
    if (mbTrapGameWon)
        return;
    if (mpCorridor)
        mpCorridor->mwsHint.clear();
    mbTrapGameWon = true;
    ShowText(TextOf(mSubGameH1, "CheesWin"));
    if (mpCorridorGamePtr)
        mpCorridorGamePtr->mMinigamePointerEnable(false);
    // The arrow belongs to H1 whichever sub-scene is current.
    sSubGame* current = mActiveSubGame;
    SetActiveSubGame(&mSubGameH1);
    mpArrowH3 = CreateLocationPointer("ArrowH3", "Arrow", "SND_COMMON_LOCATION_PTR", mpCorridor, false);
    SetActiveSubGame(current);
    if (mpArrowH3)
        mpArrowH3->Enable(true);
    // A won trap game is not kept; it leaves the stack by itself.
    mpTrapGame.reset();
}

// --- coming back from a minigame ---

void TLocationH::mHReturnFromMinigame()
{
    // The inventory goes off now and comes on again only through the callback given to SwitchHud,
    // so it is not active while the HUD changes over. Both the trap game, through mOnExit, and the
    // chest games, through SetOnRemoved, come back this way.
    if (mInventory)
        mInventory->mSetActive(false);
    if (mHud)
        mHud->SetHudMode(2);
    // Under a registered name: the HUD's state keeps the switch's end while it runs.
    SwitchHud(0, mInventory ? boost::function<void()>(boost::bind(&Inventory::mSetActive, mInventory, true))
                            : boost::function<void()>());
}

// --- moves ---

void TLocationH::SwitchSubScene(sSubGame* target)
{
    if (target == nullptr || target == mActiveSubGame)
        return;
    // Worked out before EnterSubGame, because leaving H3 can only be noticed while H3 is still
    // current. A running gem search has its own HUD, which goes back to the inventory on the way
    // out and is set up again on the way in.
    const bool searchRuns = mbGemSearchStarted && !mbGemSearchDone;
    if (IsCurrent(mSubGameH3) && searchRuns)
        SwitchHudBackToInventory();
    EnterSubGame(target);
    if (IsCurrent(mSubGameH1) && mbSubSceneUnvisited[0])
    {
        MarkDiscovered("H1");
        mbSubSceneUnvisited[0] = false;
    }
    if (IsCurrent(mSubGameH2) && mbSubSceneUnvisited[1])
    {
        MarkDiscovered("H2");
        mbSubSceneUnvisited[1] = false;
        // The first visit enables the pointers of the first two chests only; the third waits until
        // mStairsTest has counted the fourth stone.
        for (int i = 0; i < 2; ++i)
            if (mpChestGamePtrs[i])
                mpChestGamePtrs[i]->mMinigamePointerEnable(true);
    }
    if (IsCurrent(mSubGameH3) && mbSubSceneUnvisited[2])
    {
        MarkDiscovered("H3");
        mbSubSceneUnvisited[2] = false;
    }
    if (target == &mSubGameH3 && searchRuns)
    {
        CancelHeldItem();
        if (mInventory)
            mInventory->mSetActive(false);
        if (mpGemList)
            mpGemList->mSetActive(false);
        SwitchHud(1, GemListOn());
    }
}

void TLocationH::mGoToH1(ActiveObject& /*object*/)
{
    SwitchSubScene(&mSubGameH1);
}

void TLocationH::mGoToH3(ActiveObject& /*object*/)
{
    // H3 is entered through the corridor.
}

boost::function<void()> TLocationH::GemListOn() const
{
    if (!mpGemList)
        return {};
    return boost::bind(&HiddenObjectsList::mSetActive, mpGemList, true);
}
