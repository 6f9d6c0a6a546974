// Location L's handlers, each driven alone on the sample data (the steps before it prepared by
// the earlier handlers, as each test says): the refusals, the chest's game lost and won, the door
// handle's arrival, the second doors before and after the trap board, and the end of the game
// with the profile's changes and the way back to the screen below.
#include "LocationLTestSupport.h"

#include "framework/base/ImageLib.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/MinigamePointer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/core/TrophyBase.h"
#include "game/core/TrophyCatalogue.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/minigames/trap/TrapMiniGame.h"
#include "game/screens/Cutscene.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/locations/DrawnItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace LocationLTest
{
using GameAppTest::kClick;
using GameAppTest::kHover;

// The middles of the drawings of a picture that show on the screen: nothing drawn later lies over
// them (but the pointer).
std::vector<Plox::TPoint<float>> MiddlesInSight(Plox::PloxAppBase& app, const std::string& picture)
{
    std::vector<Plox::TPoint<float>> middles;
    const ScreenLayout::DrawnScreen screen = ScreenLayout::DrawnPicturesAndTexts(app);
    for (std::size_t index = 0; index < screen.pictures.size(); ++index)
    {
        const Plox::DrawnPicture& drawn = screen.pictures[index];
        const Plox::TPoint<float> middle(drawn.destination.mX + drawn.destination.mWidth / 2.0f,
                                         drawn.destination.mY + drawn.destination.mHeight / 2.0f);
        if (GameAppTest::PictureIs(drawn.name, picture) &&
            !ScreenLayout::CoveredLater(screen, int(index), middle, {"IMAGE_GAME_CURSOR"}))
            middles.push_back(middle);
    }
    return middles;
}

// Each item used where it does not belong, once every object is awake (the yard opened and the
// fence cut by the handlers): its message, no points, and it stays in hand.
struct Refusal
{
    const char* item;
    const char* target;
    const char* message;
};
const Refusal kRefusals[] = {
    {"Machete", "L1Toolbox", "MacheteToolboxWarning"}, {"Machete", "L1Doormat2", "MacheteDoormatWarning"},
    {"Machete", "L1Figures", "MacheteFiguresWarning"}, {"Machete", "L1Chest", "DefaultCantUse"},
    {"Machete", "L1Doors2", "DefaultCantUse"},
};

TEST_F(LocationLFixture, WrongItemsAreRefusedWithTheirMessagesAndStayWithThePlayer)
{
    const boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    // Before the yard opens: the pincers and the machete on the things they do not fit.
    location->mL1ToolboxClick(*Find(*location, "L1Toolbox"));
    Updates(50);
    const Refusal early[] = {{"Pincers", "L1Doormat", "PincersDoormatWarning"},
                             {"Machete", "L1Doormat", "MacheteDoormatWarning"},
                             {"Pincers", "L1Doors", "PincersDoorsWarning"},
                             {"Machete", "L1Doors", "DefaultCantUse"}};
    const auto check = [&](const Refusal& row)
    {
        SCOPED_TRACE(std::string(row.item) + " on " + row.target);
        const boost::shared_ptr<Item> item = Carried(*location, row.item);
        ASSERT_TRUE(item);
        location->ClearMessageState();
        const int points = profile->GetPoints();
        EXPECT_TRUE(UseOn(*location, item, row.target));
        EXPECT_EQ(Message(*location), TextOf(*location, row.message));
        EXPECT_EQ(profile->GetPoints(), points);
        ASSERT_TRUE(location->GetHeldItem());
        EXPECT_EQ(location->GetHeldItem()->msName, row.item);
        location->CancelHeldItem();
        Updates(100);
    };
    for (const Refusal& row : early)
        check(row);
    // The machete on the fence once the doors are open; then the fence cut and the rest.
    location->mL1DoormatClick(*Find(*location, "L1Doormat"));
    Updates(50);
    ASSERT_TRUE(UseOn(*location, Take(*location, "Key"), "L1Doors"));
    Updates(50);
    check({"Machete", "L1Fence", "MacheteFenceWarning"});
    ASSERT_TRUE(UseOn(*location, Carried(*location, "Pincers"), "L1Fence"));
    Updates(50);
    for (const Refusal& row : kRefusals)
        check(row);
    EXPECT_FALSE(location->mbTrapWon || location->mbChestOpened);
}

// The yard's puzzle by its handlers: the toolbox gives the pincers once, the doormat the key, the
// key opens the doors and wakes the fence, the pincers wake the chest, the figures and the second
// doors with their pointers.
TEST_F(LocationLFixture, TheKeyAndThePincersOpenTheWayToTheChestAndTheSecondDoors)
{
    const boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    const boost::shared_ptr<ActiveObject> toolbox = Find(*location, "L1Toolbox");
    location->mL1ToolboxClick(*toolbox);
    Updates(50);
    EXPECT_TRUE(Carried(*location, "Pincers"));
    EXPECT_FALSE(toolbox->mOnClick) << "the toolbox gives its content once";
    EXPECT_TRUE(toolbox->mUseTest);
    EXPECT_EQ(toolbox->mwsHint, TextOf(*location, "ChestHint2"));

    location->mL1DoormatClick(*Find(*location, "L1Doormat"));
    EXPECT_EQ(Message(*location), TextOf(*location, "MatUseHint"));
    EXPECT_FALSE(Find(*location, "L1Doormat")->mbActive);
    EXPECT_TRUE(location->mpL1Doormat2->mbActive);
    ASSERT_TRUE(Lying(*location, "Key"));
    location->ClearMessageState();
    ASSERT_TRUE(UseOn(*location, Take(*location, "Key"), "L1Doors"));
    EXPECT_FALSE(Carried(*location, "Key")) << "the key is used up";
    EXPECT_EQ(Message(*location), TextOf(*location, "DoorOpenHint"));
    EXPECT_FALSE(Find(*location, "L1Doors")->mbActive);
    EXPECT_TRUE(location->mpL1Fence->mbActive);
    EXPECT_FALSE(location->mpL1Chest->mbActive);
    // What lies behind the fence takes no click yet: the fence stands over it, hiding it.
    const char* const behindTheFence[] = {"IMAGE_SAMPLE_L_L1Chest", "IMAGE_SAMPLE_L_L1Figures",
                                          "IMAGE_SAMPLE_L_L1Doors2"};
    const auto inSight = [this](const std::string& picture) { return !MiddlesInSight(*app, picture).empty(); };
    Updates(60);
    for (const char* picture : behindTheFence)
        EXPECT_FALSE(inSight(picture)) << picture;

    ASSERT_TRUE(UseOn(*location, Carried(*location, "Pincers"), "L1Fence"));
    EXPECT_FALSE(Carried(*location, "Pincers"));
    EXPECT_FALSE(location->mpL1Fence->mbActive);
    EXPECT_TRUE(location->mpL1Chest->mbActive && location->mpL1Figures->mbActive && location->mpL1Doors2->mbActive);
    for (const char* picture : behindTheFence)
        EXPECT_TRUE(UpdateUntil([&] { return inSight(picture); }, 300)) << picture << " shows once the fence is cut";
    ASSERT_TRUE(location->mpL1GamePtrs[0] && location->mpL1GamePtrs[1]);
    EXPECT_TRUE(location->mpL1GamePtrs[0]->IsEnabled() && location->mpL1GamePtrs[1]->IsEnabled());
}

// The fence that the open doors show is drawn where it takes the pincers: from the doors' opening
// until the cut its picture stands over its click area, and the cut takes it away (the yard said a
// fence blocks the doorway while none was drawn there).
TEST_F(LocationLFixture, TheFenceIsDrawnWhereItTakesThePincersUntilItIsCut)
{
    const boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    OpenYard(*location, false);
    ActiveObject& fence = *location->mpL1Fence;
    ASSERT_TRUE(fence.mbActive && fence.GetButton());
    const Plox::ButtonEx& area = *fence.GetButton();
    const Plox::TPoint<int> corner = area.GetScreenPos();
    // A fence picture whose middle lies on the fence's click area, in sight there (nothing drawn
    // later lies over that middle).
    const auto standing = [&]
    {
        for (const Plox::TPoint<float>& middle : MiddlesInSight(*app, "IMAGE_ML_GRILLE"))
            if (middle.mX >= float(corner.mX) && middle.mX < float(corner.mX + area.mWidth) &&
                middle.mY >= float(corner.mY) && middle.mY < float(corner.mY + area.mHeight))
                return true;
        return false;
    };
    EXPECT_TRUE(UpdateUntil(standing, 300)) << "the fence stands in the open doorway";
    ASSERT_TRUE(UseOn(*location, Carried(*location, "Pincers"), "L1Fence"));
    EXPECT_TRUE(UpdateUntil([&] { return !standing(); }, 300)) << "the cut fence is gone from the doorway";
}

// The chest's game through its callback as the pipes' screen calls it: a run without the win
// records its levels and gives nothing, the chest reacts again; the win opens it, and 2.2 s later
// the door handle goes into the inventory even while the inventory takes no clicks.
TEST_F(LocationLFixture, TheChestsGameGivesTheDoorHandleOnlyWhenWon)
{
    const boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    OpenYard(*location, true);
    ActiveObject& chest = *location->mpL1Chest;

    location->mL1ChestClick(chest);
    ASSERT_TRUE(location->GetRotateGame());
    EXPECT_TRUE(dynamic_cast<TRotateGame*>(location->GetRotateGame().get()));
    EXPECT_FALSE(location->mbLaunchPending);
    EXPECT_TRUE(chest.mwsHint.empty());
    Updates(100);
    ASSERT_EQ(app->GetTopScreen(), location->GetRotateGame().get()) << "the pipes are pushed after the fade";
    app->PopScreen();
    Updates(20);

    location->mL1ChestGameWin(chest, 1, false);
    EXPECT_EQ(location->miRotateLevels, 1);
    EXPECT_FALSE(location->mbChestOpened);
    Updates(300);
    EXPECT_FALSE(Carried(*location, "DoorHandle"));
    EXPECT_TRUE(chest.mOnClick) << "a lost chest reacts again";
    const boost::shared_ptr<GamesBase> first = location->GetRotateGame();
    location->mL1ChestClick(chest);
    EXPECT_EQ(location->GetRotateGame(), first) << "the same minigame is pushed again";
    Updates(100);
    app->PopScreen();
    Updates(20);

    location->GetInventory()->mSetActive(false);
    location->mL1ChestGameWin(chest, 2, true);
    EXPECT_TRUE(location->mbChestOpened);
    EXPECT_EQ(location->miRotateLevels, 2);
    EXPECT_FALSE(location->mpL1GamePtrs[0]->IsEnabled());
    EXPECT_EQ(location->mpL1Hints[0]->GetCount(), 0);
    EXPECT_EQ(chest.mwsHint, TextOf(*location, "ChestHint2"));
    EXPECT_FALSE(chest.mOnClick || chest.mUseTest) << "the open chest no longer reacts";
    Updates(210);
    EXPECT_TRUE(location->GetInventory()->GetFloating().empty()) << "not before 2.2 s";
    Updates(20);
    EXPECT_FALSE(location->GetInventory()->GetFloating().empty()) << "the handle flies to the inventory";
    Updates(300);
    EXPECT_TRUE(Carried(*location, "DoorHandle"));
    EXPECT_FALSE(location->GetInventory()->IsActive()) << "the inventory's flag is put back";
    // A later report changes nothing.
    location->mL1ChestGameWin(chest, 0, false);
    EXPECT_TRUE(location->mbChestOpened);
    EXPECT_EQ(location->miRotateLevels, 2);
}

// The second doors: the trap board "L" is launched (a held item put back first); before its win
// the handle is refused and stays; after it a click shows "L1_INNER_DOOR" and launches nothing.
TEST_F(LocationLFixture, TheSecondDoorsWaitForTheTrapBoardBeforeTheHandle)
{
    const boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    OpenYard(*location, true);
    location->mL1SpawnDoorhandle(500, 500);
    Updates(300);
    ASSERT_TRUE(Carried(*location, "DoorHandle"));

    location->ClearMessageState();
    ASSERT_TRUE(UseOn(*location, Carried(*location, "DoorHandle"), "L1Doors2"));
    EXPECT_EQ(Message(*location), TextOf(*location, "CantGoHint"));
    ASSERT_TRUE(location->GetHeldItem());
    EXPECT_EQ(location->GetHeldItem()->msName, "DoorHandle") << "the handle stays with the player";
    EXPECT_TRUE(location->mpL1Doors2->mbActive);

    location->mL1Doors2Click(*location->mpL1Doors2);
    EXPECT_FALSE(location->GetHeldItem()) << "the held handle goes back before the board";
    EXPECT_TRUE(location->mbTrapLaunched);
    const auto* trap = dynamic_cast<TrapMiniGame*>(location->GetTrapGame().get());
    ASSERT_NE(trap, nullptr);
    Updates(100);
    ASSERT_EQ(app->GetTopScreen(), location->GetTrapGame().get());
    // The board's win, as the board calls it before it leaves.
    trap->mOnWin();
    app->PopScreen();
    trap->mOnExit();
    Updates(300);
    EXPECT_TRUE(location->mbTrapWon);
    EXPECT_FALSE(location->mpL1GamePtrs[1]->IsEnabled());
    EXPECT_EQ(location->mpL1Hints[1]->GetCount(), 0);
    EXPECT_TRUE(location->GetInventory()->IsActive()) << "the inventory is back after the HUD's switch";
    EXPECT_TRUE(Carried(*location, "DoorHandle"));

    location->ClearMessageState();
    const boost::shared_ptr<GamesBase> board = location->GetTrapGame();
    location->mL1Doors2Click(*location->mpL1Doors2);
    EXPECT_EQ(Message(*location), TextOf(*location, "L1_INNER_DOOR"));
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get()) << "nothing is launched";
}

