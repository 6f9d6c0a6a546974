// The location state of a take-and-use screen: the ".locsave" file of the active profile. The
// file holds the state of the one screen class that saved last; a screen restores only its own.

#include "framework/archive/ArchiveFile.h"
#include "framework/archive/ExportKey.h"
#include "framework/archive/SavedCallback.h"
#include "framework/archive/StoredPointer.h"
#include "framework/base/BackgroundWrites.h"
#include "framework/base/Log.h"
#include "framework/base/ProgressSaves.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TCommand.h"
#include "game/core/ActiveObject.h"
#include "game/core/GameStats.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/core/RecordGuard.h"
#include "game/core/ScreenExport.h"
#include "game/core/SyncedSaves.h"
#include "game/core/TMenuIntereface.h"
#include "game/core/TakeUseHints.h"
#include "platform/AtomicFile.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace boost::serialization
{
template <class Archive> void serialize(Archive& ar, GamesBase::sSimpleTimer& timer, const unsigned int)
{
    ar& timer.mfTime& timer.msName;
}
} // namespace boost::serialization

namespace
{
// Flags of a sub-game, one byte each, in record order.
template <class Archive> void ArchiveSubGameFlags(Archive& ar, TakeUseGamesBase::sSubGame& subGame)
{
    ar& subGame.mbStartHintShown& subGame.mbMajorHintHighlight& subGame.mbHintSettingsRead;
    ar& subGame.mbMajorHintAutoShow& subGame.mbNoWalkSnd;
}

void SaveSubGame(Plox::BinaryOArchive& ar, TakeUseGamesBase::sSubGame& subGame)
{
    ar.WriteI32(static_cast<std::int32_t>(subGame.mActiveObjects.size()));
    for (const boost::shared_ptr<ActiveObject>& object : subGame.mActiveObjects)
    {
        const boost::shared_ptr<BaseObject> base = object;
        ar << base;
    }
    ar << subGame.mItemSlots << subGame.mScene << subGame.mObjects;
    ar << subGame.msLocationStartHint << subGame.msMajorHintSnd << subGame.mHighlightPos;
    ArchiveSubGameFlags(ar, subGame);
}

// Reads a sub-game in place; its objects replace the ones it had.
void LoadSubGame(Plox::BinaryIArchive& ar, TakeUseGamesBase::sSubGame& subGame)
{
    const std::int32_t count = ar.ReadI32();
    // Every object takes at least one byte: a larger count is damage, not a reason to loop.
    if (count < 0 || static_cast<std::size_t>(count) > ar.BytesLeft())
        FailRecordLoad(ar, "location state: bad count of active objects");
    subGame.mActiveObjects.clear();
    for (std::int32_t i = 0; i < count; ++i)
    {
        boost::shared_ptr<BaseObject> base;
        ar >> base;
        if (boost::shared_ptr<ActiveObject> object = boost::dynamic_pointer_cast<ActiveObject>(base))
            subGame.mActiveObjects.push_back(object);
    }
    ar >> subGame.mItemSlots >> subGame.mScene >> subGame.mObjects;
    ar >> subGame.msLocationStartHint >> subGame.msMajorHintSnd >> subGame.mHighlightPos;
    ArchiveSubGameFlags(ar, subGame);
    // A sub-game always has a scene and a container, also after a file that had none.
    if (!subGame.mScene)
        subGame.mScene = Scene::Create();
    if (!subGame.mObjects)
        subGame.mObjects.reset(new ObjectsContainer);
}

// The process-wide queue of trophy announcements, as the file holds it.
std::vector<boost::shared_ptr<sNewTrophyInfo>> TrophyQueueCopy()
{
    const NewTrophyList& queue = NewTrophyQueue();
    return std::vector<boost::shared_ptr<sNewTrophyInfo>>(queue.begin(), queue.end());
}
} // namespace

// --- the file ---

