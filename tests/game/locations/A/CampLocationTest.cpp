// The camp as the game builds it: from the sample data through the real resource manager and
// scene reader, with every object, item and hint its scene loader names, its tutorial state, and
// its saved state written mid-game and read back by a new camp.
#include "CampTestSupport.h"

#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/NotebookInfo.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/ScreenExport.h"
#include "game/core/TakeUseHints.h"
#include "game/screens/Cutscene.h"
#include "game/screens/TMenuWidget.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using CampTest::CampFixture;

// A camp under another class name: its state files are not the camp's.
class OtherCamp : public TLocationA
{
public:
    explicit OtherCamp(ScreenHost* host) : TLocationA(host) {}
    const char* GetClassName() const override { return "OtherCamp"; }
    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TLocationA>(*this);
    }

private:
    friend class boost::serialization::access;
    OtherCamp() = default;
};
} // namespace

PLOX_EXPORT_SCREEN(OtherCamp, "OtherCamp")

namespace
{
// The objects of the camp's table: name and the hover text it has after the load (sample data):
// the one its record gives it, except where the two signs noted at every load replace it (path,
// traces, tents).
const std::map<std::string, std::wstring> kObjectHints = {
    {"path", L"A path into the jungle."},
    {"traces", L"Traces in the mud."},
    {"shed", L"A shed with a lock on its door."},
    {"tents", L"The tents."},
    {"cloths", L"Clothes on a line."},
    {"table", L"A camp table."},
    {"chest", L"A chest in the tent."},
    {"bottle", L"A bottle."},
    {"casket", L"A casket with a lock of pipes."},
    {"wallRuins", L"Ruins of a wall."},
    {"ruins", L"Old stones."},
    {"statues2", L"A statue."},
    {"statues3", L"Another statue."},
    {"ceramics", L"Broken pottery."},
    {"spade", L"A spade."},
    {"spatula1", L"A spatula."},
    {"spatula2", L"A spatula."},
    {"smallbrush", L"A small brush."},
    {"largebrush", L"A large brush."},
    {"LargeChest", L"A large chest."},
    {"Chest", L"A small chest with a keyhole."},
    {"Excavations", L"The excavation."},
};

boost::shared_ptr<ActiveObject> FindObject(TLocationA& camp, const std::string& name)
{
    for (const boost::shared_ptr<ActiveObject>& object : camp.GetCampScene().mActiveObjects)
        if (object && object->GetName() == name)
            return object;
    return {};
}

TMenuWidget* Hud(TLocationA& camp)
{
    return dynamic_cast<TMenuWidget*>(camp.GetHud().get());
}

TEST_F(CampFixture, TheCampLoadsWithEveryObjectItemAndHintOfItsSetUp)
{
    SetReturningPlayer(true);
    const boost::shared_ptr<TLocationA> camp = EnterCamp();
    ASSERT_TRUE(camp);
    ASSERT_EQ(app->GetTopScreen(), camp.get()) << "a returning player gets no cutscene";
    ASSERT_TRUE(camp->GetCampScene().mScene->IsLoaded()) << LogText();
    EXPECT_EQ(camp->GetActiveSubGame(), &camp->GetCampScene());
    // Every picture, record and element of the camp's files was found.
    for (const char* missing :
         {"nie mogę pobrać zasobu 'IMAGE_CAMP", "nie mogę pobrać zasobu 'IMAGE_MAHO",
          "nie mogę pobrać zasobu 'IMAGE_ROTATE", "Nie mogę wczytać sceny", "hitmapy", "BŁĄD", "Nie mogłem"})
        EXPECT_FALSE(Logged(missing)) << missing << "\n" << LogText();

    // Every object of the table, from its own description record, its handlers bound by name.
    for (const auto& [name, hint] : kObjectHints)
    {
        const boost::shared_ptr<ActiveObject> object = FindObject(*camp, name);
        ASSERT_TRUE(object) << name;
        EXPECT_EQ(object->mwsHint, hint) << name;
        EXPECT_TRUE(object->mbActive) << name << ": the tutorial is done";
    }
    // The two signs noted at every load change hover texts, not click messages.
    EXPECT_EQ(FindObject(*camp, "path")->mwsContext, L"The jungle is too dense.");
    EXPECT_EQ(FindObject(*camp, "traces")->mwsContext, L"Footprints lead to the path.");
    EXPECT_EQ(FindObject(*camp, "tents")->mwsContext, L"The tent is empty.");
    for (const char* name : {"path", "shed", "tents", "cloths", "table", "bottle", "casket", "wallRuins",
                             "ruins", "statues2", "statues3", "ceramics", "LargeChest", "Chest"})
        EXPECT_TRUE(FindObject(*camp, name)->mUseTest) << name;
    for (const char* name : {"path", "traces", "cloths", "casket", "wallRuins", "statues2", "statues3",
                             "ceramics", "Chest", "Excavations"})
        EXPECT_TRUE(FindObject(*camp, name)->mOnClick) << name;
    EXPECT_FALSE(FindObject(*camp, "spade")->mUseTest);
    EXPECT_FALSE(FindObject(*camp, "spade")->mOnClick);
    // The members the script addresses later.
    EXPECT_EQ(camp->mPath, FindObject(*camp, "path"));
    EXPECT_EQ(camp->mChest, FindObject(*camp, "Chest"));
    EXPECT_EQ(camp->mExcavations, FindObject(*camp, "Excavations"));
    EXPECT_EQ(camp->mSpade, FindObject(*camp, "spade"));
    ASSERT_TRUE(camp->mExcavations->GetButton());
    EXPECT_EQ(camp->mExcavations->GetButton()->GetHoverCursor(), 13);

    // Clips, pointers and the critical-moment scene.
    for (const boost::shared_ptr<ClipBase>& clip :
         {camp->mBirdsL, camp->mBirdsR, camp->mBirdsU, camp->mSky1, camp->mSky2})
        EXPECT_TRUE(clip);
    ASSERT_TRUE(camp->mCasketPointer);
    EXPECT_TRUE(camp->mCasketPointer->IsEnabled()) << "shown once the tutorial is done";
    EXPECT_TRUE(camp->mExitPointer);
    ASSERT_TRUE(camp->GetCriticalScene());
    EXPECT_TRUE(camp->GetCriticalScene()->IsLoaded());
    EXPECT_FALSE(camp->mChestKeyItem);

    // The hidden-object search: every element an item in its own sub-scene, its list counting
    // them by text.
    HOSubgame& ho = camp->GetHoGame();
    EXPECT_TRUE(ho.IsReady());
    EXPECT_EQ(ho.GetElements().size(), 6u);
    EXPECT_EQ(ho.GetSubGame().mObjects->GetObjects().size(), 6u);
    ASSERT_TRUE(ho.GetList());
    std::map<std::string, int> totals;
    for (const HiddenObjectsList::sHiddenType& entry : ho.GetList()->GetEntries())
        totals[entry.mObjectName] = entry.miTotal;
    EXPECT_EQ(totals, (std::map<std::string, int>{
                          {"Arrowhead", 1}, {"Bone", 2}, {"Skull", 1}, {"Vase", 1}, {"Hammer", 1}}));

    // The hints of the camp in their order, after the search's pick hints, with their conditions
    // as the set-up's list gives them.
    std::vector<std::tuple<int, std::string, std::string>> hints;
    for (const TakeUseGamesBase::HintPtr& hint : camp->GetHints())
    {
        const TakeUseGamesBase::cHintBase& entry = *hint;
        if (entry.GetId() != HOSubgame::kPickHintId)
            hints.emplace_back(entry.GetId(), typeid(entry).name(),
                               GameAppTest::ConditionText(entry.GetCondition()));
    }
    const std::string click = typeid(TakeUseGamesBase::cClickHint).name();
    const std::string use = typeid(TakeUseGamesBase::cUseHint).name();
    const std::vector<std::tuple<int, std::string, std::string>> expected = {
        {10, click, ""}, {20, use, "10"}, {30, click, ""},
        {40, use, "30"}, {50, use, "40"}, {60, click, "50"}};
    EXPECT_EQ(hints, expected);
    EXPECT_EQ(camp->GetHints().size(), 12u);
    EXPECT_EQ(camp->mExcavationsHint, camp->GetHints()[6]);
    EXPECT_EQ(camp->mCasketHint, camp->GetHints()[8]);

    // Groups in their order, the notebook entry, and the HUD's hint buttons usable.
    ASSERT_EQ(camp->GetGroups().size(), 2u);
    EXPECT_EQ(camp->GetGroups()[0].Get()->GetName(), "RotateGame");
    EXPECT_EQ(camp->GetGroups()[1].Get()->GetName(), "CampGame");
    const std::vector<std::string>& discovered = app->GetNotebookInfo()->GetEntries();
    EXPECT_NE(std::find(discovered.begin(), discovered.end(), "A"), discovered.end());
    ASSERT_NE(Hud(*camp), nullptr);
    EXPECT_TRUE(camp->IsGlimmerEnabled());
}

TEST_F(CampFixture, WithoutTheTutorialDoneOnlyTheTutorialsWayIsOpen)
{
    SetReturningPlayer(false);
    const boost::shared_ptr<TLocationA> camp = EnterCamp();
    ASSERT_TRUE(camp);
    ASSERT_TRUE(camp->GetCampScene().mScene->IsLoaded()) << LogText();
    EXPECT_FALSE(camp->mbTutorialDone);
    EXPECT_FALSE(camp->mbHelpHintShown);
    for (const char* name : {"casket", "cloths", "wallRuins", "path", "traces", "statues2", "statues3",
                             "ceramics", "Excavations"})
        EXPECT_FALSE(FindObject(*camp, name)->mbActive) << name;
    for (const char* name : {"Chest", "shed", "tents", "LargeChest"})
        EXPECT_TRUE(FindObject(*camp, name)->mbActive) << name;
    EXPECT_FALSE(camp->mCasketPointer->IsEnabled());
    EXPECT_FALSE(camp->IsGlimmerEnabled());
    TMenuWidget* hud = Hud(*camp);
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->GetHintButton()->GetHitWhenHidden());
    EXPECT_FALSE(hud->GetResetButton()->GetHitWhenHidden());
    EXPECT_FALSE(hud->GetQuestionButton()->GetHitWhenHidden());