// The end of the game after the handle on the won doors (steps before prepared by the handlers):
// the doors open after 1 s, "LevelWin" shows, 3 s after it the profile's progress is reset
// (variables and location gone, unfinished trophies fresh, finished ones kept), then cutscene 10,
// the credits, and the location leaves the stack: the screen below is on top.
TEST_F(LocationLFixture, TheHandleEndsTheGameThroughCutsceneTenAndTheCreditsBackToTheScreenBelow)
{
    profile->SetCurrentLocation(TLocationL::kClassName);
    CreateTrophies(profile);
    ASSERT_GE(profile->GetTrophies().size(), 2u);
    auto* finished = dynamic_cast<TrophyBase*>(profile->GetTrophies()[0].get());
    ASSERT_NE(finished, nullptr);
    finished->Finish();
    const boost::shared_ptr<Trophy> finishedTrophy = profile->GetTrophies()[0];
    const boost::shared_ptr<Trophy> unfinishedTrophy = profile->GetTrophies()[1];
    const boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    profile->SetVar("SomeProgress", "1");
    const int points = profile->GetPoints() + 70;
    profile->SetPoints(points - 70);
    UseTheHandleOnTheWonDoors(*location);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Carried(*location, "DoorHandle")) << "the handle is used up";
    EXPECT_FALSE(location->mpL1Doors2->mbActive);
    EXPECT_TRUE(location->mpL1Doors2->mwsHint.empty());
    Updates(90);
    EXPECT_NE(Message(*location), TextOf(*location, "LevelWin")) << "not before 1 s";
    Updates(20);
    EXPECT_EQ(Message(*location), TextOf(*location, "LevelWin"));
    // "LevelWin" (8 characters) shows for the least time, 3 s; 3 s more before the end begins.
    Updates(580);
    EXPECT_TRUE(profile->GetVarBool(TLocationL::kCutsceneSeenVar, false)) << "not before 1 + 3 + 3 s";
    Updates(30);
    EXPECT_TRUE(profile->GetVars().empty());
    EXPECT_EQ(profile->GetCurrentLocation(), "");
    EXPECT_GE(profile->GetPoints(), points - 70) << "points are kept";
    ASSERT_FALSE(profile->GetTrophies().empty());
    EXPECT_EQ(profile->GetTrophies()[0], finishedTrophy) << "the finished trophy stays";
    for (const boost::shared_ptr<Trophy>& trophy : profile->GetTrophies())
        EXPECT_NE(trophy, unfinishedTrophy) << "the unfinished trophy is replaced by a fresh one";
    EXPECT_TRUE(std::filesystem::exists(ProfileFilePath(profile->GetFileName()))) << "the profile is saved";

    for (int i = 0; i < 300 && !dynamic_cast<Cutscene*>(app->GetTopScreen()); ++i)
        Updates(1);
    ASSERT_TRUE(dynamic_cast<Cutscene*>(app->GetTopScreen())) << "cutscene 10 after the fade";
    const boost::shared_ptr<Cutscene> closing = location->GetEndCutscene();
    ASSERT_TRUE(closing);
    EXPECT_EQ(app->GetTopScreen(), closing.get());
    Updates(600);
    const boost::shared_ptr<Cutscene> credits = location->GetEndCutscene();
    ASSERT_TRUE(credits);
    EXPECT_NE(credits, closing) << "the credits follow cutscene 10";
    EXPECT_EQ(app->GetTopScreen(), credits.get());
    // The credits run their parts to the end.
    for (int i = 0; i < 6000 && app->GetTopScreen() != bottom.get(); ++i)
        Updates(1);
    EXPECT_EQ(app->GetTopScreen(), bottom.get()) << "the location left the stack";
    EXPECT_EQ(location->GetActiveSubGame(), nullptr);
}

