// Location L's class on the sample data: its set-up (objects, items, the hint list of the text's
// own table and its conditions), its registered names, its saved record written field by field
// and read back by a new instance, the opening cutscene's decision on the profile, the rat's one
// chain, and the repair of a state saved while the second doors were about to open.
#include "LocationLTestSupport.h"

#include "tests/game/locations/DrawnItems.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/FunctionInfo.h"
#include "framework/base/BackgroundWrites.h"
#include "framework/scene/Clip.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ProfileFiles.h"
#include "game/core/TakeUseHints.h"
#include "game/screens/Cutscene.h"
#include "game/screens/TMenuWidget.h"

#include <boost/serialization/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace LocationLTest
{
using GameAppTest::HintKind;
using GameAppTest::TextHintRow;

// The hint list as the text gives it.
const TextHintRow kTextHints[] = {
    {HintKind::Click, 10, 0, "L1Toolbox", "", 1, ""},
    {HintKind::Click, 20, 0, "L1Doormat", "", 1, ""},
    {HintKind::Pick, 30, 0, "Key", "", 1, ""},
    {HintKind::Use, 40, 0, "Key", "L1Doors", 1, ""},
    {HintKind::Use, 50, 0, "Pincers", "L1Fence", 1, "40"},
    {HintKind::Click, 60, 0, "L1Chest", "", 9999, "50"},
    {HintKind::Click, 70, 0, "L1Doors2", "", 9999, "50"},
    {HintKind::Use, 80, 0, "DoorHandle", "L1Doors2", 9999, ""},
};

TEST_F(LocationLFixture, ANewYardHasItsObjectsTheMacheteAndTheHintListOfTheText)
{
    const boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    ASSERT_TRUE(location->GetL1().mScene->IsLoaded()) << LogText();
    EXPECT_EQ(app->GetTopScreen(), location.get()) << "no cutscene once it was seen";
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetL1());
    EXPECT_TRUE(Carried(*location, "Machete"));
    EXPECT_EQ(location->GetL1().mActiveObjects.size(), 8u);
    const struct
    {
        const char* name;
        bool active;
    } objects[] = {{"L1Toolbox", true}, {"L1Doormat", true}, {"L1Doormat2", false}, {"L1Chest", false},
                   {"L1Figures", false}, {"L1Doors2", false}, {"L1Fence", false},   {"L1Doors", true}};
    for (const auto& object : objects)
    {
        const boost::shared_ptr<ActiveObject> found = Find(*location, object.name);
        ASSERT_TRUE(found) << object.name;
        EXPECT_EQ(found->mbActive, object.active) << object.name;
    }
    EXPECT_EQ(location->mpL1Chest, Find(*location, "L1Chest"));
    EXPECT_EQ(location->mpL1Fence, Find(*location, "L1Fence"));
    EXPECT_EQ(location->mpL1Doormat2, Find(*location, "L1Doormat2"));
    EXPECT_EQ(location->mpL1Doors2, Find(*location, "L1Doors2"));
    EXPECT_EQ(location->mpL1Figures, Find(*location, "L1Figures"));
    EXPECT_FALSE(location->mpL1GamePtrs[0] || location->mpL1GamePtrs[1]);
    EXPECT_FALSE(location->mbLaunchPending || location->mbL1Reserved || location->mbChestOpened ||
                 location->mbTrapLaunched || location->mbTrapWon);
    EXPECT_EQ(location->miRotateLevels, 0);
    EXPECT_FALSE(Lying(*location, "Key")) << "the key comes with the doormat";

    GameAppTest::ExpectHintList(*location, {location->GetL1().mScene.get()}, std::begin(kTextHints),
                                std::end(kTextHints));
    const auto& hints = location->GetHints();
    ASSERT_EQ(hints.size(), 8u);
    EXPECT_EQ(location->mpL1Hints[0], hints[5]);
    EXPECT_EQ(location->mpL1Hints[1], hints[6]);
    // 50 waits for 40, 60 and 70 for 50; the others wait for nothing.
    for (const int id : {10, 20, 30, 40, 80})
        EXPECT_TRUE(hints[std::size_t(id / 10 - 1)]->IsSatisfied()) << id;
    EXPECT_FALSE(hints[4]->IsSatisfied());
    location->SetHintDoneFlag(40, true);
    EXPECT_TRUE(hints[4]->IsSatisfied());
    EXPECT_FALSE(hints[5]->IsSatisfied() || hints[6]->IsSatisfied());
    location->SetHintDoneFlag(50, true);
    EXPECT_TRUE(hints[5]->IsSatisfied() && hints[6]->IsSatisfied());
}