    // The help hint is remembered per profile.
    profile->SetVarBool(TLocationA::kHelpHintVar, true);
    camp->Reload();
    Updates(60);
    EXPECT_TRUE(camp->mbHelpHintShown);
}

TEST_F(CampFixture, TheFirstEntryPlaysTheOpeningCutsceneOnceAndBuildsTheCampBehindIt)
{
    const boost::shared_ptr<TLocationA> camp = EnterCamp();
    ASSERT_TRUE(camp);
    ASSERT_TRUE(camp->GetCutscene());
    EXPECT_EQ(camp->GetCutscene()->GetPath(), TLocationA::kCutsceneFile);
    EXPECT_EQ(app->GetTopScreen(), camp->GetCutscene().get());
    EXPECT_TRUE(camp->GetCutscene()->IsFading());
    EXPECT_TRUE(profile->GetVarBool(TLocationA::kCutsceneSeenVar, false));
    // The cutscene plays to its end and leaves; the camp is built behind it.
    Updates(1000);
    EXPECT_EQ(app->GetTopScreen(), camp.get());
    EXPECT_TRUE(camp->GetCampScene().mScene->IsLoaded());
    EXPECT_EQ(camp->mExcavations, FindObject(*camp, "Excavations"));

    // Leaving and coming back: no cutscene.
    const boost::shared_ptr<TLocationA> again = EnterCamp();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->GetCutscene());
    EXPECT_EQ(app->GetTopScreen(), again.get());
}

