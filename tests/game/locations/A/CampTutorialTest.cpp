// A new player's camp: nothing in the profile, the opening cutscene plays to its end, the camp's
// start message is clicked away, and the tutorial leads by its prompts and pointer to the locked
// chest and then to the excavation, which opens the whole camp and records the tutorial in the
// profile; 30 s without input after that bring the help hint once. All by mouse messages through
// the application's window procedure, as a player's clicks arrive.
#include "CampTestSupport.h"

#include "framework/app/InputRecord.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/MinigamePointer.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/PointingHint.h"
#include "game/screens/OverlayScreenFactory.h"
#include "game/screens/TMenuWidget.h"

#include "framework/archive/FunctionInfo.h"

#include <functional>

namespace
{
class CampTutorialTest : public CampTest::CampPlayFixture
{
protected:
    // A first entry: the cutscene plays to its end and the camp shows its start message.
    void EnterAsNewPlayer()
    {
        camp = EnterCamp();
        ASSERT_TRUE(camp);
        ASSERT_TRUE(camp->GetCutscene()) << "a new player sees the opening cutscene";
        for (int i = 0; i < 3000 && app->GetTopScreen() != camp.get(); ++i)
            Updates(1);
        ASSERT_EQ(app->GetTopScreen(), camp.get()) << "the cutscene ends by itself";
        Updates(100);
        ASSERT_TRUE(camp->GetCampScene().mScene->IsLoaded());
    }

    void Post(std::uint32_t message, std::uint32_t wParam, int x, int y)
    {
        app->MainWindowProc(Plox::kMainWindow, message, wParam, Plox::PackPoint(x, y));
    }

    void ClickAt(int x, int y)
    {
        Post(Plox::InputMessage::MouseMove, 0, x, y);
        Updates(2);
        Post(Plox::InputMessage::LButtonDown, 1, x, y);
        Post(Plox::InputMessage::LButtonUp, 0, x, y);
        Updates(2);
    }

    // A click at the middle of the object's button.
    void ClickObject(const boost::shared_ptr<ActiveObject>& object)
    {
        ASSERT_TRUE(object);
        const boost::shared_ptr<Plox::ButtonEx>& button = object->GetButton();
        ASSERT_TRUE(button);
        const Plox::TPoint<int> at = button->GetScreenPos();
        ClickAt(at.mX + button->mWidth / 2, at.mY + button->mHeight / 2);
    }

    std::wstring BoxText() const
    {
        return camp->IsMessageBoxShowing() ? camp->GetMessageBoxHint()->GetText() : std::wstring();
    }

    boost::shared_ptr<ActiveObject> Object(const std::string& name) const
    {
        for (const boost::shared_ptr<ActiveObject>& object : camp->GetCampScene().mActiveObjects)
            if (object && object->GetName() == name)
                return object;
        return {};
    }

    TMenuWidget* Hud() const { return dynamic_cast<TMenuWidget*>(camp->GetHud().get()); }

    // The start message is clicked away; the tutorial's first prompt follows half a second later.
    void CloseStartMessage()
    {
        ASSERT_EQ(BoxText(), L"The camp. Something happened here.");
        ClickAt(512, 300);
        Updates(30);
        EXPECT_EQ(BoxText(), L"");
        EXPECT_TRUE(camp->mbTutorialStarted);
        Updates(60);
    }

    // The camp's state saved; the player leaves and the camp is entered again from that state.
    void SaveAndComeBack()
    {
        camp->SaveProgress();
        app->PopScreen();
        camp.reset();
        camp = EnterCamp();
    }

    // A new player of a profile of its own (the last one's saved camp removed): nothing seen,
    // nothing done, no saved camp.
    void NewPlayer(const std::string& name)
    {
        std::filesystem::remove(LocationStateFilePath(profile->GetFileName()));
        profile.reset(new PlayerProfile);
        profile->SetFileName("Camp_" + name);
        SetCurrentProfile(profile);
    }

    // The whole tutorial, by the clicks it asks for.
    void PlayTutorial()
    {
        CloseStartMessage();
        ASSERT_EQ(BoxText(), L"Open the small chest.");
        ClickObject(camp->mChest);
        Updates(210);
        ASSERT_EQ(BoxText(), L"Search the excavation.");
        ClickObject(camp->mExcavations);
    }
};

TEST_F(CampTutorialTest, ANewPlayerIsLedToTheChestAndTheExcavationAndThenTheCampOpens)
{
    EnterAsNewPlayer();
    ASSERT_FALSE(camp->mbTutorialDone);
    TMenuWidget* hud = Hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->GetHintButton()->GetHitWhenHidden());
    CloseStartMessage();

    // Step 1: the chest is pointed at and is the only thing that takes a click.
    ASSERT_EQ(BoxText(), L"Open the small chest.");
    EXPECT_TRUE(camp->GetHintArrow()->IsShowing());
    ClickObject(Object("LargeChest"));
    EXPECT_EQ(BoxText(), L"Open the small chest.") << "other clicks are not taken";
    ClickObject(camp->mChest);