TEST(LocationLRegistrationTest, EveryHandlerIsRegisteredUnderItsName)
{
    const char* const names[] = {
        "mL1ToolboxClick",    "mL1ToolboxUse",      "mL1DoormatClick",  "mL1DoormatUse",    "mL1DoorsClick",
        "mL1DoorsUse",        "mL1FenceUse",        "mL1FiguresUse",    "mL1ChestClick",    "mL1ChestUse",
        "mL1Doors2Click",     "mL1Doors2Use",       "mL1LaunchMinigame1", "mL1LaunchMinigame2", "mL1ChestGameWin",
        "mL1SpawnDoorhandle", "mL1TrapGameWin",     "mOnMinigameExit",  "mL1RatAnim",       "mShowCutscene",
        "mDoors2Open",        "mFinalAction",       "mShowCutsceneOnEnd", "mShowCredits",   "mGoNextScene"};
    EXPECT_EQ(std::size(names), 25u);
    for (const char* name : names)
    {
        const std::string full = std::string("TLocationL::") + name;
        const auto* entry = nsFunctionInfo::FindFunctionInfoByName(full);
        ASSERT_NE(entry, nullptr) << full;
        EXPECT_EQ(entry->GetEntryClass(), "TLocationL") << full;
    }
    EXPECT_EQ(nsFunctionInfo::FindFunctionInfoByName("TLocationL::ScheduleRat"), nullptr);
}

// The first entry of a profile: the opening cutscene comes up and the profile's flag is stored at
// once, before the cutscene has been watched; the yard is built behind it. The next entry builds
// the yard at once.
TEST_F(LocationLFixture, TheFirstEntryShowsCutsceneNineOnceAndStoresItsFlagAtOnce)
{
    boost::shared_ptr<TLocationL> location = EnterL(false);
    ASSERT_TRUE(location);
    EXPECT_TRUE(profile->GetVarBool(TLocationL::kCutsceneSeenVar, false));
    auto* cutscene = dynamic_cast<Cutscene*>(app->GetTopScreen());
    ASSERT_NE(cutscene, nullptr) << "the cutscene is on top";
    Updates(1000);
    EXPECT_EQ(app->GetTopScreen(), location.get()) << "the cutscene leaves by itself";
    EXPECT_TRUE(location->GetL1().mScene->IsLoaded()) << "the yard is built";
    LeaveAndEnterAgain(location, false);
    ASSERT_TRUE(location);
    EXPECT_EQ(app->GetTopScreen(), location.get()) << "no second cutscene";
}

TEST_F(LocationLFixture, WithoutAProfileTheCutscenePlaysAtEveryEntryAndNothingIsStored)
{
    ClearCurrentProfile();
    for (int entry = 0; entry < 2; ++entry)
    {
        const boost::shared_ptr<TLocationL> location = EnterL(false);
        ASSERT_TRUE(location);
        EXPECT_TRUE(dynamic_cast<Cutscene*>(app->GetTopScreen())) << "entry " << entry;
        while (app->GetTopScreen() != nullptr && app->GetTopScreen() != bottom.get())
            app->PopScreen();
    }
    EXPECT_FALSE(profile->GetVarBool(TLocationL::kCutsceneSeenVar, false));
}