// The sky's two layers glide right at "SkySpeed" (20 px/s in the sample scene) after jumping back
// by "SkyWidth"; reloading the scene twice still leaves one scroll running.
TEST_F(CampFixture, TheSkyScrollsAtItsSpeedWithOneChainAfterReloads)
{
    SetReturningPlayer(true);
    const boost::shared_ptr<TLocationA> camp = EnterCamp();
    ASSERT_TRUE(camp);
    camp->Reload();
    camp->Reload();
    Updates(60);
    ASSERT_TRUE(camp->mSky1);
    ASSERT_TRUE(camp->mSky2);
    const float first = camp->mSky1->GetPosition().x;
    const float second = camp->mSky2->GetPosition().x;
    EXPECT_LT(first, 0.0f) << "jumped back by one width from 512";
    Updates(100);
    EXPECT_NEAR(camp->mSky1->GetPosition().x - first, 20.0f, 0.5f);
    EXPECT_NEAR(camp->mSky2->GetPosition().x - second, 20.0f, 0.5f);
}

TEST_F(CampFixture, WithoutAProfileTheCampLoadsAndOnlyTheSaveIsRefused)
{
    ClearCurrentProfile();
    const boost::shared_ptr<TLocationA> camp = EnterCamp();
    ASSERT_TRUE(camp);
    ASSERT_TRUE(camp->GetCutscene()) << "every entry without a profile is a first entry";
    app->PopScreen();
    Updates(60);
    EXPECT_TRUE(camp->GetCampScene().mScene->IsLoaded());
    EXPECT_FALSE(camp->mbTutorialDone);
    camp->SaveProgress();
    EXPECT_TRUE(Logged("Nie mogę zapisać : brak aktywnego profilu !"));
}

