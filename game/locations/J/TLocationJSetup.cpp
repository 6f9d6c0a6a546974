// Location J's scene set-up: the hall J1 with its click areas, the machete, the ten pieces, the
// hidden-object search behind the gate, the hints and the critical-moment scene.

#include "game/locations/J/TLocationJ.h"

#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/Item.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/J/TLocationJTables.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

namespace
{
// The notebook counts seven observations (the reliefs and six statue pairs) and one trace.
constexpr int kObservations = 7;
constexpr int kTraces = 1;
} // namespace

void TLocationJ::SetupScenes()
{
    // Unloading first drops the handles and progress of an earlier set-up, so this method can run
    // again on the same location.
    Unload();
    LoadStrings(kStringTable);
    LoadSubGameScene(mSubGameJ1, kSceneFile);
    BindStandardClips(mSubGameJ1, false);
    ResetProgress();
    EnterSubGame(&mSubGameJ1);
    GiveMachete();
    CreateObjects();
    CreatePieces();

    // SharedThis needs a shared pointer that already owns the location, which is not so inside the
    // constructor; this set-up cannot move there.
    mHOSubgame.LoadElements(kHoSceneFile, SharedThis());
    mHOSubgame.SetOnFinished(boost::bind(&TLocationJ::mJ1OnHoCompletedDel, this));
    PrepareOverlays(true);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->ResetHintState();
    // The hall is entered again, so the set-up goes on in J1 whatever the search and the overlays
    // left active.
    EnterSubGame(&mSubGameJ1);
    CreateHints();
    // WakeGate shows this scene when the tenth piece is fitted, and skips it when the pointer is
    // empty.
    mpHintScene = LoadCriticalScene(kCriticalScene);

    // This must follow ResetProgress, which zeroes the counts. The table's counts must add up to
    // kPieceCount: with nothing placed, CheckLoadedProgress expects 10 missing.
    for (int statue = 0; statue < kStatueCount; ++statue)
        miStatuePiecesLeft[statue] = LocationJ::kStatuePieces[statue].count;
    MarkDiscovered("J");
    StartLocationMusicAndStats(kObservations, kTraces);
    RequestLoadState();
    RequestSaveState();
}

void TLocationJ::GiveMachete()
{
    boost::shared_ptr<Item> machete;
    CreateItemInInventory(LocationJ::kMachete.name, LocationJ::kMachete.type, LocationJ::kMachete.description,
                          machete);
    if (machete)
        machete->SetUseAnimation(
            boost::bind(&ItemsUseAnimations::mMacheteAnim, boost::placeholders::_1, boost::placeholders::_2));
}

void TLocationJ::CreateObjects()
{
    // A row may leave out its use test or its member, but its click handler is bound unchecked, so
    // each row needs one. The handlers hold a plain pointer to the location and do not keep it
    // alive.
    for (const LocationJ::SceneArea& area : LocationJ::kSceneAreas)
    {
        const boost::shared_ptr<ActiveObject> object = CreateActiveObject("_root", area.name, area.record);
        if (!object)
            continue;
        ActiveObject::SetClickHandler(object, boost::bind(area.click, this, boost::placeholders::_1));
        if (area.useTest != nullptr)
            ActiveObject::SetUseTest(object,
                                     boost::bind(area.useTest, this, boost::placeholders::_1, boost::placeholders::_2));
        if (area.member != nullptr)
            this->*area.member = object;
    }
    // The name built here is what StatueIndex later takes apart: n = 3 gives a name ending in 3,
    // which becomes index 2. All twelve statues get the use test, and mJ1StatUse ignores an item
    // that the statue's table row does not list.
    for (int n = 1; n <= kStatueCount; ++n)
    {
        const std::string name = LocationJ::kStatuePrefix + std::to_string(n);
        const boost::shared_ptr<ActiveObject> statue = CreateActiveObject("_root", name, name + "Def");
        if (!statue)
            continue;
        ActiveObject::SetClickHandler(statue, boost::bind(&TLocationJ::mJ1Observation, this, boost::placeholders::_1));
        ActiveObject::SetUseTest(
            statue, boost::bind(&TLocationJ::mJ1StatUse, this, boost::placeholders::_1, boost::placeholders::_2));
    }
}

void TLocationJ::CreatePieces()
{
    // The table ends with a row whose name is null; without that row the loop would run past its
    // end.
    for (const LocationJ::ItemRecord* record = LocationJ::kPieces; record->name != nullptr; ++record)
        if (const boost::shared_ptr<Item> piece = CreateItem(record->name, record->type, record->description))
            PlaceItem(piece, 0.0f, 0.0f, true);
}

void TLocationJ::CreateHints()
{
    MakeHints(LocationJ::kHints, {mSubGameJ1.mScene},
              [this](const LocationHintRow& row, const HintPtr& hint)
              {
                  // The gate's hint is kept because mJ1OnHoCompletedDel sets its count to 0 once
                  // the gate is open.
                  if (row.id == LocationJ::kGateHintId)
                      mpGateHint = hint;
              });
}
