#include "game/locations/L/TLocationL.h"

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TFaderInf.h"
#include "game/core/ActiveObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenExport.h"
#include "game/core/ScreenHost.h"
#include "game/core/TakeUseHints.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <algorithm>

PLOX_EXPORT_SCREEN_IMPLEMENT(TLocationL)

// The registered names, in their fixed order: saved callbacks carry them.
PLOX_REGISTER_MEMBER(TLocationL, mL1ToolboxClick, "TLocationL::mL1ToolboxClick")
PLOX_REGISTER_MEMBER(TLocationL, mL1ToolboxUse, "TLocationL::mL1ToolboxUse")
PLOX_REGISTER_MEMBER(TLocationL, mL1DoormatClick, "TLocationL::mL1DoormatClick")
PLOX_REGISTER_MEMBER(TLocationL, mL1DoormatUse, "TLocationL::mL1DoormatUse")
PLOX_REGISTER_MEMBER(TLocationL, mL1DoorsClick, "TLocationL::mL1DoorsClick")
PLOX_REGISTER_MEMBER(TLocationL, mL1DoorsUse, "TLocationL::mL1DoorsUse")
PLOX_REGISTER_MEMBER(TLocationL, mL1FenceUse, "TLocationL::mL1FenceUse")
PLOX_REGISTER_MEMBER(TLocationL, mL1FiguresUse, "TLocationL::mL1FiguresUse")
PLOX_REGISTER_MEMBER(TLocationL, mL1ChestClick, "TLocationL::mL1ChestClick")
PLOX_REGISTER_MEMBER(TLocationL, mL1ChestUse, "TLocationL::mL1ChestUse")
PLOX_REGISTER_MEMBER(TLocationL, mL1Doors2Click, "TLocationL::mL1Doors2Click")
PLOX_REGISTER_MEMBER(TLocationL, mL1Doors2Use, "TLocationL::mL1Doors2Use")
PLOX_REGISTER_MEMBER(TLocationL, mL1LaunchMinigame1, "TLocationL::mL1LaunchMinigame1")
PLOX_REGISTER_MEMBER(TLocationL, mL1LaunchMinigame2, "TLocationL::mL1LaunchMinigame2")
PLOX_REGISTER_MEMBER(TLocationL, mL1ChestGameWin, "TLocationL::mL1ChestGameWin")
PLOX_REGISTER_MEMBER(TLocationL, mL1SpawnDoorhandle, "TLocationL::mL1SpawnDoorhandle")
PLOX_REGISTER_MEMBER(TLocationL, mL1TrapGameWin, "TLocationL::mL1TrapGameWin")
PLOX_REGISTER_MEMBER(TLocationL, mOnMinigameExit, "TLocationL::mOnMinigameExit")
PLOX_REGISTER_MEMBER(TLocationL, mL1RatAnim, "TLocationL::mL1RatAnim")
PLOX_REGISTER_MEMBER(TLocationL, mDoors2Open, "TLocationL::mDoors2Open")
PLOX_REGISTER_MEMBER(TLocationL, mFinalAction, "TLocationL::mFinalAction")
PLOX_REGISTER_MEMBER(TLocationL, mShowCutscene, "TLocationL::mShowCutscene")
PLOX_REGISTER_MEMBER(TLocationL, mShowCutsceneOnEnd, "TLocationL::mShowCutsceneOnEnd")
PLOX_REGISTER_MEMBER(TLocationL, mShowCredits, "TLocationL::mShowCredits")
PLOX_REGISTER_MEMBER(TLocationL, mGoNextScene, "TLocationL::mGoNextScene")
PLOX_REGISTER_MEMBER(TLocationL, mLeaveAfterCredits, "TLocationL::mLeaveAfterCredits")

