// The memo board as a location: its scene, the chink with the hidden crystal, the crystal's
// slot and the launcher it brings out, the accept button riding on the gate, the exit to
// location D, the location hints and the spider, bat and sparkle decorations.

#include "game/minigames/memo/TMemoBoard.h"

#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageAnimRecord.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageCellRenderable.h"
#include "framework/scene/TParticleRenderable.h"
#include "framework/scene/TParticleUpdatable.h"
#include "framework/scene/TTransformTree.h"
#include "framework/scene/pfxParticleSystem.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HintConditions.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/SceneControlHelper.h"
#include "game/core/TakeUseHints.h"
#include "game/screens/HudDecorations.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

#include <cfloat>

namespace
{
// The same name serves the item, its definition in the inventory, the test on the slot and the
// location hint, so they must change together.
constexpr const char* kCrystal = "HiddenCrystal";
constexpr const char* kWaterSound = "SOUND_MEMO_WATER";
constexpr const char* kAcceptImage = "_root.AcceptButton.buttonImage";
constexpr const char* kChinkCrystalImage = "_root.Chink.hiddenCrystal";
// The accept button rides on the gate at this offset from its centre.
constexpr float kAcceptShiftX = -3.0f;
constexpr float kAcceptShiftY = -47.0f;
// The x of the spider's thread is this far left of the window's right edge... plus half its cel.
constexpr float kSpiderY = 355.0f;
// The shortest wait between two rounds of a decoration whose picture has no animation time.
constexpr float kMinimumDelay = 1.0f;
} // namespace

// Returns null when the scene or the clip is missing, so callers must test the result. The insert
// succeeds only for a path not yet in the set, which is what limits the log to one line for each.
boost::shared_ptr<Clip> TMemoBoard::RequiredClip(const std::string& path)
{
    boost::shared_ptr<Clip> clip = mSubGame.mScene ? mSubGame.mScene->GetClipAs(path) : boost::shared_ptr<Clip>();
    // Once per clip and screen: some effects look for their clip on every update.
    if (!clip && mMissingClips.insert(path).second)
        WriteLog("Brak klipu '%s' w scenie %s - efekt pominięty", path.c_str(), kSceneFile);
    return clip;
}

bool TMemoBoard::SetClip(const std::string& path, bool on)
{
    return SceneControlHelper::SetClipEnabledIn(path, mSubGame.mScene.get(), on);
}

void TMemoBoard::SetUpSceneWhenLoaded()
{
    // The scene and its pictures come from the group: while the loader still works on it, the
    // set-up waits (the loader marks a group done even when it failed, so this ends).
    if (!Plox::IsGroupReady(mGroup))
    {
        AddCommand([this] { SetUpSceneWhenLoaded(); }, 0.02f);
        return;
    }
    SetUpScene();
}

