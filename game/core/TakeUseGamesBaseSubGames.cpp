/*
 * Switches a screen between its sub-games and runs what depends on the active one: start hints,
 * walk sound, hover arrows and the idle glimmer. EnterSubGame selects through SetActiveSubGame,
 * which also points the screen's mScene at the chosen scene and reads the hint settings from it,
 * so those settings are in place before the hint is decided. The object switches, hint replay,
 * clip lookup and glimmer then work on mActiveSubGame. The glimmer's timer and candidate list are
 * shared by the whole process, not kept per screen.
 */
#include "game/core/TakeUseGamesBase.h"

#include "framework/base/MTRand.h"
#include "framework/base/ProcessValues.h"
#include "framework/scene/Clip.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/Scene.h"
#include "game/core/ClicableMap.h"
#include "game/core/ItemSlot.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/ScreenHost.h"

#include <boost/bind/bind.hpp>

#include <algorithm>

namespace
{
constexpr float kHintFade = 0.2f;
constexpr float kStartHintSoundDelay = 0.1f;
constexpr std::uint32_t kFirstGlimmerIntervalMs = 3000;

// The glimmer is process-wide: one screen updates at a time.
struct GlimmerState
{
    // Ids rather than pointers: an object may be gone by the time its turn comes, and is looked up
    // again then.
    std::vector<std::int32_t> candidates;
    // Only compared with the active sub-game to notice a switch, never followed.
    const TakeUseGamesBase::sSubGame* subGame = nullptr;
    std::int64_t lastMs = 0;
    std::uint32_t intervalMs = kFirstGlimmerIntervalMs;
    TakeUseGamesBase::RandomSource random;
};

GlimmerState& Glimmer()
{
    static GlimmerState state;
    return state;
}

// The generator without a stand-in, from its default seed at the start of a run of the game.
Plox::MTRand gGenerator;
[[maybe_unused]] const bool gProcessValuesReset = Plox::RegisterProcessValuesReset([] { gGenerator = Plox::MTRand(); });

std::uint32_t NextRandom()
{
    // A source set by SetGlimmerRandom replaces the generator for both the interval and the pick.
    GlimmerState& state = Glimmer();
    if (state.random)
        return state.random();
    return static_cast<std::uint32_t>(gGenerator.Next());
}

bool IsLiveCandidate(const BaseObject& object)
{
    return object.mbGlimmering && object.mbActive && object.mbContainerEnabled;
}
} // namespace

// --- sub-game ---

TakeUseGamesBase::sSubGame::sSubGame()
{
    Reset();
}

TakeUseGamesBase::sSubGame::~sSubGame()
{
    mActiveObjects.clear();
    mItemSlots.clear();
    mObjects.reset();
    if (mScene)
        mScene->Clear();
    mScene.reset();
}

// Leaves an empty container and a new scene, never null ones. The screen's mScene is a raw pointer
// into a sub-game, so after a reset of the active one it must be selected again, as a load does
// through SetActiveSubGameByIndex. Clearing mbHintSettingsRead lets that selection read the
// settings anew.
void TakeUseGamesBase::sSubGame::Reset()
{
    mbStartHintShown = false;
    mbMajorHintHighlight = false;
    mbHintSettingsRead = false;
    mbNoWalkSnd = false;
    mbMajorHintAutoShow = true;
    mActiveObjects.clear();
    mItemSlots.clear();
    mObjects.reset(new ObjectsContainer);
    if (mScene)
        mScene->Clear();
    mScene = Scene::Create();
}

// --- table and selection ---

void TakeUseGamesBase::SetSubGames(sSubGame* a, sSubGame* b, sSubGame* c, sSubGame* d, sSubGame* e)
{
    // The table does not own the sub-games. The extra last entry stays null: two sub-games give a,
    // b and then nulls, and walks over the table may stop at the first null.
    mSubGames.reset(new std::array<sSubGame*, kMaxSubGames + 1>{a, b, c, d, e, nullptr});
}

void TakeUseGamesBase::SetActiveSubGame(sSubGame* subGame)
{
    mActiveSubGame = subGame;
    mScene = subGame != nullptr ? subGame->mScene.get() : nullptr;
    ReadSubGameHintSettings(subGame);
}

void TakeUseGamesBase::SetActiveSubGameByIndex(int index)
{
    if (!mSubGames || (*mSubGames)[0] == nullptr)
        return;
    // A negative index becomes a huge unsigned one and fails the range check below. So the -1 that
    // GetActiveSubGameIndex gives for no active sub-game selects the first on load.
    std::size_t chosen = static_cast<std::size_t>(static_cast<unsigned int>(index));
    if (chosen >= kMaxSubGames || (*mSubGames)[chosen] == nullptr)
        chosen = 0;
    // An index past the last entry (a null before it) also takes the first.
    for (std::size_t i = 0; i < chosen; ++i)
        if ((*mSubGames)[i] == nullptr)
            chosen = 0;
    SetActiveSubGame((*mSubGames)[chosen]);
}

