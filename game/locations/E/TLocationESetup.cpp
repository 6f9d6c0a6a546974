// Location E's scene loader: the five sub-scenes and their objects, items and pointers, the two
// search lists, the hint list of the whole location and the ambient loops (rustling trees, animal
// calls and the animal heads peeking out in E1 and E2).

#include "game/locations/E/TLocationE.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/base/ProcessValues.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Item.h"
#include "game/core/ItemCondition.h"
#include "game/core/ItemSlot.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ScreenHost.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/E/TLocationETables.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>

namespace
{
using SubScene = TLocationE::sSubGame TLocationE::*;

// The order matters: SetupScenes pairs these with kScenes by index, so entry 0 gets SceneE1.xml,
// and CreateHints hands the scenes on in the same order.
constexpr SubScene kSubScenes[] = {&TLocationE::mSceneE1, &TLocationE::mSceneE2, &TLocationE::mSceneE3,
                                   &TLocationE::mSceneE4, &TLocationE::mSceneE5};

// The scenes and string tables of E1 to E5.
constexpr const char* kScenes[] = {"properties\\SceneE1.xml", "properties\\SceneE2.xml", "properties\\SceneE3.xml",
                                   "properties\\SceneE4.xml", "properties\\SceneE5.xml"};
constexpr const char* kStrings[] = {"properties\\localized\\E1.xml", "properties\\localized\\E2.xml",
                                    "properties\\localized\\E3.xml", "properties\\localized\\E4.xml",
                                    "properties\\localized\\E5.xml"};

constexpr std::array<const char*, 3> kTreeSounds = {"SND_COMMON_TREES_01", "SND_COMMON_TREES_02",
                                                    "SND_COMMON_TREES_03"};
constexpr std::array<const char*, 6> kAnimalSounds = {"SND_COMMON_ANIMAL_01", "SND_COMMON_ANIMAL_02",
                                                      "SND_COMMON_ANIMAL_03", "SND_COMMON_BIRD_01",
                                                      "SND_COMMON_BIRD_02",   "SND_COMMON_BIRD_03"};

// The first step of each sound loop in a run of the program plays nothing.
bool gTreeSoundsFirst = true;
// Each loop has its own flag, so the silent first step of one doesn't use up that of the other.
bool gAnimalSoundsFirst = true;
// The volumes' and the heads' small random numbers (0 to 32767).
Plox::LcgRandom gAmbientRandom;
// A second run of the game in the same process starts from the values above.
[[maybe_unused]] const bool gProcessValuesReset = Plox::RegisterProcessValuesReset([] {
    // These must repeat the initial values above; a variable added there needs its reset here as
    // well.
    gTreeSoundsFirst = true;
    gAnimalSoundsFirst = true;
    gAmbientRandom = Plox::LcgRandom();
});

// A non-negative index into a list of n for the next raw random value.
int RandomIndex(int n)
{
    // The raw value may be negative and % keeps its sign, so n is added before the second %. For n
    // = 3, raw -7 gives -1, then 2, then index 2; raw 7 gives 1, then 4, then index 1.
    const int raw = Plox::RandomNext();
    return ((raw % n) + n) % n;
}

// Makes the objects of one table in the current sub-scene and keeps their handles.
void CreateObjects(TLocationE& location, const E::SceneObject* first, const E::SceneObject* last)
{
    for (const E::SceneObject* entry = first; entry != last; ++entry)
    {
        const boost::shared_ptr<ActiveObject> object =
            location.CreateActiveObject(entry->parent, entry->name, entry->record);
        // An object that couldn't be made is skipped with its handlers, and its member handle is
        // left as it was, so code using such handles tests them first.
        if (!object)
            continue;
        if (entry->click != nullptr)
            ActiveObject::SetClickHandler(object, boost::bind(entry->click, &location, boost::placeholders::_1));
        if (entry->useTest != nullptr)
            ActiveObject::SetUseTest(
                object, boost::bind(entry->useTest, &location, boost::placeholders::_1, boost::placeholders::_2));
        // The table names the member by pointer, which is how handles such as those of the gates
        // and the lianas can be filled without code for each object.
        if (entry->member != nullptr)
            location.*(entry->member) = object;
        if (entry->delegate)
            object->SetDelegateFlag(true);
    }
}

template <std::size_t N> void CreateObjects(TLocationE& location, const E::SceneObject (&table)[N])
{
    CreateObjects(location, std::begin(table), std::end(table));
}

// Gives the first object of that name, or an empty handle when there is none. It serves the
// pointers whose target object is reached by name and not through a member.
boost::shared_ptr<ActiveObject> FindObject(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
{
    for (const boost::shared_ptr<ActiveObject>& object : subGame.mActiveObjects)
        if (object && object->GetName() == name)
            return object;
    return {};
}

// Makes and places the items of a table; each made item is handed to `made`.
template <std::size_t N, class Made>
void CreateItems(TLocationE& location, const E::LyingItem (&table)[N], const Made& made)
{
    // The record's name is built from the item's: an entry named Hammer is made from HammerDef.
    for (const E::LyingItem& entry : table)
    {
        const boost::shared_ptr<Item> item = location.CreateItem(entry.name, entry.kind, std::string(entry.name) + "Def");
        if (!item)
            continue;
        // The callback runs before the item is placed, so flags it sets, such as mbPickable,
        // already hold when PlaceItem gets the item.
        made(item);
        location.PlaceItem(item, 0.0f, 0.0f, true);
    }
}
} // namespace

// Builds the location from nothing, in an order that counts: texts and scenes first, then the
// lists that read them, then each sub-scene's objects while that sub-scene is current, and last
// the loops, which ask which scene is shown.
void TLocationE::SetupScenes()
{
    Unload();
    StartLocationMusicAndStats(2, 1);
    for (const char* table : kStrings)
        LoadStrings(table);
    for (int i = 0; i < 5; ++i)
        LoadSubGameScene(this->*kSubScenes[i], kScenes[i]);
    // The lists must exist before the two calls below hand them to their scenes, and their entries
    // take their words from the string tables loaded above.
    CreateSearchLists();
    for (sSubGame* subGame : {&mSceneE1, &mSceneE2, &mSceneE3, &mSceneE4, &mSceneE5})
        BindStandardClips(*subGame, false);
    // Each list is drawn where its scene places "_root.List": in the HUD's search bar.
    mSceneE4.mScene->CallOnClip("_root.List", mListE4, "List", true);
    // E5's search can be finished from the start, so its ending is bound right away; E4's is bound
    // in PlaceFigureOnShelf, when that search begins.
    mSceneE5.mScene->CallOnClip("_root.List", mListE5, "List", true);
    if (mListE5)
        mListE5->SetOnFinished(boost::bind(&TLocationE::mE5Win, this));

    ResetScriptState();
    SetActiveSubGame(&mSceneE1);
    boost::shared_ptr<Item> machete;
    // The player starts with the Machete in the inventory; its animation is set only if the call
    // succeeded and really gave an item.
    if (CreateItemInInventory("Machete", "Machete", "MacheteDef", machete) && machete)
        machete->SetUseAnimation(
            boost::bind(&ItemsUseAnimations::mMacheteAnim, boost::placeholders::_1, boost::placeholders::_2));

    // Objects, slots and items are made in the current sub-scene, so each Create call needs the
    // matching switch before it. A swapped pair would put E2's objects into another scene.
    GoToSubScene(&mSceneE1);
    CreateE1Objects();
    GoToSubScene(&mSceneE2);
    CreateE2Objects();
    GoToSubScene(&mSceneE3);
    CreateE3Objects();
    GoToSubScene(&mSceneE4);
    CreateE4Objects();
    GoToSubScene(&mSceneE5);
    CreateE5Objects();

    for (bool& unvisited : mbSceneUnvisited)
        unvisited = true;
    PrepareOverlays(true);
    // A missing HUD, or one of another class, gives a null pointer here and the reset is skipped.
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get()))
        hud->ResetHintState();
    // Building ended in E5, so E1 is made current again before the loops below test for it.
    GoToSubScene(&mSceneE1);

    CreateHints();
    mCriticalSceneE1 = LoadCriticalScene(kCriticalSceneE1);
    mCriticalSceneE2 = LoadCriticalScene(kCriticalSceneE2);
    MarkDiscovered("E1");
    // With E1 current, these first calls count as outdoors: both sound loops spend their silent
    // first step here, and the heads wait 4 seconds before one peeks out.
    AnimalSoundsLoop();
    TreeSoundsLoop();
    AnimalHeadsLoop(4.0f);
    RequestLoadState();
    RequestSaveState();
}