    // Step 3 two seconds later: the excavation, now switched on, is pointed at.
    Updates(150);
    EXPECT_FALSE(camp->IsMessageBoxShowing());
    Updates(60);
    ASSERT_EQ(BoxText(), L"Search the excavation.");
    EXPECT_TRUE(camp->mExcavations->mbActive);
    EXPECT_FALSE(camp->mWallRuins->mbActive);
    ClickObject(camp->mExcavations);

    // Step 4: the camp opens and the tutorial is recorded; the click enters the search.
    EXPECT_TRUE(camp->mbTutorialDone);
    EXPECT_TRUE(profile->HasCompletedGame(TLocationA::kClassName));
    for (const boost::shared_ptr<ActiveObject>& object :
         {camp->mStatues2, camp->mStatues3, camp->mCeramics, camp->mWallRuins, camp->mPath, camp->mTraces,
          camp->mCloths})
        EXPECT_TRUE(object->mbActive) << object->GetName();
    EXPECT_TRUE(hud->GetHintButton()->GetHitWhenHidden());
    EXPECT_TRUE(hud->GetResetButton()->GetHitWhenHidden());
    EXPECT_TRUE(hud->GetQuestionButton()->GetHitWhenHidden());
    EXPECT_TRUE(camp->IsSceneReady());
    Updates(100);
    EXPECT_EQ(camp->GetActiveSubGame(), &camp->GetHoGame().GetSubGame());
}

TEST_F(CampTutorialTest, ThirtySecondsWithoutInputAfterTheTutorialBringTheHelpHintOnce)
{
    EnterAsNewPlayer();
    PlayTutorial();
    ASSERT_TRUE(camp->mbTutorialDone);
    EXPECT_FALSE(camp->mbHelpHintShown);
    // Whatever the search shows first is clicked away; then nothing is touched.
    Updates(200);
    camp->ClearMessageState();
    Updates(2900);
    EXPECT_FALSE(camp->mbHelpHintShown) << "not before 30 s";
    Updates(200);
    EXPECT_TRUE(camp->mbHelpHintShown);
    ASSERT_TRUE(camp->IsMessageShowing());
    EXPECT_EQ(camp->GetMessageHint()->GetText(), L"Stuck? The compass shows a hint.");
    EXPECT_TRUE(profile->GetVarBool(TLocationA::kHelpHintVar, false));
}

// A state saved while one of the tutorial's timed steps waits (none of them saved: the load starts
// the tutorial over) drops no callback, and the camp read back from it leads through the whole
// tutorial again from the chest.
TEST_F(CampTutorialTest, AStateSavedWhileATutorialStepWaitsRestartsItAtTheChest)
{
    struct Case
    {
        const char* waiting;
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"the first prompt, half a second after the start message",
         [this] { ClickAt(512, 300); }},
        {"the second prompt, two seconds after the chest's click",
         [this]
         {
             CloseStartMessage();
             ASSERT_EQ(BoxText(), L"Open the small chest.");
             ClickObject(camp->mChest);
         }},
        {"the restart of a loaded tutorial, two seconds after the load",
         [this]
         {
             CloseStartMessage();
             SaveAndComeBack();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.waiting);
        if (camp)
        {
            app->PopScreen();
            camp.reset();
        }
        NewPlayer("TutorialWait" + std::to_string(&c - cases));
        EnterAsNewPlayer();
        c.reach();
        if (HasFatalFailure())
            return;
        const std::size_t dropped = nsFunctionInfo::DroppedCallbackCount();
        SaveAndComeBack();
        EXPECT_EQ(nsFunctionInfo::DroppedCallbackCount(), dropped) << "the save dropped a callback";

        // The camp again, from its saved state: the tutorial starts over 2 s after the load.
        ASSERT_TRUE(camp);
        ASSERT_FALSE(camp->GetCutscene());
        EXPECT_FALSE(camp->mbTutorialDone);
        EXPECT_FALSE(camp->mExcavations->mbActive);
        EXPECT_FALSE(camp->mCasket->mbActive);
        Updates(250);
        ASSERT_EQ(BoxText(), L"Open the small chest.");
        ClickObject(camp->mChest);
        Updates(210);
        ASSERT_EQ(BoxText(), L"Search the excavation.");
        ClickObject(camp->mExcavations);
        EXPECT_TRUE(camp->mbTutorialDone);
    }
    EXPECT_FALSE(Logged("Saving boost::function failed")) << LogText();
}

