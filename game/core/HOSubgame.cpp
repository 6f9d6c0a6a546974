/*
 * Runs a hidden-object search inside a location. LoadElements builds the list and an item for each
 * numbered element of the scene, and sets mbReady near its end; until then LockScreen gives no
 * location, so Start, Update and OfferHeldItem do nothing. Start follows the location's switches
 * between sub-games and keeps mbEntered, which the later calls test. A held item goes from
 * OfferHeldItem to the list, and the list's completion comes back through OnListFinished, which
 * sets mbCompleted and queues the location's callback. The location is held weakly, since it may
 * go first.
 */
#include "game/core/HOSubgame.h"

#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"

#include <boost/bind/bind.hpp>

namespace
{
constexpr float kStartHintFade = 0.2f;
constexpr int kHiddenObjectHudMode = 1;
} // namespace

const char* const HOSubgame::kListName = "HOSubGame";
const char* const HOSubgame::kTutorialName = "HOTutorial";
const char* const HOSubgame::kTutorialTexts = "properties\\localized\\Tutorial.xml";

HOSubgame::HOSubgame()
{
    Reset();
}

HOSubgame::~HOSubgame()
{
    if (mHost != nullptr)
        mHost->SetCursorImage(kCursorSlot, nullptr);
}

// mHost is kept, so that the destructor can still clear the cursor slot after a reset.
void HOSubgame::Reset()
{
    mTutorialItem.reset();
    mSubGame.Reset();
    mList.reset();
    mScreen.reset();
    msSceneFile.clear();
    mOnFinished.clear();
    mCursorImage = nullptr;
    mbReady = false;
    mbEntered = false;
    mbUseCustomCursor = false;
    mbCompleted = false;
    mbStartHintDone = false;
    mbInventoryWasActive = true;
    mElements.clear();
}

boost::shared_ptr<TakeUseGamesBase> HOSubgame::LockScreen()
{
    // Null stands both for a search not loaded and for a location already destroyed, so callers
    // need a single test. Save does not write mHost; after Load the first successful lock here
    // fills it in.
    boost::shared_ptr<TakeUseGamesBase> screen =
        mbReady ? mScreen.lock() : boost::shared_ptr<TakeUseGamesBase>();
    // Kept for the destructor, which runs when the location is already gone.
    if (screen && screen->GetHost() != nullptr)
        mHost = screen->GetHost();
    return screen;
}

void HOSubgame::BindList()
{
    if (mList)
        mList->SetRebuiltOnFinished(boost::bind(&HOSubgame::OnListFinished, this));
}

bool HOSubgame::SetupScene(const std::string& sceneFile, const boost::shared_ptr<TakeUseGamesBase>& screen)
{
    if (sceneFile.empty() || !screen)
        return false;
    mTutorialItem.reset();
    msSceneFile = sceneFile;
    mScreen = screen;
    mHost = screen->GetHost();
    // When LoadScene fails further down, the location already has this sub-game active and the
    // list exists; LoadElements then returns without setting mbReady.
    screen->SetActiveSubGame(&mSubGame);

    mList = GamesBase::CreateHiddenObjectsList(screen, kListName);
    BindList();
    mList->mFoundColour = Plox::Color(255, 255, 255, 255);
    mList->mbStrikeFound = true;
    mList->SetColumnFlag(false);
    if (mHost != nullptr)
        if (Plox::Image* strike = mHost->FindImage("IMAGE_GUI_CRUSH_LINE"))
            HiddenObjectsList::SetStrikeImage(strike);
    mList->SetMargin(15, 3);
    if (mHost != nullptr)
        mHost->LoadTextProperties(kTutorialTexts, false);

    Scene& scene = *mSubGame.mScene;
    if (!scene.LoadScene(msSceneFile))
        return false;
    int number = 0;
    if (scene.GetIntVar("ListColSize", number, 0))
        mList->SetColumnSize(number);
    if (scene.GetIntVar("ListColSpace", number, 0))
        mList->SetColumnSpacing(number);
    scene.GetBoolVar("UseCustomCursor", mbUseCustomCursor, false);
    if (mbUseCustomCursor)
        scene.GetStringVar("CustomCursorImage", msCursorImage, std::string());

    scene.CallOnClip("_root.Menu", screen->GetHud(), "Menu", false);
    scene.CallOnClip("_root.Items", mSubGame.mObjects, "Items", false);
    scene.CallOnClip("_root.List", mList, "List", true);

    if (mbUseCustomCursor && !msCursorImage.empty() && mHost != nullptr)
    {
        mCursorImage = mHost->FindImage(msCursorImage);
        mHost->SetCursorImage(kCursorSlot, mCursorImage);
    }
    return true;
}