// The record as the text gives it: nine pointers, five bytes and an int32. Written here after
// Unload (empty pointers) next to the same fields written by hand; the reserved byte is 0 even
// when the field is forged true.
TEST_F(LocationLFixture, TheRecordIsNinePointersFiveFlagBytesAndTheLevelCount)
{
    const boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    location->Unload();
    location->mbL1Reserved = true;
    location->mbChestOpened = true;
    location->mbTrapWon = true;
    location->miRotateLevels = 0x01020304;

    std::ostringstream written;
    {
        Plox::BinaryOArchive ar(written);
        location->SaveMembers(ar);
    }
    std::ostringstream expected;
    {
        Plox::BinaryOArchive ar(expected);
        const boost::shared_ptr<ActiveObject> noObject;
        const boost::shared_ptr<MinigamePointer> noPointer;
        const boost::shared_ptr<TakeUseGamesBase::cHintBase> noHint;
        ar << noObject << noObject << noObject << noObject << noObject << noPointer << noPointer << noHint << noHint;
        const std::size_t before = expected.str().size();
        for (const std::uint8_t flag : {0, 0, 1, 0, 1})
            ar.WriteU8(flag);
        ar.WriteI32(0x01020304);
        EXPECT_EQ(expected.str().size() - before, 9u);
    }
    EXPECT_EQ(written.str(), expected.str());

    // Read back into the same fields; a launch never waits in a loaded state.
    std::string forged = written.str();
    forged[forged.size() - 9] = 1;
    std::istringstream in(forged);
    Plox::BinaryIArchive ar(in);
    location->LoadMembers(ar);
    EXPECT_FALSE(location->mbLaunchPending);
    EXPECT_FALSE(location->mbL1Reserved);
    EXPECT_TRUE(location->mbChestOpened);
    EXPECT_FALSE(location->mbTrapLaunched);
    EXPECT_TRUE(location->mbTrapWon);
    EXPECT_EQ(location->miRotateLevels, 0x01020304);
}

// A state saved before the fence was cut has empty pointers; one saved after the chest's game
// was won brings back the flags, the yard's own objects and hints, and the two minigame pointers.
TEST_F(LocationLFixture, AResumedYardHasItsFlagsObjectsPointersAndHintsBack)
{
    boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    OpenYard(*location, false);
    location->SaveProgress();
    LeaveAndEnterAgain(location);
    ASSERT_TRUE(location);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    EXPECT_FALSE(location->mpL1GamePtrs[0] || location->mpL1GamePtrs[1]) << "not before the fence is cut";
    EXPECT_TRUE(location->mpL1Fence->mbActive);
    EXPECT_TRUE(Carried(*location, "Pincers"));
    ASSERT_TRUE(UseOn(*location, Carried(*location, "Pincers"), "L1Fence"));
    ASSERT_TRUE(location->mpL1GamePtrs[0] && location->mpL1GamePtrs[1]);
    // The chest's game reports its win, as the pipes' screen does.
    location->mL1ChestGameWin(*location->mpL1Chest, 2, true);
    Updates(300);
    ASSERT_TRUE(Carried(*location, "DoorHandle"));
    location->SaveProgress();
    LeaveAndEnterAgain(location);
    const boost::shared_ptr<TLocationL>& back = location;
    ASSERT_TRUE(back);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    EXPECT_TRUE(back->mbChestOpened);
    EXPECT_EQ(back->miRotateLevels, 2);
    EXPECT_FALSE(back->mbTrapWon || back->mbTrapLaunched || back->mbLaunchPending);
    EXPECT_EQ(back->mpL1Chest, Find(*back, "L1Chest"));
    EXPECT_EQ(back->mpL1Doors2, Find(*back, "L1Doors2"));
    EXPECT_EQ(back->mpL1Figures, Find(*back, "L1Figures"));
    EXPECT_TRUE(back->mpL1Doors2->mbActive && back->mpL1Chest->mbActive && back->mpL1Figures->mbActive);
    EXPECT_FALSE(back->mpL1Fence->mbActive);
    ASSERT_TRUE(back->mpL1GamePtrs[0] && back->mpL1GamePtrs[1]);
    EXPECT_FALSE(back->mpL1GamePtrs[0]->IsEnabled()) << "the won chest's pointer stays off";
    EXPECT_TRUE(back->mpL1GamePtrs[1]->IsEnabled());
    ASSERT_EQ(back->GetHints().size(), 8u);
    EXPECT_EQ(back->mpL1Hints[0], back->GetHints()[5]);
    EXPECT_EQ(back->mpL1Hints[1], back->GetHints()[6]);
    EXPECT_EQ(back->mpL1Hints[0]->GetCount(), 0);
    EXPECT_TRUE(Carried(*back, "DoorHandle"));
    EXPECT_FALSE(back->mpL1Chest->mOnClick) << "the open chest no longer reacts";
}

