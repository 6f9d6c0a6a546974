// The two hidden-object searches of location E: E4's, unlocked by the figure on a stone shelf,
// which opens the postuments and gives the axe; E5's, open from the start, which gives the fruits.

#include "game/locations/E/TLocationE.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemsUseAnimations.h"

#include <boost/bind/bind.hpp>

namespace
{
// The first postument sinks this far per second for this long.
constexpr float kPostumentSpeed = 15.0f;
constexpr float kPostumentTime = 2.0f;
// The axe shows this long after the search ends.
constexpr float kAxeDelay = 1.0f;
// The sparkle on the axe's sign, as the scene data names it.
constexpr const char* kAxeSparkle = "COMMON_SIGN_SPARKLE";

bool IsNamed(const boost::shared_ptr<Item>& item, const char* name)
{
    return item && item->msName == name;
}

// The sparkle's name lacks the prefix of the other particles: its absence is told once a run.
bool gSparkleMissingLogged = false;
} // namespace

// --- E4 ---

eUseResult TLocationE::mE4Shelf1Use(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    if (IsNamed(item, "Figure"))
    {
        item.reset();
        if (mShelf1)
            mShelf1->mwsHint.clear();
        PlaceFigureOnShelf();
        return eUseSuccess;
    }
    return Warn(item, {{"Machete", "MacheteShelf1Warning"}});
}

eUseResult TLocationE::mE4Shelf2Use(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    if (!IsNamed(item, "Figure"))
        return eUseIgnored;
    item.reset();
    if (mShelf1)
        mShelf1->mwsHint.clear();
    PlaceFigureOnShelf();
    return eUseSuccess;
}

void TLocationE::PlaceFigureOnShelf()
{
    Scene* scene = mSceneE4.mScene.get();
    ResetFaderIn("_root.Figure", scene, 0.0f, false);
    MoveClip(scene, "_root.Postument1", 0.0f, -kPostumentSpeed, kPostumentTime);
    PlayLooped("SOUND_GATE_MOVE", kPostumentTime);
    if (mListE4)
        mListE4->SetOnFinished(boost::bind(&TLocationE::mE4OpenPostument, this));
    for (const boost::shared_ptr<Item>& hidden : mE4HiddenItems)
        if (hidden)
            hidden->mbPickable = true;
    mE4HiddenItems.clear();
    if (mListE4)
        mListE4->Start();
    mbE4SearchRunning = true;
    ShowSearchBar(mListE4);
    ShowSceneMessage("StartHOHint");
}

void TLocationE::mE4OpenPostument()
{
    Scene* scene = mSceneE4.mScene.get();
    ResetFaderIn("_root.Postument1", scene, 0.0f, false);
    ResetFaderIn("_root.Postument2", scene, 0.0f, false);
    // Under a registered name: the HUD's state keeps the switch's end while it runs.
    SwitchHud(0, boost::bind(&Inventory::mSetActive, mInventory, true));
    mbE4SearchRunning = false;
    AddScreenCommand(boost::bind(&TLocationE::mE4SpawnAxe, this), 0.0f, kAxeDelay);
}

void TLocationE::mE4SpawnAxe()
{
    Scene* scene = mSceneE4.mScene.get();
    // Looked up as the data names it; when it is missing the axe comes all the same.
    if (!SpawnParticleInClip(kAxeSparkle, "_root.AxeSign") && !gSparkleMissingLogged)
    {
        gSparkleMissingLogged = true;
        WriteLog("TLocationE: brak cząsteczek '%s' dla '_root.AxeSign'", kAxeSparkle);
    }
    PlayEffect("SND_COMMON_AXE");
    EnableClip(scene, "_root.AxeGlow", true);
    sSubGame* const before = mActiveSubGame;
    GoToSubScene(&mSceneE4);
    if (const boost::shared_ptr<Item> axe = CreateItem("Axe", "Axe", "AxeDef"))
    {
        axe->SetUseAnimation(
            boost::bind(&ItemsUseAnimations::mHammerAnim, boost::placeholders::_1, boost::placeholders::_2));
        PlaceItem(axe, 0.0f, 0.0f, true);
    }
    GoToSubScene(before);
    if (mShelf2)
        mShelf2->mwsHint.clear();
    CreateOverlays(false);
}

// --- E5 ---

void TLocationE::mE5Win()
{
    mbE5SearchDone = true;
    if (mInventory)
        mInventory->mSetActive(true);
    // The fruits appear where the list is drawn, in E5's scene.
    Scene* const previous = mScene;
    mScene = mSceneE5.mScene.get();
    int x = 0;
    int y = 0;
    if (mListE5)
    {
        x = int(mListE5->GetPosition().x);
        y = int(mListE5->GetPosition().y);
    }
    CreatePlacedItem("Fruits", "Fruits", "FruitsDef", x, y, true);
    mScene = previous;
    CreateOverlays(false);
    SwitchHudBackToInventory();
}