// Builds the location from the player's stored state. The jewels and the board node come first,
// since the node is handed to its clip once the scene is loaded. A scene that cannot be loaded is
// logged and the set-up goes on.
void TMemoBoard::SetUpScene()
{
    // On a repeated set-up the old scene's things go before new ones are made.
    if (mbSceneBuilt)
        Unload();
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    // Without a player the board starts at its first stage; a stored count is kept to the sizes
    // the board has.
    BuildBoard(profile ? MemoRules::ClampJewelCount(profile->GetVarInt("MEMO_ITEMS_COUNT", 2))
                       : MemoRules::kFirstStageJewels);
    if (mHost != nullptr)
        mHost->LoadTextProperties(kStringTable, false);
    Scene& scene = *mSubGame.mScene;
    scene.mpGameBase = this;
    if (!scene.LoadScene(kSceneFile))
        WriteLog("Nie mozna wczytac sceny '%s'", kSceneFile);
    mSceneFile = mSubGame.mScene;
    mScene = &scene;
    // The layers the board draws into.
    for (const char* layer : {"_root.MemoBoard", "_root.MemoItems", "_root.DraggingItem", "_root.AcceptButton"})
        RequiredClip(layer);
    SetActiveSubGame(&mSubGame);
    if (mbInMinigame || mbEnded)
        mSubGame.mbMajorHintAutoShow = false;

    if (mHud)
        scene.CallOnClip("_root.Menu", mHud, "Menu", false);
    scene.CallOnClip("_root.MemoBoard", mBoardNode, "MemoBoard", false);
    scene.CallOnClip("_root.Inventory", GetInventory(), "Inventory", true);
    scene.CallOnClip("_root.Items", mSubGame.mObjects, "Items", false);

    CreateActiveObject("_root", "Column1", "Column1");
    CreateActiveObject("_root", "Column2", "Column2");
    // Once the crystal is placed, the chink has nothing left to give and is not made again.
    if (!mbCrystalPlaced)
    {
        ActiveObject::SetClickHandler(CreateActiveObject("_root", "Chink", "Chink"),
                                      boost::bind(&TMemoBoard::OnChinkClick, this, boost::placeholders::_1));
        SetClip(kChinkCrystalImage, true);
    }
    for (int i = 0; i < kBoardObjectCount; ++i)
    {
        // Entry 0 is the gate and entry i is "Hole" with i - 1, so entry 5 is Hole4; StartRound
        // and DropJewel count on that shift of one. An object from an earlier set-up loses its
        // click area before it is replaced. All of them start inactive.
        boost::shared_ptr<ActiveObject>& object = mBoardObjects[std::size_t(i)];
        if (object)
        {
            object->RemoveClickWidget();
            object->mbGlimmering = false;
        }
        object = i == 0 ? CreateActiveObject("_root", "Gate", "Gate")
                        : CreateActiveObject("_root", "Hole" + std::to_string(i - 1), "Hole");
        SetObjectActive(object, false);
    }
    CreateAcceptButton();
    SetUpSpider();
    // OnChinkClick starts the water the first time; on a later entry the chink is gone, so it is
    // started here.
    if (mbCrystalPlaced)
        RestartParticle("_root.WaterParticle");
    // One chain of each decoration: a set-up that runs again replaces the pending ones.
    for (CommandPtr* chain : {&mBatCommand, &mSparkleCommand})
        if (*chain)
            (*chain)->Cancel();
    // The first bat comes after 5 to 15 seconds and the first sparkle after 1 to 4. Each then
    // queues its own successor.
    mBatCommand = AddCommand([this] { FlyBat(); }, Plox::RandomFloat(10.0f) + 5.0f);
    mSparkleCommand = AddCommand([this] { SparkleJewel(); }, Plox::RandomFloat(3.0f) + 1.0f);

    mExitObject = CreateActiveObject("_root", "Exit", "ExitDef");
    ActiveObject::SetClickHandler(mExitObject,
                                  boost::bind(&TMemoBoard::GoToLocationD, this, boost::placeholders::_1));
    // The exit stays closed until OnBoardFinished opens it, also on a board that was finished
    // before.
    SetObjectActive(mExitObject, false);
    mExitPointer = CreateLocationPointer("MacroD", "ArrowL", "SND_COMMON_MACRO_PTR", mExitObject, false);

    TMenuWidget* const hud = GetMenuWidget();
    if (mHud)
        mHud->SetHudMode(0);
    if (hud != nullptr)
        hud->SetEndButtonFinish(false);
    PrepareOverlays(false);

    boost::shared_ptr<Item> machete;
    if (CreateItemInInventory("Machete", "Machete", "MacheteDef", machete) && machete)
        machete->SetUseAnimation(boost::bind(&ItemsUseAnimations::mMacheteAnim, boost::placeholders::_1,
                                             boost::placeholders::_2));
    PlaySoundNamed("SOUND_D_FIRE", 0, 1.0, true, FLT_MAX, false);

    // Entering a game in progress or finished brings back what LaunchMinigame and the earlier
    // clicks had set: the HUD mode, the hidden inventory, the question hints and the water sound.
    // The accept picture must be turned on after CreateAcceptButton, which turns it off.
    if (mbInMinigame || mbEnded)
    {
        if (mHud)
            mHud->SetHudMode(2);
        GetInventory()->mSetActive(false);
        SetClip(kAcceptImage, true);
        if (hud != nullptr)
            hud->LoadQuestionHint(kQuestionHints, false, 0);
        PlaySoundNamed(kWaterSound, 0, 0.1, true, FLT_MAX, false);
    }
    // A running game gets its timer from the full 60 seconds again; a finished one gets none.
    if (mbInMinigame && mHud)
        mHud->BeginMinigameTimer(60.0f, TMenuIntereface::Callback());
    // Set last, because SetUpBoard and MoveAcceptButton wait for this flag before they touch what
    // is built above.
    mbSceneBuilt = true;
}