// Every flag of the record saved one way and then the other, the pipes' level count and the two
// kept hints' counts: each comes back in a new yard of the same player (a launch asked for is
// written but never waits after a load). The second doors stand
// open while the trap's win is set, as play leaves them (closed, a resume would open them and end
// the game).
TEST_F(LocationLFixture, EveryMemberOfTheRecordComesBackEitherWay)
{
    const auto flagsOf = [](TLocationL& l) {
        return std::vector<bool*>{&l.mbChestOpened, &l.mbTrapLaunched, &l.mbTrapWon};
    };
    ExpectRecordReadBackBothWays<TLocationL>([this] { return EnterL(); },
                                             [&](TLocationL& l, bool pass)
                                             {
                                                 GameAppTest::SetFlags(flagsOf(l), pass);
                                                 l.mbLaunchPending = pass;
                                                 l.mpL1Doors2->mSetActive(pass);
                                                 l.miRotateLevels = pass ? 2 : 3;
                                                 l.mpL1Hints[0]->SetCount(pass ? 0 : 5);
                                                 l.mpL1Hints[1]->SetCount(pass ? 6 : 0);
                                             },
                                             [&](TLocationL& back, bool pass)
                                             {
                                                 GameAppTest::ExpectFlags(flagsOf(back), pass);
                                                 EXPECT_FALSE(back.mbLaunchPending)
                                                     << "a launch is never waiting in a loaded state";
                                                 EXPECT_EQ(back.miRotateLevels, pass ? 2 : 3);
                                                 ASSERT_TRUE(back.mpL1Hints[0] && back.mpL1Hints[1]);
                                                 EXPECT_EQ(back.mpL1Hints[0]->GetCount(), pass ? 0 : 5);
                                                 EXPECT_EQ(back.mpL1Hints[1]->GetCount(), pass ? 6 : 0);
                                                 EXPECT_EQ(back.mpL1Chest, Find(back, "L1Chest"));
                                                 EXPECT_EQ(back.mpL1Doors2, Find(back, "L1Doors2"));
                                                 EXPECT_EQ(back.mpL1Fence, Find(back, "L1Fence"));
                                             });
}

// Showing the yard again (after a minigame, the notebook or the trophy room) runs its set-up
// again, and a resumed state brings back its command list: the rat runs once all the same.
TEST_F(LocationLFixture, ReShowsAndAResumeKeepOneRat)
{
    boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    EXPECT_EQ(location->PendingRatChains(), 1);
    for (int show = 0; show < 3; ++show)
    {
        location->Reload();
        Updates(60);
        EXPECT_EQ(location->PendingRatChains(), 1) << show;
    }
    EXPECT_EQ(location->GetHints().size(), 8u);
    EXPECT_EQ(location->GetL1().mActiveObjects.size(), 8u);
    const boost::shared_ptr<Clip> rat = location->GetL1().mScene->GetClipAs("_root.rat");
    ASSERT_TRUE(rat);
    Updates(800);
    const float running = rat->GetTransform()->GetAbsolutePosition().x;
    Updates(900);
    EXPECT_GT(rat->GetTransform()->GetAbsolutePosition().x, running + 500.0f) << "the rat ran left and is back";
    location->SaveProgress();
    LeaveAndEnterAgain(location);
    ASSERT_TRUE(location);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    EXPECT_EQ(location->PendingRatChains(), 1);
    Updates(4100);
    EXPECT_EQ(location->PendingRatChains(), 1);
}