void HOSubgame::LoadElements(const std::string& sceneFile, const boost::shared_ptr<TakeUseGamesBase>& screen)
{
    if (!SetupScene(sceneFile, screen))
        return;
    Scene& scene = *mSubGame.mScene;
    mElements.clear();
    int count = 0;
    scene.GetIntVar("ElementsCount", count, 0);
    for (int e = 1; e <= count; ++e)
    {
        // Element 3 takes its name and kind from Element3Name and Element3Type; its clip is
        // Element3 and its definition Element3Def.
        const std::string number = std::to_string(e);
        sItemDesc element;
        scene.GetWideStringVar("Element" + number + "Name", element.mName, L"");
        scene.GetStringVar("Element" + number + "Type", element.msKind, std::string());
        element.msClip = "Element" + number;
        element.msDefinition = "Element" + number + "Def";
        mElements.push_back(element);
        // Elements with the same name share one entry, whose total grows by one each time; the
        // entry keeps the kind of the first.
        mList->AddOrIncrementEntry(element.mName, element.msKind);

        const boost::shared_ptr<Item> item =
            screen->CreateItem(element.msClip, element.msKind, element.msDefinition);
        if (!item)
        {
            // The entry stays: the list then waits for an object that is not there.
            WriteLog("BŁĄD: element %s (%s) sceny HO %s nie powstał - listy nie da się ukończyć",
                     element.msClip.c_str(), element.msKind.c_str(), msSceneFile.c_str());
            continue;
        }
        if (!mTutorialItem)
            mTutorialItem = item;
        screen->PlaceItem(item, 0.0f, 0.0f, true);
        screen->MakePickHint(kPickHintId, mSubGame.mScene, element.msClip, 1, {});
    }
    mList->LayOut();
    mbReady = true;
    mbEntered = false;
}

void HOSubgame::Start(TakeUseGamesBase::sSubGame* active)
{
    const boost::shared_ptr<TakeUseGamesBase> screen = LockScreen();
    if (!screen || mbCompleted)
        return;
    // Only a change of state goes further. A repeated entry would otherwise read the inventory
    // after the search had switched it off, and remember the wrong state for leaving.
    const bool entering = active == &mSubGame;
    if (entering == mbEntered)
        return;
    mbEntered = entering;
    const boost::shared_ptr<Inventory>& inventory = screen->GetInventory();
    if (!entering)
    {
        if (inventory)
            inventory->mSetActive(mbInventoryWasActive);
        return;
    }
    // The list is started but switched off again until the HUD changes mode: the callback given to
    // SwitchHudMode switches it on.
    mList->Start();
    mList->mSetActive(false);
    if (inventory)
    {
        mbInventoryWasActive = inventory->mbActive;
        screen->CancelHeldItem();
        inventory->mSetActive(false);
    }
    if (const boost::shared_ptr<TMenuIntereface>& hud = screen->GetHud())
    {
        hud->SetHudMode(0);
        hud->SwitchHudMode(kHiddenObjectHudMode, boost::bind(&HiddenObjectsList::mSetActive, mList, true));
    }
    // Done once per search, not per entry, and the flag is saved. A scene with its own start hint
    // shows that in place of the tutorial, and releasing mTutorialItem then keeps RestartTutorial
    // from showing it later.
    if (!mbStartHintDone)
    {
        const std::wstring hint = mSubGame.mScene->GetWideString("LocationStartHint", L"");
        if (!hint.empty())
        {
            screen->HighlightPosition(hint, kStartHintFade);
            mTutorialItem.reset();
        }
        else
        {
            ShowTutorialStep(0);
        }
        mbStartHintDone = true;
    }
}