void TakeUseGamesBase::SaveLocationState()
{
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile)
    {
        WriteLog("Nie mogę zapisać : brak aktywnego profilu !");
        return;
    }
    const bool queue = std::exchange(mbQueueNextSave, false);
    // Asked for only where it is used: the path waits for the queued writes first.
    const auto statePath = [&profile] { return LocationStateFilePath(profile->GetFileName()); };
    std::string state;
    std::string error;
    if (!Plox::BuildArchiveBytes([this](Plox::BinaryOArchive& ar) { SaveState(ar); }, state, &error))
    {
        // No state can be made of this screen: the profile is saved alone, the state file keeps
        // what it held.
        SaveProfileIfActive();
        WriteLog("Nie mogę zapisać : Nie moglem otworzyć pliku '%s'", statePath().c_str());
        WriteLog("%s", error.c_str());
        return;
    }
    // The profile and the state are written to temporary files first and replace the old ones
    // together (a journal covers the renames): a save that fails at any point, a full disk among
    // them, leaves the previous profile and state as they were, and a start always loads the
    // profile and the state of one save. A profile never saved has no files to go with: its
    // state is written alone. Files that hold what this process last saved there are not written
    // again (screens save at every entry). A requested save hands the writing to the writer
    // thread, in the queue's order after every save before it; whatever reads these files waits
    // for the queue first, and the screen takes the outcome once the write has run.
    if (queue && !profile->GetFileName().empty())
    {
        auto outcome = std::make_shared<std::atomic<int>>(kQueuedSavePending);
        if (QueueProfileSaveWithLocationState(profile->GetFileName(), std::move(state), outcome))
            mQueuedSave = std::move(outcome);
        else
            WriteLog("Nie mogę zapisać : Nie moglem otworzyć pliku '%s'", statePath().c_str());
        return;
    }
    const std::string path = statePath();
    bool saved = false;
    if (profile->GetFileName().empty())
    {
        // The state alone: the player hears of its failure as of the profile's (which
        // SaveProfileWithLocationState notes itself).
        saved = SyncedSaves::Replace({{path, state}}, &error);
        if (saved)
            ProgressSaves::NoteSaved();
        else
            ProgressSaves::NoteFailed(Platform::LastWriteFailure());
    }
    else
    {
        saved = SaveProfileWithLocationState(profile->GetFileName(), state);
    }
    if (!saved)
    {
        WriteLog("Nie mogę zapisać : Nie moglem otworzyć pliku '%s'", path.c_str());
        return;
    }
    mbStateFileRefused = false;
    // The file now holds this screen's record as it is: loading it back must not add it again.
    mbEarlierTimeCounted = true;
    WriteLog("Zapisano stan gry!");
}

void TakeUseGamesBase::TakeQueuedSaveOutcome()
{
    if (!mQueuedSave || mQueuedSave->load() == kQueuedSavePending)
        return;
    if (mQueuedSave->load() == kQueuedSaveDone)
    {
        // As after a save made here and now (SaveLocationState).
        mbStateFileRefused = false;
        mbEarlierTimeCounted = true;
    }
    mQueuedSave.reset();
}

void TakeUseGamesBase::LoadLocationState()
{
    // A load reads what the queued save wrote, and knows whether it wrote it.
    if (mQueuedSave)
    {
        FlushBackgroundWrites();
        TakeQueuedSaveOutcome();
    }
    ClearStoredPointers();
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile)
    {
        WriteLog("Nie mogę wczytać : brak aktywnego profilu !");
        return;
    }
    const std::string path = LocationStateFilePath(profile->GetFileName());
    // A save cut short between its renames left its state in the journal beside the profile pair
    // it belongs to; the state file may still be the one before.
    std::string interrupted;
    const bool fromJournal =
        !profile->GetFileName().empty() && ReadInterruptedLocationState(profile->GetFileName(), interrupted);
    const auto loadArchive = [&](const std::function<void(Plox::BinaryIArchive&)>& body, std::string* error)
    {
        return fromJournal ? Plox::LoadArchiveBytes(interrupted, body, error)
                           : Plox::LoadArchiveFile(path, body, error);
    };
    if (!fromJournal && !std::ifstream(path, std::ios::binary))
    {
        WriteLog("Nie mogę wczytać : Nie moglem otworzyć pliku '%s'", path.c_str());
        return;
    }
    if (mbStateFileRefused)
    {
        WriteLog("Nie wczytuję uszkodzonego pliku '%s' ponownie", path.c_str());
        return;
    }
    std::string error;
    mbStateOfOtherClass = false;
    mLoadedLevelTime.reset();
    const bool loaded = loadArchive(
        [this](Plox::BinaryIArchive& ar)
        {
            SceneLoadGuard guard;
            LoadState(ar);
            if (!guard.Finish())
                FailRecordLoad(ar, "location state: a scene node owns itself");
        },
        &error);
    ClearStoredPointers();
    if (!loaded)
    {
        // The whole file is refused, also when only its end is missing: the location starts fresh
        // as without a state. The file is kept aside as a damaged profile is, so the fresh
        // location's saves never overwrite what it held.
        const std::string source = fromJournal ? ProfileJournalFilePath(profile->GetFileName()) : path;
        WriteLog("Nie mogę wczytać : uszkodzony plik '%s' (%s)", source.c_str(), error.c_str());
        std::string keptAs;
        if (SetAsideFile(source, keptAs))
            WriteLog("Uszkodzony plik stanu odłożony jako '%s'", keptAs.c_str());
        else
            mbStateFileRefused = true;
        RestartAfterFailedLoad();
        return;
    }
    // A state of another class (after a hand-over, the location left behind) was refused by
    // LoadState, which left the fresh scene as it was: only a state restored brings its time along.
    if (!mbStateOfOtherClass)
        CountEarlierLevelTime();
    WriteLog("Wczytano stan gry!");
}