// The rat takes no click: it is drawn only while it runs across the yard, and between its runs it
// waits out of sight (it sat drawn at the edge of the yard, and said nothing when clicked).
TEST_F(LocationLFixture, TheRatIsDrawnOnlyWhileItRuns)
{
    const boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    const boost::shared_ptr<Clip> rat = location->GetL1().mScene->GetClipAs("_root.rat");
    ASSERT_TRUE(rat);
    const auto x = [&rat] { return rat->GetTransform()->GetAbsolutePosition().x; };
    // Drawn where some of it lies on the screen.
    const auto seen = [this]
    {
        for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
            if (GameAppTest::PictureIs(drawn.name, "IMAGE_ML_RAT_ANIMATION") && drawn.destination.mX < 1024.0f &&
                drawn.destination.mX + drawn.destination.mWidth > 0.0f)
                return true;
        return false;
    };
    ASSERT_TRUE(UpdateUntil([&] { return x() < 900.0f; }, 1000)) << "the rat runs";
    EXPECT_TRUE(seen()) << "the running rat";
    ASSERT_TRUE(UpdateUntil([&] { return x() > 900.0f; }, 2000)) << "the rat is back where it starts";
    EXPECT_FALSE(seen()) << "the rat between its runs";
    Updates(1000);
    EXPECT_FALSE(seen()) << "the rat waiting for its next run";
}

// A state saved in the second after the handle was used holds the used handle and the closed
// second doors without the command that opens them: the resumed yard opens them and the end
// follows.
TEST_F(LocationLFixture, AStateSavedBeforeTheSecondDoorsOpenedOpensThemWhenResumed)
{
    boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    OpenYard(*location, true);
    location->mL1TrapGameWin();
    location->mL1SpawnDoorhandle(500, 500);
    Updates(300);
    ASSERT_TRUE(UseOn(*location, Carried(*location, "DoorHandle"), "L1Doors2"));
    EXPECT_FALSE(location->mpL1Doors2->mbActive);
    location->SaveProgress();
    LeaveAndEnterAgain(location);
    ASSERT_TRUE(location);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    EXPECT_TRUE(location->mbTrapWon);
    EXPECT_FALSE(Carried(*location, "DoorHandle"));
    location->ClearMessageState();
    Updates(150);
    EXPECT_EQ(Message(*location), TextOf(*location, "LevelWin")) << LogText();
    // "LevelWin" shows for 3 s, then 3 s more until the end begins.
    Updates(650);
    EXPECT_FALSE(profile->GetVarBool(TLocationL::kCutsceneSeenVar, false)) << "the profile's progress is reset";
}

// A state file cut short (as a crash while writing leaves it) is refused with a log line: the
// yard starts fresh and playable, and its next save writes a whole state again.
TEST_F(LocationLFixture, AStateCutShortIsRefusedAndTheYardStartsFresh)
{
    const std::string path = SaveAnOpenYardAndLeave();
    ASSERT_FALSE(HasFatalFailure());
    boost::shared_ptr<TLocationL> location;
    ASSERT_TRUE(std::filesystem::exists(path));
    const auto size = std::filesystem::file_size(path);
    for (const std::uintmax_t cut : {std::uintmax_t(5), size / 2, size * 9 / 10})
    {
        SCOPED_TRACE(cut);
        // The last entry's save is on the disk before the file is cut behind the program.
        FlushBackgroundWrites();
        std::filesystem::resize_file(path, cut);
        log.clear();
        location = EnterL();
        ASSERT_TRUE(location);
        EXPECT_FALSE(Logged("Wczytano stan gry!")) << LogText();
        ExpectAFreshYard(*location);
        app->PopScreen();
        location.reset();
    }
}