void HOSubgame::OfferHeldItem()
{
    const boost::shared_ptr<TakeUseGamesBase> screen = LockScreen();
    if (!screen || !mbEntered || mbCompleted || screen->GetActiveSubGame() != &mSubGame ||
        !screen->GetHeldItem())
        return;
    // The slot goes by reference: on a match the list takes the item and empties the location's
    // hand, otherwise the item stays held.
    mList->TryCollect(screen->HeldItemSlot());
}

void HOSubgame::OnListFinished()
{
    mbCompleted = true;
    const boost::shared_ptr<TakeUseGamesBase> screen = LockScreen();
    if (!mOnFinished || !screen)
        return;
    const float time = screen->FadeOut();
    // Queued and not called here, because this runs inside the list's Finish, which still has work
    // to do after it returns.
    screen->AddCommand(mOnFinished, time);
}

void HOSubgame::Update()
{
    const boost::shared_ptr<TakeUseGamesBase> screen = LockScreen();
    if (!screen || !mbEntered || mbCompleted || !mbUseCustomCursor || !screen->GetHud() || mHost == nullptr)
        return;
    if (mHost->GetCursorImage(kCursorSlot) == nullptr)
    {
        if (mCursorImage == nullptr)
            mCursorImage = mHost->FindImage(msCursorImage);
        mHost->SetCursorImage(kCursorSlot, mCursorImage);
    }
    TMenuIntereface& hud = *screen->GetHud();
    const bool hudAway = !hud.IsVisible() && !hud.IsTemporarilyShown() && !hud.IsFloatingHintShown();
    mHost->SelectCursor(hudAway && mHost->UsesCustomCursors() ? kCursorSlot : 0);
}

void HOSubgame::RestartTutorial()
{
    // mTutorialItem also marks a tutorial still to be finished: the last step and a scene's own
    // start hint release it.
    if (mbEntered && !mbCompleted && mTutorialItem)
        ShowTutorialStep(0);
}

void HOSubgame::ShowTutorialStep(int step)
{
    const boost::shared_ptr<TakeUseGamesBase> screen = LockScreen();
    if (!screen)
        return;
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (profile && profile->HasCompletedGame(kTutorialName))
        return;
    const auto text = [&](const char* id)
    { return mHost != nullptr ? mHost->LookupText(id) : std::wstring(); };
    // The steps form a chain: steps 0 to 2 hand the next step on as a callback, and step 3 ends it
    // by passing none.
    const GamesBase::Callback next = boost::bind(&HOSubgame::ShowTutorialStep, this, step + 1);
    switch (step)
    {
    case 0:
        screen->ShowPromptMessage(text("HO_TUT_LAUNCH"), next, true, true);
        break;
    case 1:
        screen->ShowTutorialMessageAt(text("HO_TUT_LIST"), 512.0f, 750.0f, next, true, false);
        break;
    case 2:
        if (!mTutorialItem)
            break;
        screen->ShowTutorialMessage(text("HO_TUT_FIND"), {}, false);
        // Here the pointer carries the chain on and not the message, so step 3 waits for the
        // pointer's callback.
        screen->PointAtObject(mTutorialItem->GetButton(), next, 0);
        break;
    case 3:
        screen->ShowTutorialMessageAt(text("HO_TUT_FOUND"), 300.0f, 705.0f, {}, true, false);
        // Recorded only with the last message, so a tutorial broken off earlier can be shown
        // again.
        if (profile)
            profile->AddCompletedGame(kTutorialName);
        mTutorialItem.reset();
        break;
    default:
        break;
    }
}