void TakeUseGamesBase::RestartAfterFailedLoad()
{
    ClearForLoad();
    Reload();
    // The fresh set-up asks for a load again; that file was just refused.
    mbLoadRequested = false;
}

void TakeUseGamesBase::ClearForLoad()
{
    Unload();
    DismissMessage();
    CancelPointing();
    mCommands = TCommandManager();
    // The objects of the sub-games give up their table entries before the saved ones take them.
    if (mSubGames)
    {
        for (sSubGame* subGame : *mSubGames)
        {
            if (subGame != nullptr)
                subGame->Reset();
        }
    }
    mActiveSubGame = nullptr;
}

// --- the state ---

void TakeUseGamesBase::SaveState(Plox::BinaryOArchive& ar)
{
    if (FindScreenRetarget(typeid(*this)) == nullptr)
        throw boost::archive::archive_exception(boost::archive::archive_exception::unregistered_class,
                                                GetClassName());
    const std::string className = GetClassName();
    ar << className;
    TakeUseGamesBase* screen = this;
    const boost::shared_ptr<TakeUseGamesBase> self = SharedThis();
    ar << screen << self << mHud;
    if (mSubGames)
    {
        for (sSubGame* subGame : *mSubGames)
        {
            if (subGame != nullptr)
                SaveSubGame(ar, *subGame);
        }
    }
    ar.WriteI32(GetActiveSubGameIndex());
    SaveBaseMembers(ar);
    SaveMembers(ar);
    ar.WriteU8(mHud ? 1 : 0);
    if (mHud)
        mHud->SaveState(ar);
    // Last, so a state saved before it was kept loads as it did: the time spent in the location
    // so far, which its speed trophy counts from one visit to the next.
    const float levelTime = LevelTimeForSave();
    ar << levelTime;
}

void TakeUseGamesBase::LoadState(Plox::BinaryIArchive& ar)
{
    std::string className;
    ar >> className;
    mbStateOfOtherClass = className != GetClassName();
    if (mbStateOfOtherClass)
    {
        WriteLog("ERROR : próba załadowania stanu z '%s' do klasy '%s' !", className.c_str(), GetClassName());
        return;
    }
    const ScreenRetarget retarget = FindScreenRetarget(typeid(*this));
    if (retarget == nullptr)
        FailRecordLoad(ar, "location state: the screen class is not exported as a screen");
    ClearForLoad();

    TakeUseGamesBase* copy = nullptr;
    boost::shared_ptr<TakeUseGamesBase> copyOwner;
    boost::shared_ptr<TMenuIntereface> hudCopy;
    ar >> copy;
    ar >> copyOwner;
    // The two items name one screen copy, which the shared pointer owns from here on.
    if (copy == nullptr || copyOwner.get() != copy)
        FailRecordLoad(ar, "location state: the screen items differ");
    ar >> hudCopy;

    if (mSubGames)
    {
        for (sSubGame* subGame : *mSubGames)
        {
            if (subGame != nullptr)
                LoadSubGame(ar, *subGame);
        }
    }
    SetActiveSubGameByIndex(ar.ReadI32());
    mbTrophyPopupPauseLoaded = false;
    LoadBaseMembers(ar);
    LoadMembers(ar);
    if (mbTrophyPopupPauseLoaded)
        ClearPaused();

    RecreateHud();
    if (ar.ReadU8() != 0)
    {
        if (!mHud)
            FailRecordLoad(ar, "location state: HUD state without a HUD");
        mHud->LoadState(ar);
    }
    ReadLevelTime(ar);

    // Pointers that named the saved screen or HUD now name the live ones.
    if (hudCopy && mHud)
        RetargetStoredSharedPtrs(hudCopy, mHud);
    retarget(*copy, copyOwner, *this, SharedThis());
    ClearStoredPointers();

    DismissMessage();
    CancelPointing();
    OnStateLoaded();
}