namespace
{
// Location K's hand-over and the resumed games build location L by its class name.
const LocationRegistration kRegistration(TLocationL::kClassName, [](ScreenHost* host)
                                         { return boost::shared_ptr<GamesBase>(new TLocationL(host)); });

void WriteFlag(Plox::BinaryOArchive& ar, bool flag)
{
    ar.WriteU8(flag ? 1 : 0);
}

bool ReadFlag(Plox::BinaryIArchive& ar)
{
    return ar.ReadU8() != 0;
}
} // namespace

TLocationL::TLocationL(ScreenHost* host) : TLocationBase(host)
{
    Construct();
}

TLocationL::TLocationL()
{
    Construct();
}

TLocationL::~TLocationL()
{
    mHeldItem.reset();
    if (mInventory)
        mInventory->Clear();
    mSubGameL1.Reset();
    mpEndCutscene.reset();
    mpRotateGame.reset();
    mpTrapGame.reset();
    for (boost::shared_ptr<MinigamePointer>& pointer : mpL1GamePtrs)
        pointer.reset();
    mpL1Figures.reset();
    mpL1Doors2.reset();
    mpL1Doormat2.reset();
    mpL1Fence.reset();
    mpL1Chest.reset();
    for (boost::shared_ptr<cHintBase>& hint : mpL1Hints)
        hint.reset();
    ReleaseGroups();
}

void TLocationL::Construct()
{
    SetSubGames(&mSubGameL1, nullptr, nullptr, nullptr, nullptr);
    AddGroup(kRotateGroup);
    AddGroup(kTrapGroup);
    AddGroup(kSceneGroup);
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
    mSubGameL1.mScene = Scene::Create();
    SetActiveSubGame(&mSubGameL1);
    ResetProgress();
}

bool TLocationL::OnShown()
{
    ShowFaderWidget();
    // The flag is stored at once, before the cutscene has been watched: leaving during it does
    // not show it again.
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (profile && profile->GetVarBool(kCutsceneSeenVar, false))
        return true;
    AddCommand(boost::bind(&TLocationL::mShowCutscene, this), 0.0f);
    if (profile)
        profile->SetVarBool(kCutsceneSeenVar, true);
    return false;
}

void TLocationL::ResetProgress()
{
    mbLaunchPending = false;
    mbL1Reserved = false;
    mbChestOpened = false;
    mbTrapLaunched = false;
    mbTrapWon = false;
    miRotateLevels = 0;
}

void TLocationL::Unload()
{
    mSubGameL1.Reset();
    TakeUseGamesBase::Unload();
    SetActiveSubGame(&mSubGameL1);
    mpL1Chest.reset();
    mpL1Fence.reset();
    mpL1Doormat2.reset();
    mpL1Doors2.reset();
    mpL1Figures.reset();
    // The minigame pointers come with the cut fence: a fresh yard has none (a refused state may
    // have left the ones it had read).
    for (boost::shared_ptr<MinigamePointer>& pointer : mpL1GamePtrs)
        pointer.reset();
    for (boost::shared_ptr<cHintBase>& hint : mpL1Hints)
        hint.reset();
    ResetProgress();
    mpTrapGame.reset();
    mpRotateGame.reset();
    mpEndCutscene.reset();
    mRatCommand.reset();
}

// --- saved record ---

void TLocationL::SaveMembers(Plox::BinaryOArchive& ar)
{
    ar << mpL1Chest << mpL1Fence << mpL1Doormat2 << mpL1Doors2 << mpL1Figures;
    ar << mpL1GamePtrs[0] << mpL1GamePtrs[1];
    ar << mpL1Hints[0] << mpL1Hints[1];
    WriteFlag(ar, mbLaunchPending);
    // Never set by any handler: always written as 0.
    WriteFlag(ar, false);
    WriteFlag(ar, mbChestOpened);
    WriteFlag(ar, mbTrapLaunched);
    WriteFlag(ar, mbTrapWon);
    ar.WriteI32(miRotateLevels);
}