int TakeUseGamesBase::GetActiveSubGameIndex() const
{
    if (!mSubGames || mActiveSubGame == nullptr)
        return -1;
    for (std::size_t i = 0; i < kMaxSubGames && (*mSubGames)[i] != nullptr; ++i)
        if ((*mSubGames)[i] == mActiveSubGame)
            return static_cast<int>(i);
    return -1;
}

void TakeUseGamesBase::EnterSubGame(sSubGame* subGame)
{
    if (subGame == nullptr)
        return;
    // Acts on the sub-game being left, as the active one has not changed yet; the matching call at
    // the end enables the one entered. Moving either call across SetActiveSubGame would switch the
    // wrong objects.
    SetObjectsDisabled(true);
    SetActiveSubGame(subGame);
    DismissMessage();
    HideHintBlockers();
    // The hover text belongs to a thing of the scene left.
    HideCursorText();
    // Before the scene is ready nothing is shown or marked as shown, so the start hint remains due
    // for a later entry.
    if (mbSceneReady)
    {
        if (!subGame->mbStartHintShown && !subGame->msLocationStartHint.empty() &&
            subGame->mbMajorHintAutoShow)
        {
            if (!subGame->msMajorHintSnd.empty())
            {
                // The bind keeps its own copy of the sound name, so the queued command does not
                // depend on the sub-game's string.
                AddScreenCommand(boost::bind(&TakeUseGamesBase::mPlayStartHintSound, this, subGame->msMajorHintSnd),
                                 0.0f, kStartHintSoundDelay);
            }
            ShowStartHintText(*subGame);
            subGame->mbStartHintShown = true;
        }
        else if (!subGame->mbNoWalkSnd)
        {
            PlaySoundNamed(kWalkSound, 0, 1.0, false, -1.0f, false);
        }
    }
    SetObjectsDisabled(false);
    if (mHost != nullptr)
        mHost->TouchAllImages();
}

void TakeUseGamesBase::SetObjectsDisabled(bool disabled)
{
    if (mActiveSubGame == nullptr)
        return;
    if (mActiveSubGame->mObjects)
        mActiveSubGame->mObjects->SetAllDisabled(disabled);
    for (const boost::shared_ptr<ItemSlot>& slot : mActiveSubGame->mItemSlots)
        if (slot)
            slot->SetDisabled(disabled);
}

void TakeUseGamesBase::ReadSubGameHintSettings(sSubGame* subGame)
{
    // An unloaded scene leaves the flag false, so the next selection tries again. Once set, the
    // flag also protects settings restored from a saved state. The values come from mScene, which
    // must already be this sub-game's scene.
    if (subGame == nullptr || subGame->mbHintSettingsRead || mScene == nullptr || !mScene->IsLoaded())
        return;
    mScene->GetBoolVar("MajorHintHighlight", subGame->mbMajorHintHighlight, subGame->mbMajorHintHighlight);
    mScene->GetVectorVar("HighlightPos", subGame->mHighlightPos, subGame->mHighlightPos);
    mScene->GetWideStringVar("LocationStartHint", subGame->msLocationStartHint, L"");
    mScene->GetBoolVar("mbMajorHintAutoShow", subGame->mbMajorHintAutoShow, subGame->mbMajorHintAutoShow);
    mScene->GetBoolVar("mbNoWalkSnd", subGame->mbNoWalkSnd, subGame->mbNoWalkSnd);
    mScene->GetStringVar("MajorHintSnd", subGame->msMajorHintSnd, subGame->msMajorHintSnd);
    subGame->mbHintSettingsRead = true;
}

void TakeUseGamesBase::ShowStartHintText(const sSubGame& subGame)
{
    if (subGame.mbMajorHintHighlight)
        HighlightWithFader(subGame.mHighlightPos.x, subGame.mHighlightPos.y, subGame.msLocationStartHint,
                           kHintFade);
    else
        HighlightPosition(subGame.msLocationStartHint, kHintFade);
}

void TakeUseGamesBase::PlayStartHint()
{
    // A replay on request: it neither checks nor sets mbStartHintShown, and ignores
    // mbMajorHintAutoShow.
    if (mActiveSubGame == nullptr || mActiveSubGame->msLocationStartHint.empty())
        return;
    PlaySoundNamed(mActiveSubGame->msMajorHintSnd, 0, 1.0, false, -1.0f, false);
    ShowStartHintText(*mActiveSubGame);
}

// --- clips and arrows ---