// --- location objects ---

void TMemoBoard::OnChinkClick(ActiveObject& object)
{
    object.mSetActive(false);
    object.UpdateButtonEnabled(true);
    SetClip(kChinkCrystalImage, false);
    boost::shared_ptr<Item> crystal;
    CreateAndPlaceItem(kCrystal, kCrystal, "HiddenCrystalDef", 0, 0, crystal, true);
    RestartParticle("_root.WaterParticle");
    PlaySoundNamed(kWaterSound, 0, 0.1, true, FLT_MAX, false);
}

// The slot asks UseOnCrystalSlot about an item used on it. SetUpBoard makes it only while the
// crystal is not yet placed.
void TMemoBoard::CreateCrystalSlot()
{
    mCrystalSlot = CreateActiveObject("_root", "HiddenCrystalSlot", "HiddenCrystalSlot");
    ActiveObject::SetUseTest(mCrystalSlot, boost::bind(&TMemoBoard::UseOnCrystalSlot, this,
                                                       boost::placeholders::_1, boost::placeholders::_2));
}

// Takes the crystal and brings out the launcher. Any other item, or none, is ignored and left in
// the caller's hands. mbCrystalPlaced is not set here but when the launcher is clicked.
eUseResult TMemoBoard::UseOnCrystalSlot(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!item || item->msName != kCrystal)
        return eUseIgnored;
    // The item comes by reference, so the reset empties the caller's pointer too: the crystal is
    // used up.
    item.reset();
    object.mSetActive(false);
    object.UpdateButtonEnabled(true);
    SetClip(kAcceptImage, true);
    if (const auto& gate = mBoardObjects[0])
        gate->mwsHint.clear();
    CreateLauncher();
    PlaySoundNamed("SOUND_MEMO_BIG_JEWEL_INSERT", 0, 1.0, false, -1.0f, false);
    return eUseSuccess;
}

// A click on this object starts the game through LaunchMinigame, which also turns off the object
// and the pointer made here.
void TMemoBoard::CreateLauncher()
{
    mLauncher = CreateActiveObject("_root", "M2", "M2Def");
    ActiveObject::SetClickHandler(mLauncher,
                                  boost::bind(&TMemoBoard::LaunchMinigame, this, boost::placeholders::_1));
    mMinigamePointer = CreateMinigamePointer("M1", mLauncher, true);
}

// The click is passed on as a button id, so OnButtonPress treats it like a press of any other
// button, including putting down a held jewel. The button starts inactive and without its picture.
void TMemoBoard::CreateAcceptButton()
{
    mAcceptButton = CreateActiveObject("_root", "AcceptButton", "AcceptButtonDef");
    ActiveObject::SetClickHandler(mAcceptButton, [this](ActiveObject&)
                                  { OnButtonPress(MemoRules::kAcceptButtonId, 1); });
    if (mAcceptButton)
    {
        mAcceptButton->mOnMouseEnter = [this] { SetClip("_root.AcceptButton.glow", true); };
        mAcceptButton->mOnMouseLeave = [this] { SetClip("_root.AcceptButton.glow", false); };
    }
    SetObjectActive(mAcceptButton, false);
    SetClip(kAcceptImage, false);
}