// --- the time spent in the location ---

float TakeUseGamesBase::LevelTimeForSave() const
{
    const boost::shared_ptr<GameStatsCollector> stats = GetGameStats();
    const boost::shared_ptr<sLevelInfo> level = stats ? stats->FindLevelInfo(*this) : nullptr;
    return level ? level->mfTime : 0.0f;
}

void TakeUseGamesBase::ReadLevelTime(Plox::BinaryIArchive& ar)
{
    // A state saved before the time was kept ends here: its time starts at zero, as it did.
    if (ar.BytesLeft() == 0)
        return;
    float saved = 0.0f;
    ar >> saved;
    if (!std::isfinite(saved) || saved < 0.0f)
        FailRecordLoad(ar, "location state: bad time spent in the location");
    mLoadedLevelTime = saved;
}

void TakeUseGamesBase::CountEarlierLevelTime()
{
    const std::optional<float> saved = mLoadedLevelTime;
    mLoadedLevelTime.reset();
    if (mbEarlierTimeCounted)
        return;
    mbEarlierTimeCounted = true;
    const boost::shared_ptr<GameStatsCollector> stats = GetGameStats();
    const boost::shared_ptr<sLevelInfo> level = stats ? stats->FindLevelInfo(*this) : nullptr;
    // The record keeps what this visit has played so far; the earlier visits come on top.
    if (saved && level)
        level->mfTime += *saved;
}

// --- the members ---

void TakeUseGamesBase::SaveBaseMembers(Plox::BinaryOArchive& ar)
{
    SaveWidgetState(ar);
    ar << miObservableRevealedPoints << miChildTraceRevealedPoints << mbSceneReady;
    ar << mHiddenObjectsLists;
    ar << mbExitAndSave << mScreenCommands << mTimers;
    nsFunctionInfo::SaveFunctionByName(ar, mOnRemoved);
    ar << TrophyQueueCopy();

    ar << mInventory << mHeldItem << mfIdleTime;
    ar << miCombo << miComboDivider << miComboPoints << miCorrectActionPoints;
    ar << mbUseEnabled << mbGlimmerEnabled << mbItemListCreated;
    ar << msItemListName << mHints;
}

void TakeUseGamesBase::LoadBaseMembers(Plox::BinaryIArchive& ar)
{
    LoadWidgetState(ar);
    ar >> miObservableRevealedPoints >> miChildTraceRevealedPoints >> mbSceneReady;
    std::vector<boost::weak_ptr<HiddenObjectsList>> lists;
    ar >> lists;
    mHiddenObjectsLists = std::move(lists);
    std::vector<CommandPtr> screenCommands;
    ar >> mbExitAndSave >> screenCommands >> mTimers;
    mScreenCommands = std::move(screenCommands);
    nsFunctionInfo::LoadFunctionByName(ar, mOnRemoved);
    std::vector<boost::shared_ptr<sNewTrophyInfo>> trophies;
    ar >> trophies;
    NewTrophyList& queue = NewTrophyQueue();
    queue.clear();
    for (const boost::shared_ptr<sNewTrophyInfo>& trophy : trophies)
    {
        if (!trophy)
            continue;
        // A trophy whose popup showed as the state was saved comes back with its timer at 0, but
        // the popup itself is not saved: nothing would show it again nor put it away, and it
        // would hold every later trophy behind it. It waits to be shown anew instead, and the
        // pause its popup held (saved with the screen) ends once the whole state is read (a
        // class without a members block of its own reads this block twice, the pause with it):
        // a paused screen would never finish its fade-in, and the trophy waits for that fade.
        if (trophy->fTimer <= 0.0f)
        {
            trophy->fTimer = sNewTrophyInfo().fTimer;
            mbTrophyPopupPauseLoaded = true;
        }
        queue.push_back(trophy);
    }

    boost::shared_ptr<Inventory> inventory;
    ar >> inventory >> mHeldItem >> mfIdleTime;
    // The screen always has an inventory.
    mInventory = inventory ? inventory : Inventory::Create();
    ar >> miCombo >> miComboDivider >> miComboPoints >> miCorrectActionPoints;
    ar >> mbUseEnabled >> mbGlimmerEnabled >> mbItemListCreated;
    ar >> msItemListName >> mHints;

    mHintDoneFlags.fill(0);
    for (const HintPtr& hint : mHints)
    {
        if (hint)
            SetHintDoneFlag(hint->GetId(), hint->IsDone());
    }
}