// The file's name without its folders, in lower case.
std::string LowerFileName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The words written on a drawn picture, as the sample data lists them; empty when it shows none.
std::string WordsOn(const Plox::DrawnPicture& drawn)
{
    static const ScreenLayout::NameList names =
        ScreenLayout::ReadNameList(GameAppTest::SampleDataFolder() + "/PictureNames.txt");
    for (const auto& [path, name] : names)
        if (LowerFileName(path) == LowerFileName(drawn.name))
            return name.words;
    return {};
}

// Whether two colours look alike: each channel within a few steps (a picture still fading in
// blends a little of what lies under it).
bool NearColour(std::uint32_t one, std::uint32_t other)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((one >> shift) & 0xFFu) - int((other >> shift) & 0xFFu)) > 24)
            return false;
    return true;
}

// The doors opened by the handle (steps before prepared by the handlers): what shows in the
// doorway is the handle turned in the doors, a thing of the scene. Its picture says so in words
// (not a cut-off end of its id such as "LAY") and is not drawn in the gold of an item to pick up,
// which the machete in the inventory shows.
TEST_F(LocationLFixture, TheOpenedDoorsShowTheHandleTurnedInWordsAndNotAsAnItem)
{
    const boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    UseTheHandleOnTheWonDoors(*location);
    ASSERT_FALSE(HasFatalFailure());
    // The doors open after 1 s; what comes with them fades in within 0.5 s.
    Updates(170);
    ASSERT_EQ(Message(*location), TextOf(*location, "LevelWin"));

    const ImageLib::ImagePtr frame = DrawnFrame();
    ASSERT_TRUE(frame);
    // The colour a picture is filled with, inside its frame and clear of its words.
    const auto fillOf = [&frame](const Plox::TRect<float>& box)
    {
        const int x = std::clamp(int(box.mX) + 3, 0, frame->GetWidth() - 1);
        const int y = std::clamp(int(box.mY) + 3, 0, frame->GetHeight() - 1);
        return frame->GetBits()[std::size_t(y) * std::size_t(frame->GetWidth()) + std::size_t(x)];
    };
    const std::vector<Plox::DrawnPicture> pictures = ScreenLayout::DrawnPictures(*app);
    const Plox::DrawnPicture* machete = nullptr;
    const Plox::DrawnPicture* doors = nullptr;
    for (const Plox::DrawnPicture& drawn : pictures)
    {
        if (GameAppTest::PictureIs(drawn.name, "IMAGE_SAMPLE_L_MACHETE"))
            machete = &drawn;
        if (GameAppTest::PictureIs(drawn.name, "IMAGE_SAMPLE_L_L1Doors2"))
            doors = &drawn;
    }
    ASSERT_TRUE(machete != nullptr) << "the machete shows in the inventory";
    ASSERT_TRUE(doors != nullptr) << "the second doors show";
    const std::uint32_t itemGold = fillOf(machete->bounds);

    bool handleShown = false;
    for (const Plox::DrawnPicture& drawn : pictures)
    {
        const Plox::TRect<float>& box = drawn.bounds;
        const float x = box.mX + box.mWidth / 2.0f;
        const float y = box.mY + box.mHeight / 2.0f;
        const Plox::TRect<float>& door = doors->bounds;
        if (&drawn == doors || x < door.mX || y < door.mY || x >= door.mX + door.mWidth || y >= door.mY + door.mHeight)
            continue;
        const std::string words = WordsOn(drawn);
        SCOPED_TRACE(drawn.name + " showing \"" + words + "\"");
        EXPECT_FALSE(NearColour(fillOf(box), itemGold)) << "drawn in the gold of an item in the doorway";
        std::string lower = words;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        handleShown = handleShown || lower.find("handle") != std::string::npos;
    }
    EXPECT_TRUE(handleShown) << "no picture in the doorway says it is the handle";
}