bool TakeUseGamesBase::GetClipPosition(const std::string& name, float& x, float& y)
{
    // On failure x and y keep what the caller had in them.
    if (name.empty() || mActiveSubGame == nullptr || !mActiveSubGame->mScene)
        return false;
    const Scene::ClipBasePtr clip = mActiveSubGame->mScene->GetClip(name);
    if (!clip)
        return false;
    const Plox::PloxVector2 at = clip->GetAbsolutePosition();
    x = at.x;
    y = at.y;
    return true;
}

void TakeUseGamesBase::mEnableArrow(std::string name, bool on, Scene* scene)
{
    if (scene == nullptr || name.empty())
        return;
    // The two clips are shown in turn: for a name "exit", on shows "exit.OVER" and hides
    // "exit.OUT". A missing clip is skipped.
    if (const Scene::ClipPtr over = scene->GetClipAs(name + ".OVER"))
        over->SetVisible(on);
    if (const Scene::ClipPtr out = scene->GetClipAs(name + ".OUT"))
        out->SetVisible(!on);
}

void TakeUseGamesBase::BindArrowHover(const boost::shared_ptr<ActiveObject>& object, const std::string& name,
                                      Scene* scene)
{
    if (!object || scene == nullptr || name.empty())
        return;
    // The handlers copy the name but hold the screen and scene as raw pointers, so both must
    // outlive any hover call on the object.
    object->mOnMouseEnter = boost::bind(&TakeUseGamesBase::mEnableArrow, this, name, true, scene);
    object->mOnMouseLeave = boost::bind(&TakeUseGamesBase::mEnableArrow, this, name, false, scene);
}

// --- glimmer ---

void TakeUseGamesBase::SetGlimmerRandom(const RandomSource& source)
{
    Glimmer().random = source;
}

void TakeUseGamesBase::ResetGlimmer()
{
    GlimmerState& state = Glimmer();
    // The random source is left in place; only the list and timing start over.
    state.candidates.clear();
    state.subGame = nullptr;
    state.lastMs = 0;
    state.intervalMs = kFirstGlimmerIntervalMs;
}

std::uint32_t TakeUseGamesBase::GetGlimmerInterval()
{
    return Glimmer().intervalMs;
}

void TakeUseGamesBase::UpdateGlimmer()
{
    GlimmerState& state = Glimmer();
    if (mActiveSubGame == nullptr || !mbGlimmerEnabled)
        return;
    const std::int64_t now = Plox::GameClock::Instance().GetTimeMs();
    // No active objects means no glimmer, even if the container has some; the timer is then left
    // as it was.
    if (now - state.lastMs < static_cast<std::int64_t>(state.intervalMs) ||
        mActiveSubGame->mActiveObjects.empty())
        return;

    // Candidates are drawn without putting them back, so each gets one turn before the list is
    // built again. A change of sub-game drops the rest.
    if (state.candidates.empty() || state.subGame != mActiveSubGame)
    {
        state.candidates.clear();
        for (const boost::shared_ptr<ActiveObject>& object : mActiveSubGame->mActiveObjects)
            if (object && IsLiveCandidate(*object))
                state.candidates.push_back(object->miId);
        std::vector<ObjectsContainer::ObjectPtr> objects;
        if (mActiveSubGame->mObjects)
            mActiveSubGame->mObjects->CopyObjects(objects);
        // An object can be in both lists; the search keeps it from getting two turns.
        for (const ObjectsContainer::ObjectPtr& object : objects)
            if (object && IsLiveCandidate(*object) &&
                std::find(state.candidates.begin(), state.candidates.end(), object->miId) ==
                    state.candidates.end())
                state.candidates.push_back(object->miId);
        state.subGame = mActiveSubGame;
    }

    // Restarted before the empty check, so a sub-game with no candidates is searched once per
    // interval rather than at every update.
    state.lastMs = now;
    // Gives 10000 to 17000 ms in whole seconds: a draw of 21 leaves 5, so 15000.
    state.intervalMs = (10 + NextRandom() % 8) * 1000;
    if (state.candidates.empty())
        return;
    const std::size_t pick = NextRandom() % state.candidates.size();
    const std::int32_t id = state.candidates[pick];
    // Removed before the checks below, so an object that cannot glimmer now loses its turn until
    // the list is rebuilt.
    state.candidates.erase(state.candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    BaseObject* object = GetObjectById(static_cast<unsigned int>(id));
    // The object may have been switched off since the list was built, perhaps several intervals
    // ago.
    if (object != nullptr && object->mbActive && object->mbContainerEnabled)
        object->SpawnParticle(GetGlimmerParticleName().c_str(), true);
}

void TakeUseGamesBase::SpawnGlimmerAt(float x, float y)
{
    SpawnParticle(GetGlimmerParticleName(), x, y, true);
}