// Runs at every board set-up, so there is usually an older button to replace.
void TMemoBoard::CreateResetButton()
{
    // The old button gives up its click area and its clip first: the new one takes the clip.
    if (mResetButton)
    {
        mResetButton->RemoveClickWidget();
        mResetButton->DetachDelegate();
    }
    mResetButton = CreateActiveObject("_root", "ResetButton", "ResetButtonDef");
    ActiveObject::SetClickHandler(mResetButton, [this](ActiveObject&)
                                  { OnButtonPress(MemoRules::kResetButtonId, 1); });
    if (mResetButton)
    {
        // The click area is the glow's; the glow itself shows as a clip of the scene on hover.
        if (Plox::Image* glow = mHost != nullptr ? mHost->FindImage("IMAGE_RESET_GLOW") : nullptr)
        {
            // The default click area gives way to one of the glow's size. Without the glow picture
            // the default one stays.
            mResetButton->RemoveClickWidget();
            mResetButton->CreateButton(glow->GetWidth(), glow->GetHeight());
        }
        mResetButton->mOnMouseEnter = [this] { SetClip("_root.ResetButton.ResetButtonGlowImage", true); };
        mResetButton->mOnMouseLeave = [this] { SetClip("_root.ResetButton.ResetButtonGlowImage", false); };
    }
    SetObjectActive(mResetButton, false);
}

// Keeps the accept button on the moving gate. Before the board and the scene are both built there
// is nothing to move.
void TMemoBoard::MoveAcceptButton()
{
    if (!mBoardBody || !mbSceneBuilt)
        return;
    if (const boost::shared_ptr<Clip> clip = RequiredClip("_root.AcceptButton"))
    {
        const Plox::PloxVector2 at = mBoardBody->GetPosition();
        // With the board at 500, 300 the clip goes to 497, 253.
        clip->SetPosition(at.x + kAcceptShiftX, at.y + kAcceptShiftY);
        // The button takes clicks where its picture is: its click area rides along.
        if (mAcceptButton)
        {
            const Plox::PloxVector2 shown = clip->GetTransform()->GetAbsolutePosition();
            const Plox::PloxVector2 now = mAcceptButton->GetTransform()->GetAbsolutePosition();
            // The click area is moved only when the clip has really changed its place, so a
            // resting gate costs no further moves.
            if (shown.x != now.x || shown.y != now.y)
                mAcceptButton->SetPosition(shown.x, shown.y);
        }
    }
}

// --- hints ---

void TMemoBoard::RegisterLocationHints()
{
    if (mbHintsMade)
        return;
    const boost::shared_ptr<Scene>& scene = mSubGame.mScene;
    if (!mbInMinigame && !mbEnded)
    {
        MakeClickHint(10, scene, "Chink", 1, {});
        MakeUseHint(20, scene, kCrystal, "HiddenCrystalSlot", 1, MakeRequiredHint(10));
        MakeClickHint(30, scene, "M2", 1, MakeRequiredHint(20));
    }
    MakeClickHint(40, scene, "Exit", 99, {});
    mbHintsMade = true;
}

// --- decorations ---

void TMemoBoard::SetUpSpider()
{
    Plox::Image* const spider = mHost != nullptr ? mHost->FindImage("IMAGE_SPIDER") : nullptr;
    // Half a cel is taken off so that the spider fits at the right edge: a cel 80 pixels wide
    // gives x 984. Without the picture the node stands at 1024.
    const float half = spider != nullptr ? float(spider->GetCelWidth()) / 2.0f : 0.0f;
    mSpiders[0].reset(new Plox::TTransformTree);
    mSpiders[0]->Translate(1024.0f - half, kSpiderY);
    const boost::shared_ptr<Plox::TTransformTree> node = mSpiders[0];
    // A repeated set-up cancels the pending drop, or two spiders' chains would run side by side.
    // The first drop comes after 10 to 20 seconds.
    if (mSpiderCommand)
        mSpiderCommand->Cancel();
    mSpiderCommand = AddCommand([this, node] { DropSpider(node); }, Plox::RandomFloat(10.0f) + 10.0f);
}