void TLocationL::LoadMembers(Plox::BinaryIArchive& ar)
{
    ar >> mpL1Chest >> mpL1Fence >> mpL1Doormat2 >> mpL1Doors2 >> mpL1Figures;
    ar >> mpL1GamePtrs[0] >> mpL1GamePtrs[1];
    ar >> mpL1Hints[0] >> mpL1Hints[1];
    mbLaunchPending = ReadFlag(ar);
    // The reserved byte is read past and ignored.
    ReadFlag(ar);
    mbL1Reserved = false;
    mbChestOpened = ReadFlag(ar);
    mbTrapLaunched = ReadFlag(ar);
    mbTrapWon = ReadFlag(ar);
    miRotateLevels = ar.ReadI32();
    // A launch is asked for and handled within one click: a saved state never waits for one.
    mbLaunchPending = false;
}

void TLocationL::OnStateLoaded()
{
    // The loaded scene replaced the rat's clip and the loaded command list its pending run,
    // which is not saved: the rat starts again on the loaded clip.
    if (mRatCommand)
        mCommands.RemoveCommand(mRatCommand);
    mRatCommand.reset();
    mL1RatAnim();
    // The second doors open one second after the handle by a command that a state does not keep:
    // a state saved in that second holds the used handle and the closed doors with nothing to
    // open them. Unless the end's next step is already waiting in the loaded commands, the doors
    // open now, so a resumed game can always reach the end.
    if (!mbTrapWon || !mpL1Doors2 || mpL1Doors2->mbActive || mbEnding)
        return;
    const std::vector<CommandPtr>& commands = GetScreenCommands();
    const bool endPending = std::any_of(commands.begin(), commands.end(),
                                        [this](const CommandPtr& command)
                                        {
                                            return command && command != mRatCommand && command->HasAction() &&
                                                   !command->IsFinished();
                                        });
    if (endPending)
        return;
    WriteLog("TLocationL: drugie drzwi otwierają się po wczytaniu stanu");
    mbEnding = true;
    AddCommand(boost::bind(&TLocationL::mDoors2Open, this), kDoorsOpenDelay);
}

// --- helpers ---

std::wstring TLocationL::SceneText(const std::string& id) const
{
    if (!mSubGameL1.mScene)
        return {};
    return mSubGameL1.mScene->GetWideString(id, L"");
}

std::wstring TLocationL::StringText(const std::string& id) const
{
    return mHost != nullptr ? mHost->LookupText(id) : std::wstring();
}

void TLocationL::ShowSceneText(const std::string& id)
{
    ShowTimedMessage(SceneText(id), 0.2f);
}

eUseResult TLocationL::WarnIfNamed(const boost::shared_ptr<Item>& item, const std::string& name,
                                   const std::string& text)
{
    return ShowReactionIfNamed(item, name, text, false) ? eUseFailure : eUseIgnored;
}

void TLocationL::PlayEffect(const char* name)
{
    PlaySoundNamed(name, 0, 1.0, false, -1.0f, false);
}

void TLocationL::RestartFader(const std::string& path)
{
    if (!mSubGameL1.mScene)
        return;
    ResetFaderIn(path, mSubGameL1.mScene.get(), 0.0f, false);
}

void TLocationL::ObjectPosition(const ActiveObject& object, int& x, int& y)
{
    x = 0;
    y = 0;
    if (!object.GetTransform())
        return;
    const Plox::PloxVector2 at = object.GetTransform()->GetAbsolutePosition();
    x = static_cast<int>(at.x);
    y = static_cast<int>(at.y);
}

boost::shared_ptr<GamesBase> TLocationL::MakeMinigame(const char* className, const std::string& instance)
{
    MinigameRequest request;
    request.instance = instance;
    boost::shared_ptr<GamesBase> game = ConstructMinigame(className, mHost, request);
    if (!game)
        WriteLog("TLocationL: brak minigry '%s'", className);
    return game;
}