void TLocationE::CreateSearchLists()
{
    if (mHost != nullptr)
        HiddenObjectsList::SetStrikeImage(mHost->FindImage("IMAGE_GUI_CRUSH_LINE"));
    // Fills one list from its table. A list that is missing is passed over, and the texts come
    // from the sub-scene the search belongs to.
    const auto fill = [](const boost::shared_ptr<HiddenObjectsList>& list, const sSubGame& subGame,
                         const auto& entries, int count, const TLocationE& location)
    {
        if (!list)
            return;
        for (const E::SearchEntry& entry : entries)
            list->AddEntry(location.SceneTextOf(subGame, entry.text), entry.kind, count);
        list->SetColumnFlag(false);
        list->SetColumnSize(1);
        list->mbStrikeFound = true;
        list->mTextColour = Plox::Color(255, 255, 255, 255);
        // The layout comes last, when all entries and the column settings are in place.
        list->LayOut();
    };
    // The count goes with every entry of the table: 4 for those of E5, 3 for those of E4.
    fill(mListE5, mSceneE5, E::kE5Entries, 4, *this);
    fill(mListE4, mSceneE4, E::kE4Entries, 3, *this);
}

// The slot is made between two tables of objects, and the pointers come after both because they
// take handles such as mLianas and mGate1 that the tables fill in.
void TLocationE::CreateE1Objects()
{
    CreateObjects(*this, E::kE1Objects);
    mButtonSlot = CreateItemSlot("_root", "E1Button", "E1ButtonDef", boost::make_shared<ItemTypeCondition>("Rock"),
                                 boost::make_shared<ItemTypeCondition>("Rock"),
                                 boost::bind(&TLocationE::mE1ButSlotFun, this, boost::placeholders::_1,
                                             boost::placeholders::_2, boost::placeholders::_3));
    if (mButtonSlot)
    {
        mButtonSlot->SetDelegateFlag(true);
        // The slot answers in three ways: mE1ButtonUse judges an item held to it, mE1ButtonClick
        // takes a plain click, and mE1ButSlotFun hears of an item put in or taken out.
        const boost::shared_ptr<ActiveObject> slot = mButtonSlot;
        ActiveObject::SetClickHandler(slot, boost::bind(&TLocationE::mE1ButtonClick, this, boost::placeholders::_1));
        ActiveObject::SetUseTest(slot, boost::bind(&TLocationE::mE1ButtonUse, this, boost::placeholders::_1,
                                                   boost::placeholders::_2));
    }
    CreateObjects(*this, E::kE1ObjectsAfterButton);
    mArrowE2 = CreateLocationPointer("ArrowE2", "Arrow", "", FindObject(mSceneE1, "E1GotoE2"), true);
    // Created switched off: this arrow waits for mE1BranchUse, and the three gate arrows below for
    // mE1WinSliders, which enables the one whose game was won.
    mArrowE5 = CreateLocationPointer("ArrowE5", "Arrow", "SND_COMMON_LOCATION_PTR", mLianas, false);
    mArrowG1 = CreateLocationPointer("ArrowG1", "Arrow", "SND_COMMON_LOCATION_PTR", mGate1, false);
    mArrowG2 = CreateLocationPointer("ArrowG2", "ArrowL", "SND_COMMON_MACRO_PTR", mGate2, false);
    mArrowG3 = CreateLocationPointer("ArrowG3", "Arrow", "SND_COMMON_LOCATION_PTR", mGate3, false);
    // These also start switched off. OpenGates enables the first and third, mE1AxeFinal the
    // second.
    mGatePointer1 = CreateMinigamePointer("M1", mGate1, false);
    mGatePointer2 = CreateMinigamePointer("M2", mGate2, false);
    mGatePointer3 = CreateMinigamePointer("M3", mGate3, false);
    CreateItems(*this, E::kE1Items, [](const boost::shared_ptr<Item>&) {});
}