// Shows the spider for one run of its animation and queues the next drop. Without the picture it
// returns before queuing, so the chain ends there.
void TMemoBoard::DropSpider(const boost::shared_ptr<Plox::TTransformTree>& node)
{
    Plox::Image* const spider = mHost != nullptr ? mHost->FindImage("IMAGE_SPIDER") : nullptr;
    if (spider == nullptr)
    {
        WriteLog("Nie mogę załadować IMAGE_SPIDER");
        return;
    }
    node->SetRenderable(boost::shared_ptr<Plox::TRenderable>(new Plox::TImageCellRenderable(spider, true, false)));
    const Plox::ImageAnimRecord* const anim = spider->GetAnimRecord();
    // The total time is taken in hundredths of a second: 150 gives 1.5 seconds.
    float d = anim != nullptr ? float(anim->mTotalTime) * 0.01f : 0.0f;
    // A picture without animation time would drop the spider again at once, for ever.
    if (d <= 0.0f)
        d = kMinimumDelay;
    // The picture goes after d seconds and the next drop comes after 3d to 5d, so the two do not
    // overlap. With d at 1.5 that is a wait of 4.5 to 7.5 seconds.
    AddCommand([node] { node->SetRenderable({}); }, d);
    mSpiderCommand = AddCommand([this, node] { DropSpider(node); }, Plox::RandomFloat(2.0f * d) + 3.0f * d);
}

void TMemoBoard::FlyBat()
{
    float flight = 0.0f;
    SpawnFlyingBat(*this, "SND_COMMON_NETOPEREK", mBat, &flight);
    // The flight time is added to a pause of 3 to 13 seconds, so the next bat starts only when
    // this flight is over.
    mBatCommand = AddCommand([this] { FlyBat(); }, Plox::RandomFloat(10.0f) + flight + 3.0f);
}

void TMemoBoard::SparkleJewel()
{
    // Queued before the checks below, so an early return skips one sparkle and does not end the
    // chain.
    mSparkleCommand = AddCommand([this] { SparkleJewel(); }, Plox::RandomFloat(3.0f) + 1.0f);
    if (miJewelCount <= 0)
        return;
    const int jewel = Plox::RandomInt(miJewelCount);
    // Slots below the count have been filled by AddJewel; an empty node is passed over all the
    // same.
    const boost::shared_ptr<Plox::TTransformTree>& jewelNode = mJewelNodes[std::size_t(jewel)];
    if (!jewelNode)
        return;
    const Plox::PloxVector2 at = jewelNode->GetAbsolutePosition();
    const boost::shared_ptr<PFX::pfxParticleSystem> system =
        SpawnParticle("PARTICLE_JEWEL_SPARKLE", at.x, at.y, false);
    if (!system)
        return;
    const boost::shared_ptr<Plox::TTransformTree> node(
        new Plox::TTransformTree(boost::shared_ptr<Plox::TRenderable>(new Plox::TParticleRenderable(system))));
    node->SetUpdatable(boost::shared_ptr<Plox::TUpdatable>(new Plox::TParticleUpdatable(system, false)));
    // As a child of the jewel's node the sparkle belongs to that jewel and goes with it.
    jewelNode->AddChild(node);
    // Only a weak pointer, since a new set-up may replace the jewel's node before the sparkle
    // ends. Then the lock gives null and there is nothing to remove; a strong pointer would keep
    // the old node alive until the command ran.
    const boost::weak_ptr<Plox::TTransformTree> parent = jewelNode;
    AddCommand(
        [parent, node]
        {
            if (const auto owner = parent.lock())
                owner->RemoveChild(node);
        },
        system->GetDuration());
}
