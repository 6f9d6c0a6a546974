/*
 * Keeps location J's lifetime and its saved record: construction, clean-up, reset of the progress,
 * saving, loading and the text lookups the handlers use. Both constructors run Construct, which
 * leaves a hall with zeroed progress; the real content arrives later through SetupScenes.
 * SaveMembers and LoadMembers must walk the same members in the same order, and LoadMembers checks
 * the piece counts before it goes on to the search. OnStateLoaded then redoes the visible effects
 * that a state does not hold.
 */
#include "game/locations/J/TLocationJ.h"

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TFaderInf.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ScreenExport.h"
#include "game/core/ScreenHost.h"
#include "game/core/TakeUseHints.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/LocationFactory.h"

#include <boost/serialization/shared_ptr.hpp>


PLOX_EXPORT_SCREEN_IMPLEMENT(TLocationJ)

// The registered names, in their fixed order: saved callbacks carry them.
PLOX_REGISTER_MEMBER(TLocationJ, mJ1Observation, "TLocationJ::mJ1Observation")
PLOX_REGISTER_MEMBER(TLocationJ, mJ1StatUse, "TLocationJ::mJ1StatUse")
PLOX_REGISTER_MEMBER(TLocationJ, mJ1PieceFun, "TLocationJ::mJ1PieceFun")
PLOX_REGISTER_MEMBER(TLocationJ, mJ1GateClick, "TLocationJ::mJ1GateClick")
PLOX_REGISTER_MEMBER(TLocationJ, mJ1TraceClick, "TLocationJ::mJ1TraceClick")
PLOX_REGISTER_MEMBER(TLocationJ, mJ1ShowTrace, "TLocationJ::mJ1ShowTrace")
PLOX_REGISTER_MEMBER(TLocationJ, mJ1GateUse, "TLocationJ::mJ1GateUse")
PLOX_REGISTER_MEMBER(TLocationJ, mJ1OnHoCompletedDel, "TLocationJ::mJ1OnHoCompletedDel")
PLOX_REGISTER_MEMBER(TLocationJ, mJ1OnHoCompleted, "TLocationJ::mJ1OnHoCompleted")
PLOX_REGISTER_MEMBER(TLocationJ, mJ1NextLevelTry, "TLocationJ::mJ1NextLevelTry")
PLOX_REGISTER_MEMBER(TLocationJ, mJ1NextLevel, "TLocationJ::mJ1NextLevel")
PLOX_REGISTER_MEMBER(TLocationJ, mJ1ReliefClick, "TLocationJ::mJ1ReliefClick")
PLOX_REGISTER_MEMBER(TLocationJ, mJ1StartButtonFader, "TLocationJ::mJ1StartButtonFader")
PLOX_REGISTER_MEMBER(TLocationJ, mOpenHoSearch, "TLocationJ::mOpenHoSearch")

namespace
{
// Location I's hand-over and the resumed games build location J by its class name.
const LocationRegistration kRegistration(TLocationJ::kClassName, [](ScreenHost* host)
                                         { return boost::shared_ptr<GamesBase>(new TLocationJ(host)); });

// The gate's hover cursor once it can be clicked.
constexpr int kGateCursor = 13;
} // namespace

TLocationJ::TLocationJ(ScreenHost* host) : TLocationBase(host)
{
    Construct();
}

TLocationJ::TLocationJ()
{
    Construct();
}

TLocationJ::~TLocationJ()
{
    // These handles are dropped by hand because member destructors run only after this body, and
    // so after ReleaseGroups.
    mHeldItem.reset();
    if (mInventory)
        mInventory->Clear();
    mSubGameJ1.Reset();
    mpGateHint.reset();
    mpJ1GateGamePtr.reset();
    mpJ1Trace.reset();
    mpJ1Gate.reset();
    mpHintScene.reset();
    ReleaseGroups();
}

void TLocationJ::Construct()
{
    // The base gets the addresses of members, so they stay good as long as the location itself.
    // The hall comes first and the search second; the other three places stay empty.
    SetSubGames(&mSubGameJ1, &mHOSubgame.GetSubGame(), nullptr, nullptr, nullptr);
    // The labyrinth's group is queued first: the labyrinth follows J.
    AddGroup(kLabyrinthGroup);
    AddGroup(kSceneGroup);
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
    mSubGameJ1.mScene = Scene::Create();
    SetActiveSubGame(&mSubGameJ1);
    ResetProgress();
}

// Clearing mbLeaving here lets the gate hand over again when J is shown again after an earlier
// departure.
bool TLocationJ::OnShown()
{
    ShowFaderWidget();
    mbLeaving = false;
    return true;
}