void TLocationE::CreateE2Objects()
{
    CreateObjects(*this, E::kE2Objects);
    mArrowBackE2 = CreateLocationPointer("ArrowE1", "Arrow", "", FindObject(mSceneE2, "E2GotoE1"), true);
    CreateItems(*this, E::kE2Items,
                [](const boost::shared_ptr<Item>& item)
                {
                    // Only the Hammer needs an animation of its own here; the other items of the
                    // table are placed as they were made.
                    if (item->msName == "Hammer")
                        item->SetUseAnimation(boost::bind(&ItemsUseAnimations::mHammerAnim, boost::placeholders::_1,
                                                          boost::placeholders::_2));
                });
}

void TLocationE::CreateE3Objects()
{
    // The Figure is made by hand and not from a table because its handle is kept and it sits in a
    // clip of its own. It is set unpickable before it is placed, so it can't be taken straight
    // away.
    mFigureItem = CreateItemFull("Figure", "Figure", "FigureDef", "_root.TableCenter");
    if (mFigureItem)
    {
        mFigureItem->SetDelegateFlag(true);
        mFigureItem->mbPickable = false;
        PlaceItem(mFigureItem, 0.0f, 0.0f, true);
    }
    CreateObjects(*this, E::kE3Objects);
    mArrowBackE3 = CreateLocationPointer("ArrowE1", "Arrow", "", FindObject(mSceneE3, "E3GotoE1"), true);
    CreateItems(*this, E::kE3Items, [](const boost::shared_ptr<Item>&) {});
}