// A state file cut anywhere, down to nothing, is refused as a whole: one log line says so, the
// yard starts fresh as for a missing state, and the cut file is kept aside under a free name
// (never overwritten by the next save), as a damaged profile is kept.
TEST_F(LocationLFixture, AStateCutAnywhereIsRefusedAndKeptAside)
{
    const std::string path = SaveAnOpenYardAndLeave();
    ASSERT_FALSE(HasFatalFailure());
    boost::shared_ptr<TLocationL> location;
    const std::string keptAside = path + ".unreadable";
    std::string whole;
    {
        std::ifstream in(path, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(whole.size(), 16u);
    const struct
    {
        const char* name;
        std::size_t size;
    } cuts[] = {{"empty", 0},
                {"the header only", 8},
                {"half", whole.size() / 2},
                {"all but the last 3 bytes", whole.size() - 3},
                {"all but the last byte", whole.size() - 1}};
    for (const auto& cut : cuts)
    {
        SCOPED_TRACE(cut.name);
        std::filesystem::remove(keptAside);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(whole.data(), std::streamsize(cut.size));
        }
        log.clear();
        location = EnterL();
        ASSERT_TRUE(location);
        EXPECT_FALSE(Logged("Wczytano stan gry!")) << LogText();
        EXPECT_TRUE(Logged("uszkodzony plik")) << LogText();
        ExpectAFreshYard(*location);
        // The cut file is kept as it was; the save of the fresh yard does not touch it.
        location->SaveProgress();
        std::ifstream in(keptAside, std::ios::binary);
        EXPECT_TRUE(in) << "the cut file was not kept aside";
        const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(!in || kept == whole.substr(0, cut.size)) << "the kept file differs from the cut one";
        EXPECT_TRUE(std::filesystem::exists(path)) << "the fresh yard's state is saved again";
        app->PopScreen();
        location.reset();
    }
    std::filesystem::remove(keptAside);
}

// The yard's first save comes while the HUD's compass text is still growing after the set-up's
// hint reset: every callback of that save is written whole (none is dropped with a log line), and
// the state read back shows the compass text at its full size again.
TEST_F(LocationLFixture, TheFirstSaveDropsNoCallbackAndTheResumedCompassTextGrowsToFullSize)
{
    boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    // The entry's save is written on the writer thread; its log line comes with the wait for it.
    FlushBackgroundWrites();
    EXPECT_TRUE(Logged("Zapisano stan gry!")) << LogText();
    EXPECT_FALSE(Logged("Saving boost::function failed")) << LogText();
    LeaveAndEnterAgain(location);
    ASSERT_TRUE(location);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    EXPECT_FALSE(Logged("Saving boost::function failed")) << LogText();
    Updates(50);
    auto* hud = dynamic_cast<TMenuWidget*>(location->GetHud().get());
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->GetHudScene());
    const boost::shared_ptr<Clip> text = hud->GetHudScene()->GetClipAs("_root.HintText");
    ASSERT_TRUE(text && text->GetTransform());
    EXPECT_FLOAT_EQ(text->GetTransform()->GetScale().x, 1.0f);
    EXPECT_FLOAT_EQ(text->GetTransform()->GetScale().y, 1.0f);
}

TEST_F(LocationLFixture, LocationKsHandOverBuildsLocationLByItsClassName)
{
    const boost::shared_ptr<GamesBase> screen = ConstructLocation("TLocationL", &app->GetScreenHost());
    ASSERT_TRUE(boost::dynamic_pointer_cast<TLocationL>(screen));
    EXPECT_STREQ(screen->GetClassName(), "TLocationL");
}

} // namespace LocationLTest