void TLocationJ::Tick()
{
    TLocationBase::Tick();
    mHOSubgame.Update();
}

// Zero pieces left is not the starting position: SetupScenes fills the counts from the table
// afterwards. Until then 0 placed plus 0 missing is not 10, and CheckLoadedProgress would refuse
// such counts.
void TLocationJ::ResetProgress()
{
    for (int& left : miStatuePiecesLeft)
        left = 0;
    for (bool& made : mbObservationMade)
        made = false;
    mbHoCompleted = false;
    mbTraceFound = false;
    mbReliefsObserved = false;
    miPiecesPlaced = 0;
}

void TLocationJ::Unload()
{
    TakeUseGamesBase::Unload();
    mHOSubgame.Reset();
    mSubGameJ1.Reset();
    SetActiveSubGame(&mSubGameJ1);
    mpJ1Gate.reset();
    mpJ1Trace.reset();
    mpJ1GateGamePtr.reset();
    mpGateHint.reset();
    ResetProgress();
}

// --- saved record ---

void TLocationJ::SaveMembers(Plox::BinaryOArchive& ar)
{
    // The order of these writes is the record's format: four handles, twelve counts, six note
    // flags, three single flags, the pieces placed, then the search. Changing kStatueCount or
    // kObservationCount changes the layout too, and records written before would be misread.
    ar << mpJ1Gate << mpJ1Trace << mpJ1GateGamePtr << mpGateHint;
    for (const int left : miStatuePiecesLeft)
        ar.WriteI32(left);
    for (const bool made : mbObservationMade)
        ar.WriteU8(made ? 1 : 0);
    ar.WriteU8(mbHoCompleted ? 1 : 0);
    ar.WriteU8(mbTraceFound ? 1 : 0);
    ar.WriteU8(mbReliefsObserved ? 1 : 0);
    ar.WriteI32(miPiecesPlaced);
    mHOSubgame.Save(ar);
}

void TLocationJ::LoadMembers(Plox::BinaryIArchive& ar)
{
    ar >> mpJ1Gate >> mpJ1Trace >> mpJ1GateGamePtr >> mpGateHint;
    for (int& left : miStatuePiecesLeft)
        left = ar.ReadI32();
    for (bool& made : mbObservationMade)
        made = ar.ReadU8() != 0;
    mbHoCompleted = ar.ReadU8() != 0;
    mbTraceFound = ar.ReadU8() != 0;
    mbReliefsObserved = ar.ReadU8() != 0;
    miPiecesPlaced = ar.ReadI32();
    // The check compares the counts with the pieces placed, so it has to follow both reads. With 3
    // pieces placed, for example, the twelve counts must add up to 7.
    CheckLoadedProgress(ar);
    mHOSubgame.Load(ar);
}

void TLocationJ::OnStateLoaded()
{
    // The gate's cursor belongs to its button, which a state does not keep.
    if (miPiecesPlaced == kPieceCount && mpJ1Gate && mpJ1Gate->GetButton())
        mpJ1Gate->GetButton()->SetHoverCursor(kGateCursor);
    // The inventory comes back when the HUD's switch after the search is done, and the trace's
    // picture fades in a moment after the trace: neither step is kept in a state.
    if (mActiveSubGame == &mSubGameJ1 && mbHoCompleted && mInventory && !mInventory->mbActive)
        mInventory->mSetActive(true);
    if (mbTraceFound && mSubGameJ1.mScene)
    {
        const auto picture = mSubGameJ1.mScene->FindContentAs<Plox::TFaderInf>("_root.ChildrenTraceImg");
        // Only a picture still at zero gets the fade. One that was already partly visible when the
        // state was saved is left as it is, not started again.
        if (picture && picture->GetAlpha() <= 0.0f)
            mJ1StartButtonFader();
    }
}

// --- helpers ---

std::wstring TLocationJ::SceneText(const std::string& id) const
{
    // Callers must be ready for an empty text: mJ1NextLevelTry, for one, leaves J at once when the
    // trace has no message to show.
    if (!mSubGameJ1.mScene)
        return {};
    return mSubGameJ1.mScene->GetWideString(id, L"");
}

std::wstring TLocationJ::StringText(const std::string& id) const
{
    return mHost != nullptr ? mHost->LookupText(id) : std::wstring();
}

std::wstring TLocationJ::ObservationText(int statue) const
{
    // The index counts from 0 and the text ids from 1, so index 0 reads "Observation1" and index
    // 11 "Observation12". Each statue has its own text, though two neighbours share one note.
    return SceneText("Observation" + std::to_string(statue + 1));
}