void TLocationE::CreateE4Objects()
{
    CreateObjects(*this, E::kE4Objects);
    mArrowBackE4 = CreateLocationPointer("ArrowE1", "Arrow", "", FindObject(mSceneE4, "E4GotoE1"), true);
    // Emptied first, so that setting up the location again doesn't leave items of the previous run
    // among the new ones.
    mE4HiddenItems.clear();
    CreateItems(*this, E::kE4Items,
                [this](const boost::shared_ptr<Item>& item)
                {
                    // The hidden things can be seen but not taken until the search starts:
                    // PlaceFigureOnShelf walks this list, makes each item pickable and empties the
                    // list.
                    item->mbPickable = false;
                    item->mbGlimmering = false;
                    mE4HiddenItems.push_back(item);
                });
}

void TLocationE::CreateE5Objects()
{
    CreateObjects(*this, E::kE5Objects);
    mArrowBackE5 = CreateLocationPointer("ArrowE1", "Arrow", "", FindObject(mSceneE5, "E5GotoE1"), true);
    // Unlike E4's, these items are left as made, since this search needs nothing to unlock it.
    CreateItems(*this, E::kE5Items, [](const boost::shared_ptr<Item>&) {});
}

void TLocationE::CreateHints()
{
    // The list is in the order of kSubScenes, so index 0 is E1 and index 4 is E5. It can be
    // gathered only after the scenes are loaded.
    std::vector<boost::shared_ptr<Scene>> scenes;
    for (const SubScene subScene : kSubScenes)
        scenes.push_back((this->*subScene).mScene);
    MakeHints(E::kHints, scenes);
}

// --- ambient loops ---

void TLocationE::ScheduleChain(boost::shared_ptr<TCommand>& handle, const boost::function<void()>& step, float delay)
{
    // The command runs the step once after `delay`; a loop goes on only because its step schedules
    // the next. The kept handle is what IsChainPending checks to see whether a step still waits.
    handle = mCommands.PushCommand(
        boost::shared_ptr<TCommand>(new TCommand(TCommand::Action(step), 0.0f, delay, false)));
}

namespace
{
// One step of a sound loop: a sound of the list in E1, E2 or E5 (none on the loop's first step
// there in the program's run), then the delay of the next step: 3 to 12 s, at least 1 s
// whatever the random value's sign.
template <std::size_t N>
float SoundLoopStep(TLocationE& location, bool outdoors, bool& first, const std::array<const char*, N>& sounds)
{
    // In E3 and E4 the step plays nothing and leaves the first-step flag alone, but still returns
    // a delay, so the loop keeps running and is heard again once the player is back outdoors.
    if (outdoors)
    {
        // The volume is 0.4, 0.5 or 0.6: a random 8 gives 8 % 3 + 4 = 6, so 0.6.
        if (first)
            first = false;
        else
            location.PlaySoundNamed(sounds[std::size_t(RandomIndex(int(N)))], 0,
                                    double(gAmbientRandom.Next() % 3 + 4) / 10.0, false, -1.0f, false);
    }
    // A raw 27 gives 7 + 3 = 10 seconds. A negative raw -25 gives -5 + 3 = -2, which the lower
    // bound lifts to 1.
    return std::max(1.0f, float(Plox::RandomNext() % 10 + 3));
}
} // namespace

