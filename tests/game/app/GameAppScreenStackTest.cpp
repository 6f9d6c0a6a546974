// The game application's screen stack, its deferred operations, the per-frame hook and the
// quit logic.
#include "framework/app/InputRecord.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include "framework/widgets/ButtonEx.h"
#include "game/core/AppScreenHost.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "support/BlockFont.h"
#include "tests/game/app/GameAppTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using GameAppTest::RecordingScreen;
using ScreenPtr = boost::shared_ptr<Plox::Widget>;

// A game screen made in code that counts what it is asked to keep.
struct SavingScreen : GamesBase
{
    using GamesBase::GamesBase;
    void SaveProgress() override { ++saves; }
    void RequestProfileSaveOnDestroy() override { profileSaved = true; }
    void Reload() override {}
    void Exit() override {}
    int saves = 0;
    bool profileSaved = false;
};

class ScreenStackTest : public ::testing::Test
{
protected:
    ScreenPtr Screen(const std::string& name)
    {
        return ScreenPtr(new RecordingScreen(&mLog, name));
    }

    std::vector<std::string> mLog;
    GameAppTest::TestGameApp mApp;
};

TEST_F(ScreenStackTest, PushCoversTheOldTopAndActivatesTheNewOne)
{
    const ScreenPtr a = Screen("a");
    const ScreenPtr b = Screen("b");
    mApp.PushScreen(a, false);
    EXPECT_EQ(mLog, (std::vector<std::string>{"a activated"})) << "nothing below to notify";
    EXPECT_EQ(a->mSelf.lock(), a);
    EXPECT_EQ(a->GetBounds(), Plox::TRect<int>(0, 0, 1024, 768));

    mApp.PushScreen(b, false);
    EXPECT_EQ(mLog, (std::vector<std::string>{"a activated", "a covered", "b activated"}));
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(a->IsDisabled());
    EXPECT_TRUE(mApp.GetWidgetManager()->ContainsChild(a.get())) << "hidden, not detached";
    EXPECT_TRUE(b->HasFocus());

    const ScreenPtr c = Screen("c");
    mApp.PushScreen(c, true);
    EXPECT_FALSE(mApp.GetWidgetManager()->ContainsChild(b.get())) << "detached";

    mApp.PopScreen();
    EXPECT_TRUE(mApp.GetWidgetManager()->ContainsChild(b.get())) << "the new top is inserted again";
    EXPECT_TRUE(b->IsVisible());
    EXPECT_FALSE(b->IsDisabled());
    mApp.PopScreen();
    mApp.PopScreen();
    EXPECT_TRUE(mApp.GetScreens().empty());
    mApp.PopScreen(); // an empty stack: nothing happens
}

TEST_F(ScreenStackTest, RemovingAScreenRemovesEveryEntryOfIt)
{
    const ScreenPtr a = Screen("a");
    const ScreenPtr b = Screen("b");
    mApp.PushScreen(a, false);
    mApp.PushScreen(b, false);
    mApp.PushScreen(a, false);
    mApp.RemoveScreen(a.get());
    ASSERT_EQ(mApp.GetScreens().size(), 1u);
    EXPECT_EQ(mApp.GetScreens()[0], b);
    EXPECT_FALSE(mApp.GetWidgetManager()->ContainsChild(a.get()));
}

TEST_F(ScreenStackTest, DeferredCallsRunNewestFirstAfterTheStep)
{
    const ScreenPtr splash = Screen("splash");
    const ScreenPtr next = Screen("next");
    mApp.PushScreen(splash, false);
    mLog.clear();
    // A screen queues the push of the next screen, then its own removal.
    mApp.PushScreenDeferred(next);
    mApp.RemoveScreenDeferred(splash);
    EXPECT_EQ(mApp.GetScreens().size(), 1u) << "nothing runs before the step ends";
    mApp.AfterUpdateStep();
    ASSERT_EQ(mApp.GetScreens().size(), 1u);
    EXPECT_EQ(mApp.GetScreens()[0], next);
    EXPECT_EQ(mLog, (std::vector<std::string>{"next activated"})) << "removed first, so nothing was covered";
    EXPECT_FALSE(mApp.IsShutdown());
}

// A screen that asks for its own removal when it becomes the top screen, the first time only.
class SelfClosingScreen : public Plox::Widget
{
public:
    explicit SelfClosingScreen(GameApp& app) : mApp(app) {}
    void OnActivated() override
    {
        if (!mAsked)
            mApp.RemoveScreenDeferred(mSelf.lock());
        mAsked = true;
    }

private:
    GameApp& mApp;
    bool mAsked = false;
};