// Each object's two texts after each step, as the handlers change them: the emptied toolbox, the
// chest (clicked, its game lost, its game won) and the second doors taking the handle change
// their click texts; no hover text changes. The sample's records carry no click texts, so the
// chest and the second doors get one of their own first (prepared state); the chest's game is
// answered through its callback as the pipes' screen calls it.
TEST_F(LocationLFixture, EachStepChangesTheClickTextAndLeavesTheHoverText)
{
    const boost::shared_ptr<TLocationL> location = EnterL();
    ASSERT_TRUE(location);
    TLocationL& l = *location;
    const auto find = [&l](const std::string& name) { return Find(l, name); };
    // At first each thing's click text is its description record's words.
    GameAppTest::ExpectObjectTexts("a new location", find,
                                   {{"L1Toolbox", kClick, TextOf(l, "L1ToolboxDef")},
                                    {"L1Toolbox", kHover, L""},
                                    {"L1Chest", kClick, TextOf(l, "L1ChestDef")},
                                    {"L1Doors2", kClick, TextOf(l, "L1Doors2Def")}});

    OpenYard(l, true);
    GameAppTest::ExpectObjectTexts(
        "the toolbox emptied, the yard open", find,
        {{"L1Toolbox", kClick, TextOf(l, "ChestHint2")}, {"L1Toolbox", kHover, L""}});

    ActiveObject& chest = *l.mpL1Chest;
    chest.mwsHint = L"A chest with a lock of pipes.";
    const std::wstring chestHover = chest.mwsContext;
    l.mL1ChestClick(chest);
    GameAppTest::ExpectObjectTexts("the chest clicked", find,
                                   {{"L1Chest", kClick, L""}, {"L1Chest", kHover, chestHover.c_str()}});
    Updates(100);
    ASSERT_EQ(app->GetTopScreen(), l.GetRotateGame().get());
    app->PopScreen();
    Updates(20);
    l.mL1ChestGameWin(chest, 1, false);
    GameAppTest::ExpectObjectTexts("the chest's game lost", find,
                                   {{"L1Chest", kClick, L""}, {"L1Chest", kHover, chestHover.c_str()}});
    l.mL1ChestGameWin(chest, 2, true);
    GameAppTest::ExpectObjectTexts("the chest's game won", find,
                                   {{"L1Chest", kClick, TextOf(l, "ChestHint2")}, {"L1Chest", kHover, L""}});

    ActiveObject& doors = *l.mpL1Doors2;
    doors.mwsHint = L"The house door, shut.";
    l.mL1TrapGameWin();
    boost::shared_ptr<Item> handle = l.CreateItem("DoorHandle", "DoorHandle", "DoorHandleDef");
    ASSERT_TRUE(handle);
    ASSERT_EQ(l.mL1Doors2Use(doors, handle), eUseSuccess);
    GameAppTest::ExpectObjectTexts("the handle on the second doors", find,
                                   {{"L1Doors2", kClick, L""}, {"L1Doors2", kHover, L""}});
}

} // namespace LocationLTest