void TLocationE::TreeSoundsLoop()
{
    // A step that still waits makes a further call return, so calling this again never doubles the
    // sounds.
    if (IsChainPending(mTreeSoundsChain))
        return;
    const bool outdoors = IsCurrent(mSceneE1) || IsCurrent(mSceneE2) || IsCurrent(mSceneE5);
    const float delay = SoundLoopStep(*this, outdoors, gTreeSoundsFirst, kTreeSounds);
    ScheduleChain(mTreeSoundsChain,
                  [this]
                  {
                      // The handle is dropped before the call; otherwise the guard at the top
                      // could take the step now running for one still waiting, and the loop would
                      // end.
                      mTreeSoundsChain.reset();
                      TreeSoundsLoop();
                  },
                  delay);
}

void TLocationE::AnimalSoundsLoop()
{
    if (IsChainPending(mAnimalSoundsChain))
        return;
    const bool outdoors = IsCurrent(mSceneE1) || IsCurrent(mSceneE2) || IsCurrent(mSceneE5);
    const float delay = SoundLoopStep(*this, outdoors, gAnimalSoundsFirst, kAnimalSounds);
    ScheduleChain(mAnimalSoundsChain,
                  [this]
                  {
                      mAnimalSoundsChain.reset();
                      AnimalSoundsLoop();
                  },
                  delay);
}

// One step of the heads' loop. A positive `delay` only schedules the step for later; the chain
// itself calls with 0, which moves a head at once and plans the next step.
void TLocationE::AnimalHeadsLoop(float delay)
{
    // One chain only, however often the location is shown: a step already waiting goes on.
    if (IsChainPending(mAnimalHeadsChain))
        return;
    const auto next = [this]
    {
        mAnimalHeadsChain.reset();
        AnimalHeadsLoop(0.0f);
    };
    // Away from E1 and E2 no head moves; the loop just looks again every 5 seconds, whatever delay
    // was asked for.
    if (!IsCurrent(mSceneE1) && !IsCurrent(mSceneE2))
    {
        ScheduleChain(mAnimalHeadsChain, next, 5.0f);
        return;
    }
    if (delay > 0.0f)
    {
        ScheduleChain(mAnimalHeadsChain, next, delay);
        return;
    }
    // Past the test above the active sub-scene is E1 or E2, so the variables and the head clips
    // are read from the scene on view.
    Scene& scene = *mActiveSubGame->mScene;
    int count = 0;
    scene.GetIntVar("AnimalHeadsCount", count, 0);
    float moveTime = 0.5f;
    float stayTime = 1.0f;
    // A scene with no heads skips the movement, which also keeps the % below from dividing by
    // zero, and waits with the default times.
    if (count != 0)
    {
        // A negative count is taken by its size. With 3 heads a random 7 gives 7 % 3 + 1 = 2, so
        // "_root.AnimalHead2" is the one that peeks out.
        const int heads = count < 0 ? -count : count;
        const int n = gAmbientRandom.Next() % heads + 1;
        Plox::PloxVector2 shift(0.0f, 0.0f);
        scene.GetVectorVar("AnimalHeadsShift", shift, Plox::PloxVector2(0.0f, 0.0f));
        scene.GetFloatVar("AnimalHeadsMoveTime", moveTime, 0.5f);
        scene.GetFloatVar("AnimalHeadsStayTime", stayTime, 0.5f);
        // The shift is divided by this time, so zero or less can't be let through.
        if (moveTime <= 0.0f)
            moveTime = 0.5f;
        const std::string path = "_root.AnimalHead" + std::to_string(n);
        if (const boost::shared_ptr<Clip> head = scene.GetClipAs(path))
        {
            // Out and back are two movements queued at once. With a shift of 40, a move time of
            // 0.5 and a stay of 1.0, the head goes out at 80 per second, rests until 1.5 seconds
            // and is back in its place at 2.0.
            AddMoveController(head->GetTransform(), shift.x / moveTime, shift.y / moveTime, moveTime, 0.0f, false);
            AddMoveController(head->GetTransform(), -shift.x / moveTime, -shift.y / moveTime, moveTime,
                              moveTime + stayTime, false);
        }
        else
        {
            WriteLog("TLocationE: brak klipu '%s'", path.c_str());
        }
    }
    // The wait covers the whole peek, so the next head starts after this one is back. With move
    // time 0.5 and stay 1.0 it is 1.0 + 1.0 + 5.0 = 7 seconds plus the random part.
    ScheduleChain(mAnimalHeadsChain, next, Plox::RandomFloat(5.0f) + 2.0f * moveTime + stayTime + 5.0f);
}