TEST_F(CampFixture, ReloadingTwiceLeavesOneSetOfSceneObjects)
{
    SetReturningPlayer(true);
    const boost::shared_ptr<TLocationA> camp = EnterCamp();
    ASSERT_TRUE(camp);
    const std::size_t objects = camp->GetCampScene().mActiveObjects.size();
    const std::size_t hints = camp->GetHints().size();
    ASSERT_GE(objects, kObjectHints.size());
    camp->Reload();
    camp->Reload();
    Updates(60);
    EXPECT_EQ(camp->GetCampScene().mActiveObjects.size(), objects);
    EXPECT_EQ(camp->GetCampScene().mObjects->GetObjects().size(), objects);
    EXPECT_EQ(camp->GetHints().size(), hints);
    EXPECT_EQ(camp->GetHoGame().GetSubGame().mObjects->GetObjects().size(), 6u);
    for (const auto& entry : kObjectHints)
        EXPECT_EQ(std::count_if(camp->GetCampScene().mActiveObjects.begin(),
                                camp->GetCampScene().mActiveObjects.end(),
                                [&entry](const boost::shared_ptr<ActiveObject>& object)
                                { return object->GetName() == entry.first; }),
                  1)
            << entry.first;
}

// Mid-game: flags, objects made inactive, an item in the inventory and a found element of the
// search, saved; a new camp of the same player reads them back member by member.
TEST_F(CampFixture, SavedMidGameTheCampComesBackTheSame)
{
    SetReturningPlayer(true);
    boost::shared_ptr<TLocationA> camp = EnterCamp();
    ASSERT_TRUE(camp);
    camp->mbShedOpened = true;
    camp->mbChestOpened = true;
    camp->mbCasketGameAvailable = false;
    camp->mbFirstTraceFound = true;
    camp->mbHoCompleted = true;
    camp->mExcavations->mSetActive(false);
    camp->mCasketHint->SetCount(0);
    ASSERT_TRUE(camp->CreateItemInInventory("ChestKey", "ChestKey", "ChestKeyDef", camp->mChestKeyItem));
    ASSERT_TRUE(camp->GetHoGame().GetList()->CountFoundByName("Bone"));
    camp->SaveProgress();
    ASSERT_TRUE(std::filesystem::exists(LocationStateFilePath(profile->GetFileName()))) << LogText();
    app->PopScreen();
    camp.reset();

    const boost::shared_ptr<TLocationA> back = EnterCamp();
    ASSERT_TRUE(back);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    const bool flags[] = {back->mbShedOpened,          back->mbChestOpened,     back->mbCasketOpened,
                          back->mbCasketGameAvailable, back->mbTorchTaken,      back->mbSecondTraceFound,
                          back->mbFirstTraceFound,     back->mbPathCleared,     back->mbTutorialDone,
                          back->mbHelpHintShown,       back->mbTutorialStarted, back->mbHoCompleted};
    // Both signs are noted at every load, so the second-sign flag comes back set as well.
    const bool wanted[] = {true, true, false, false, false, true, true, false, true, true, false, true};
    for (std::size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(flags[i], wanted[i]) << "flag " << i;
    // The object handles name the loaded objects of the scene, in their saved states.
    ASSERT_TRUE(back->mExcavations);
    EXPECT_EQ(back->mExcavations, FindObject(*back, "Excavations"));
    EXPECT_FALSE(back->mExcavations->mbActive);
    EXPECT_EQ(back->mPath, FindObject(*back, "path"));
    EXPECT_TRUE(back->mPath->mbActive);
    for (const boost::shared_ptr<ActiveObject>& object :
         {back->mWallRuins, back->mTents, back->mSpade, back->mChest, back->mCloths, back->mCasket,
          back->mStatues2, back->mStatues3, back->mCeramics, back->mTraces})
        EXPECT_TRUE(object);
    ASSERT_TRUE(back->mChestKeyItem);
    EXPECT_EQ(back->mChestKeyItem->GetName(), "ChestKey");
    EXPECT_EQ(back->mChestKeyItem->GetContainer(), back->GetInventory());
    EXPECT_FALSE(back->mShedKeyItem);
    EXPECT_FALSE(back->mSpareCommand);
    for (const boost::shared_ptr<ClipBase>& clip :
         {back->mBirdsL, back->mBirdsR, back->mBirdsU, back->mSky1, back->mSky2})
        EXPECT_TRUE(clip);
    EXPECT_TRUE(back->mCasketPointer);
    EXPECT_TRUE(back->mExitPointer);
    ASSERT_TRUE(back->mCasketHint);
    EXPECT_TRUE(back->mCasketHint->IsDone());
    ASSERT_TRUE(back->mExcavationsHint);
    EXPECT_FALSE(back->mExcavationsHint->IsDone());
    const auto& hints = back->GetHints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), back->mCasketHint), hints.end());
    // The search's progress.
    ASSERT_TRUE(back->GetHoGame().GetList());
    for (const HiddenObjectsList::sHiddenType& entry : back->GetHoGame().GetList()->GetEntries())
        EXPECT_EQ(entry.miFound, entry.mObjectName == "Bone" ? 1 : 0) << entry.mObjectName;
    EXPECT_TRUE(back->GetHoGame().IsReady());
}