// The excavation's click fades the camp out and enters the search when the fade ends: a state
// saved during the fade keeps that step by its registered name, and the camp read back enters the
// search.
TEST_F(CampTutorialTest, AStateSavedDuringTheFadeIntoTheSearchEntersTheSearchAfterTheLoad)
{
    EnterAsNewPlayer();
    PlayTutorial();
    ASSERT_TRUE(camp->mbTutorialDone);
    ASSERT_NE(camp->GetActiveSubGame(), &camp->GetHoGame().GetSubGame()) << "the fade has not ended yet";
    const std::size_t dropped = nsFunctionInfo::DroppedCallbackCount();
    SaveAndComeBack();
    EXPECT_EQ(nsFunctionInfo::DroppedCallbackCount(), dropped) << "the save dropped a callback";
    ASSERT_TRUE(camp);
    ASSERT_TRUE(camp->mbTutorialDone);
    Updates(100);
    EXPECT_EQ(camp->GetActiveSubGame(), &camp->GetHoGame().GetSubGame()) << "the search was not entered";
    EXPECT_TRUE(camp->GetHoGame().IsEntered());
    EXPECT_FALSE(Logged("Saving boost::function failed")) << LogText();
}

// A state saved while the search's tutorial shows its first message comes back in the search with
// that message again (messages are not saved), and the tutorial leads on from there.
TEST_F(CampTutorialTest, AStateSavedDuringTheSearchsTutorialShowsItAgainAfterTheLoad)
{
    EnterAsNewPlayer();
    PlayTutorial();
    Updates(100);
    ASSERT_TRUE(camp->GetHoGame().IsEntered());
    ASSERT_EQ(BoxText(), L"Find the things on the list.");
    SaveAndComeBack();
    ASSERT_TRUE(camp);
    ASSERT_TRUE(camp->GetHoGame().IsEntered());
    Updates(60);
    ASSERT_EQ(BoxText(), L"Find the things on the list.");
    ClickAt(512, 300);
    Updates(30);
    EXPECT_TRUE(camp->IsMessageShowing() || camp->IsMessageBoxShowing()) << "the tutorial's next message";
}

// A unit test of the trophy queue with a prepared state (a returning player in the camp, a trophy
// announced by the test itself): a state saved while a trophy's popup shows comes back with the
// popup shown again after the load (the popup is not saved), put away as before, and the trophies
// after it still come. For a player who has not had the first trophy's tutorial, the popup after
// the load is that tutorial, ended by the hat.
TEST_F(CampTutorialTest, AStateSavedWhileATrophysPopupShowsShowsItAgainAndLaterTrophiesStillCome)
{
    struct Case
    {
        const char* name;
        bool tutorialSeen;
    };
    // Up to 20 s: entering a screen holds a waiting trophy back by 10 s.
    const auto popupComes = [this]
    {
        for (int i = 0; i < 40 && !Hud()->IsTemporarilyShown(); ++i)
        {
            // The camp's own messages (its start message) would hold the trophy back.
            camp->ClearMessageState();
            Updates(50);
        }
        return Hud()->IsTemporarilyShown();
    };
    for (const Case& c : {Case{"the first trophy, with its tutorial", false}, Case{"a later trophy", true}})
    {
        SCOPED_TRACE(c.name);
        if (camp)
        {
            app->PopScreen();
            camp.reset();
        }
        NewPlayer(c.tutorialSeen ? "TrophyPopupSeen" : "TrophyPopupNew");
        SetReturningPlayer(true);
        if (c.tutorialSeen)
            profile->AddCompletedGame("Trophy");
        camp = EnterCamp();
        ASSERT_TRUE(camp);
        AnnounceTrophy(L"Quick Hands", 1);
        ASSERT_TRUE(popupComes()) << "the popup before the save";
        ASSERT_EQ(camp->IsMessageBoxShowing() || camp->IsMessageShowing(), !c.tutorialSeen);

        SaveAndComeBack();
        ASSERT_TRUE(camp);
        ASSERT_TRUE(popupComes()) << "the popup after the load";
        EXPECT_EQ(camp->IsMessageBoxShowing() || camp->IsMessageShowing(), !c.tutorialSeen)
            << "the first trophy's tutorial after the load";
        Updates(110);
        if (c.tutorialSeen)
        {
            ClickAt(512, 300);
        }
        else
        {
            const boost::shared_ptr<Plox::ButtonEx> hat = Hud()->GetResetButton();
            ASSERT_TRUE(hat);
            const Plox::TPoint<int> at = hat->GetScreenPos();
            ClickAt(at.mX + hat->mWidth / 2, at.mY + hat->mHeight / 2);
            EXPECT_TRUE(GetCurrentProfile()->HasCompletedGame("Trophy")) << "the tutorial ended by the hat";
        }
        EXPECT_FALSE(Hud()->IsTemporarilyShown()) << "the popup was put away";
        EXPECT_TRUE(NewTrophyQueue().empty()) << "the shown trophy left the queue";
        EXPECT_FALSE(camp->IsPaused()) << "the camp stayed frozen";
        if (!c.tutorialSeen)
            continue;
        AnnounceTrophy(L"Sharp Eyes", 2);
        EXPECT_TRUE(popupComes()) << "a later trophy";
    }
}

} // namespace