TEST_F(ScreenStackTest, ACallQueuedByADeferredCallRunsAtTheNextStep)
{
    const ScreenPtr bottom = Screen("bottom");
    const ScreenPtr closing(new SelfClosingScreen(mApp));
    const ScreenPtr other = Screen("other");
    mApp.PushScreen(bottom, false);
    mApp.PushScreenDeferred(other);
    mApp.PushScreenDeferred(closing); // runs first: newest first
    mApp.AfterUpdateStep();
    // The closing screen queued its removal while the queue ran: that waits for the next step,
    // and the push queued before it still ran.
    ASSERT_EQ(mApp.GetScreens().size(), 3u);
    EXPECT_EQ(mApp.GetScreens()[1], closing);
    EXPECT_EQ(mApp.GetScreens()[2], other);
    EXPECT_EQ(mApp.GetDeferredCallCount(), 1u);
    mApp.AfterUpdateStep();
    ASSERT_EQ(mApp.GetScreens().size(), 2u);
    EXPECT_EQ(mApp.GetScreens()[1], other);
    EXPECT_EQ(mApp.GetDeferredCallCount(), 0u);
}

TEST_F(ScreenStackTest, PopToBottomQueuesOnePopPerScreenAboveTheBottom)
{
    mApp.PushScreen(Screen("a"), false);
    mApp.PopToBottomScreen();
    EXPECT_EQ(mApp.GetDeferredCallCount(), 0u);
    for (const char* name : {"b", "c", "d"})
        mApp.PushScreen(Screen(name), false);
    mApp.PopToBottomScreen();
    EXPECT_EQ(mApp.GetDeferredCallCount(), 3u);
    mApp.AfterUpdateStep();
    EXPECT_EQ(mApp.GetScreens().size(), 1u);
}

TEST_F(ScreenStackTest, TheGameEndsWhenTheLastScreenIsGone)
{
    const ScreenPtr a = Screen("a");
    mApp.PushScreen(a, false);
    mApp.PopScreenDeferred();
    EXPECT_FALSE(mApp.IsShutdown());
    mApp.AfterUpdateStep();
    EXPECT_TRUE(mApp.IsShutdown());
}

TEST_F(ScreenStackTest, ACloseDuringTheStartScreensAsksAgainEveryTwentyUpdates)
{
    mApp.RequestQuit(); // an empty stack: nothing
    EXPECT_TRUE(mApp.GetCommands().GetCommands().empty());

    mApp.PushScreen(Screen("splash"), false);
    mApp.RequestQuit();
    std::vector<int> asked;
    const TCommand* pending = mApp.GetCommands().GetCommands().at(0).get();
    for (int update = 1; update <= 60; ++update)
    {
        mApp.AfterUpdateStep();
        // Each repeat queues a new command in place of the one that ran.
        ASSERT_EQ(mApp.GetCommands().GetCommands().size(), 1u);
        if (mApp.GetCommands().GetCommands()[0].get() != pending)
            asked.push_back(update);
        pending = mApp.GetCommands().GetCommands()[0].get();
    }
    EXPECT_EQ(asked, (std::vector<int>{20, 40, 60}));
    EXPECT_FALSE(mApp.IsShutdown());
}

// Unit test of the end-of-session handler: the game screen is made in code. The session's end
// (or SIGTERM) asks nothing: the game screen under an overlay keeps its progress and profile.
TEST_F(ScreenStackTest, TheEndOfTheSessionSavesTheGameScreenWithoutAQuestion)
{
    const boost::shared_ptr<SavingScreen> game(new SavingScreen(&mApp.GetScreenHost()));
    mApp.PushScreen(game, false);
    mApp.PushScreen(Screen("overlay"), false);

    mApp.MainWindowProc(Plox::kMainWindow, Plox::InputMessage::EndSession, 1, 0);
    EXPECT_EQ(game->saves, 1);
    EXPECT_TRUE(game->profileSaved);
    EXPECT_TRUE(mApp.IsShutdown());
    EXPECT_TRUE(mApp.dialogs.boxes.empty());
    EXPECT_TRUE(mApp.GetCommands().GetCommands().empty());
}

// A button's hover text appears on the game screen's cursor hint while the mouse is over the
// button, and goes when the mouse leaves.
TEST_F(ScreenStackTest, AButtonsHoverTextAppearsOnTheGameScreenAndGoes)
{
    PloxTest::BlockFont font;
    SetHintFont(&font);
    const boost::shared_ptr<SavingScreen> game(new SavingScreen(&mApp.GetScreenHost()));
    mApp.PushScreen(game, false);
    Plox::ButtonEx button(7, nullptr);
    button.Resize(100, 100, 50, 30);
    button.SetHoverScreen(game.get());
    button.SetHoverText(L"Open the map");
    game->InsertChild(&button);
    const boost::shared_ptr<Hint> hint = game->GetCursorObject();
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->GetText(), L"");

    Plox::WidgetManager& manager = *mApp.GetWidgetManager();
    manager.DispatchMouseMotion(120, 110);
    EXPECT_EQ(hint->GetText(), L"Open the map");
    EXPECT_TRUE(hint->IsShowing());
    manager.DispatchMouseMotion(400, 400);
    EXPECT_FALSE(hint->IsShowing());
    game->DetachChild(&button);
    SetHintFont(nullptr);
}

} // namespace