// Every flag of the record saved one way and then the other, the two hints' counts and the
// object handles: each comes back in a new camp of the same player.
TEST_F(CampFixture, EveryMemberOfTheRecordComesBackEitherWay)
{
    SetReturningPlayer(true);
    const auto flagsOf = [](TLocationA& camp)
    {
        return std::vector<bool*>{
            &camp.mbShedOpened,          &camp.mbChestOpened,     &camp.mbCasketOpened,
            &camp.mbCasketGameAvailable, &camp.mbTorchTaken,      &camp.mbSecondTraceFound,
            &camp.mbFirstTraceFound,     &camp.mbPathCleared,     &camp.mbTutorialDone,
            &camp.mbHelpHintShown,       &camp.mbTutorialStarted, &camp.mbHoCompleted};
    };
    ExpectRecordReadBackBothWays<TLocationA>(
        [this] { return EnterCamp(); },
        [&flagsOf](TLocationA& camp, bool pass)
        {
            GameAppTest::SetFlags(flagsOf(camp), pass);
            camp.mCasketHint->SetCount(pass ? 0 : 5);
            camp.mExcavationsHint->SetCount(pass ? 7 : 0);
        },
        [&flagsOf](TLocationA& back, bool pass)
        {
            GameAppTest::ExpectFlags(flagsOf(back), pass);
            ASSERT_TRUE(back.mCasketHint && back.mExcavationsHint);
            EXPECT_EQ(back.mCasketHint->GetCount(), pass ? 0 : 5);
            EXPECT_EQ(back.mExcavationsHint->GetCount(), pass ? 7 : 0);
            const std::pair<const char*, boost::shared_ptr<ActiveObject>> objects[] = {
                {"wallRuins", back.mWallRuins}, {"path", back.mPath},
                {"tents", back.mTents},         {"spade", back.mSpade},
                {"Chest", back.mChest},         {"cloths", back.mCloths},
                {"casket", back.mCasket},       {"statues2", back.mStatues2},
                {"statues3", back.mStatues3},   {"ceramics", back.mCeramics},
                {"traces", back.mTraces},       {"Excavations", back.mExcavations}};
            for (const auto& [name, object] : objects)
            {
                EXPECT_TRUE(object) << name;
                EXPECT_EQ(object, FindObject(back, name)) << name;
            }
        });
}

TEST_F(CampFixture, AStateOfAnotherClassIsRefusedAndTheCampStartsFresh)
{
    SetReturningPlayer(true);
    {
        boost::shared_ptr<OtherCamp> other(new OtherCamp(&app->GetScreenHost()));
        app->PushScreen(other);
        Updates(60);
        other->mbShedOpened = true;
        other->SaveProgress();
        app->PopScreen();
    }
    ASSERT_TRUE(std::filesystem::exists(LocationStateFilePath(profile->GetFileName())));
    log.clear();
    const boost::shared_ptr<TLocationA> camp = EnterCamp();
    ASSERT_TRUE(camp);
    // The class check refuses the state and says so.
    EXPECT_NE(LogText().find("ERROR : próba załadowania stanu z 'OtherCamp' do klasy 'TLocationA' !"),
              std::string::npos)
        << LogText();
    EXPECT_FALSE(camp->mbShedOpened);
    EXPECT_TRUE(camp->mExcavations->mbActive);
}

TEST_F(CampFixture, TheMainMenusFactoryBuildsTheCamp)
{
    const boost::shared_ptr<GamesBase> screen = ConstructLocation("TLocationA", &app->GetScreenHost());
    ASSERT_TRUE(boost::dynamic_pointer_cast<TLocationA>(screen));
    EXPECT_STREQ(screen->GetClassName(), "TLocationA");
    EXPECT_STREQ(ConstructLocation("TLocationB", &app->GetScreenHost())->GetClassName(), "TLocationB")
        << "the camp's hand-over reaches the entrance";
}

} // namespace
