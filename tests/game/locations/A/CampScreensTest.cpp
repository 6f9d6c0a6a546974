// The screens the camp puts on top of itself or hands over to: the casket's minigame made once
// by its class name and pushed after the fade, the walk to the next location, and the way back
// to the menu.
#include "CampTestSupport.h"

#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"

namespace
{
using CampTest::CampFixture;
using CampTest::StandIn;

class CampScreensTest : public CampFixture
{
protected:
    void SetUp() override
    {
        CampFixture::SetUp();
        if (HasFatalFailure())
            return;
        StandInForRotateGame();
        SetReturningPlayer(true);
        camp = EnterCamp();
        ASSERT_TRUE(camp);
        ASSERT_TRUE(camp->mCasket);
        log.clear();
    }
    void TearDown() override
    {
        camp.reset();
        CampFixture::TearDown();
    }

    bool OnStack(const Plox::Widget* screen) const
    {
        for (const auto& entry : app->GetScreens())
            if (entry.get() == screen)
                return true;
        return false;
    }

    boost::shared_ptr<TLocationA> camp;
};

TEST_F(CampScreensTest, TheCasketsGameIsMadeOnceAndPushedAfterTheFade)
{
    camp->mCasketTrigger(*camp->mCasket);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].instance, "properties/SceneA_Rotate.xml");
    EXPECT_EQ(requests[0].levels, 2);
    EXPECT_TRUE(requests[0].onFinish);
    EXPECT_TRUE(requests[0].onLeave);
    ASSERT_TRUE(camp->GetRotateGame());
    EXPECT_FLOAT_EQ(camp->GetIdleTime(), 30.0f);
    Updates(20);
    EXPECT_EQ(app->GetTopScreen(), camp.get()) << "pushed when the fade has ended";
    Updates(40);
    EXPECT_EQ(app->GetTopScreen(), camp->GetRotateGame().get());

    // The game leaves; the next click pushes the same game with the callbacks it got first.
    app->PopScreen();
    Updates(5);
    const GamesBase* first = camp->GetRotateGame().get();
    camp->mCasketTrigger(*camp->mCasket);
    Updates(60);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(camp->GetRotateGame().get(), first);
    EXPECT_EQ(app->GetTopScreen(), first);
    app->PopScreen();

    // A win schedules the casket's opening; a loss nothing; leaving restarts the action timer.
    const std::size_t commands = camp->GetScreenCommands().size();
    requests[0].onFinish(false);
    EXPECT_EQ(camp->GetScreenCommands().size(), commands);
    requests[0].onFinish(true);
    EXPECT_EQ(camp->GetScreenCommands().size(), commands + 1);
    requests[0].onLeave();
    EXPECT_FLOAT_EQ(camp->GetIdleTime(), 30.0f);

    // Once the casket is open its game is not offered again.
    camp->mbCasketGameAvailable = false;
    camp->mCasketTrigger(*camp->mCasket);
    Updates(60);
    EXPECT_EQ(app->GetTopScreen(), camp.get());
}

TEST_F(CampScreensTest, AReloadDuringTheFadeCancelsTheCasketsGame)
{
    camp->mCasketTrigger(*camp->mCasket);
    ASSERT_TRUE(camp->GetRotateGame());
    camp->Reload();
    Updates(120);
    EXPECT_EQ(app->GetTopScreen(), camp.get()) << "the push went with the unloaded scene";
    EXPECT_FALSE(OnStack(camp->GetRotateGame().get()));
}

TEST_F(CampScreensTest, WithoutTheMinigameClassTheCasketStaysAsItIs)
{
    UnregisterMinigameClass("TRotateGame");
    camp->mCasketTrigger(*camp->mCasket);
    Updates(60);
    EXPECT_FALSE(camp->GetRotateGame());
    EXPECT_EQ(app->GetTopScreen(), camp.get());
}

TEST_F(CampScreensTest, TheWalkUpThePathHandsOverWithoutSavingTheCamp)
{
    // Without the next location the player stays in the camp.
    UnregisterLocationClass("TLocationB");
    camp->mGoToNextLevelNow();
    Updates(60);
    EXPECT_EQ(app->GetTopScreen(), camp.get());
    EXPECT_TRUE(Logged("Brak lokacji 'TLocationB'")) << LogText();

    boost::shared_ptr<GamesBase> next;
    RegisterLocationClass("TLocationB",
                          [&next](ScreenHost* h)
                          {
                              next.reset(new StandIn(h, "TLocationB"));
                              return next;
                          });
    camp->mGoToNextLevelNow();
    ASSERT_TRUE(next) << "made at once";
    Updates(20);
    EXPECT_EQ(app->GetTopScreen(), camp.get()) << "pushed when the fade has ended";
    Updates(40);
    EXPECT_EQ(app->GetTopScreen(), next.get());
    EXPECT_FALSE(OnStack(camp.get())) << "the camp is removed";
    EXPECT_TRUE(Logged("LevelEnd on 'TLocationA'")) << LogText();
    EXPECT_FALSE(Logged("Zapisano stan gry!")) << LogText();
    EXPECT_FALSE(std::filesystem::exists(LocationStateFilePath(profile->GetFileName())));
}

TEST_F(CampScreensTest, ExitLeavesForTheScreenBelowAfterTheFade)
{
    camp->Exit();
    Updates(10);
    EXPECT_EQ(app->GetTopScreen(), camp.get());
    Updates(40);
    EXPECT_EQ(app->GetTopScreen(), bottom.get());
    EXPECT_FALSE(OnStack(camp.get()));
    EXPECT_TRUE(Logged("LevelEnd on 'TLocationA'")) << LogText();
}

// A picked element of the excavation goes to the search's list first, even when another list of
// the screen that wants the same kind stands before it.
TEST_F(CampScreensTest, TheSearchsListGetsAPickedElementFirst)
{
    HOSubgame& ho = camp->GetHoGame();
    ASSERT_TRUE(ho.IsReady());
    // The other list stands before the search's in the screen's lists.
    camp->RemoveHiddenObjectsList(ho.GetList());
    const boost::shared_ptr<HiddenObjectsList> other = GamesBase::CreateHiddenObjectsList(camp, "Other");
    ASSERT_TRUE(other);
    camp->AddHiddenObjectsList(ho.GetList());
    other->AddEntry(L"Bone", "Bone", 2);
    camp->EnterSubGame(&ho.GetSubGame());
    ho.Start(&ho.GetSubGame());
    Updates(300);
    ASSERT_TRUE(ho.IsEntered());
    other->Start();

    boost::shared_ptr<Item> bone;
    for (const auto& object : ho.GetSubGame().mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object); item && item->msType == "Bone")
            bone = item;
    ASSERT_TRUE(bone);
    ASSERT_TRUE(camp->PickUpItem(bone));
    EXPECT_FALSE(camp->GetHeldItem());
    EXPECT_EQ(ho.GetList()->GetPending().size(), 1u);
    EXPECT_TRUE(other->GetPending().empty());
}

} // namespace
