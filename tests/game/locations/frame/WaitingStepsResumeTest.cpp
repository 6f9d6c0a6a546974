// Steps a location leaves waiting in its commands go with its saved state: a state saved while
// one waits, loaded into a fresh location, still gets the step's effect, and the save drops no
// callback. Each step is started by calling the location's handler (a unit test of the step and
// its save, not a player's path).
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "game/core/HOSubgame.h"
#include "game/locations/B/TLocationB.h"
#include "game/locations/D/TLocationD.h"
#include "game/locations/E/TLocationE.h"
#include "game/locations/I/TLocationI.h"
#include "game/locations/J/TLocationJ.h"
#include "game/locations/frame/TLocationBase.h"

#include "tests/game/locations/LocationTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace WaitingStepsResumeTest
{

class WaitingStepsResumeTest : public GameAppTest::LocationFixture
{
protected:
    WaitingStepsResumeTest() : LocationFixture({}, "WaitingStepsResume_") {}
};

// Any object of the sub-scene, for handlers that do not look at the object they are given.
ActiveObject& AnyObjectOf(TakeUseGamesBase::sSubGame& subGame)
{
    return *subGame.mActiveObjects.front();
}

bool Shows(TakeUseGamesBase::sSubGame& subGame, const std::string& path)
{
    const auto node = subGame.mScene ? subGame.mScene->FindContentAs<Plox::TImageExRenderable>(path) : nullptr;
    return node && node->IsVisible();
}

bool Carries(TakeUseGamesBase& location, const std::string& name)
{
    for (int group = 0; group < Inventory::kGroupCount; ++group)
        for (const auto& item : location.GetInventory()->GetGroup(group).mItems)
            if (item && item->msName == name)
                return true;
    return location.GetHeldItem() && location.GetHeldItem()->msName == name;
}

TEST_F(WaitingStepsResumeTest, AStepSavedWhileItWaitsStillHappensAfterTheLoad)
{
    const struct
    {
        const char* name;
        const char* location;
        // Starts the step (running updates where it takes several); the step's effect is not
        // there yet when it returns.
        std::function<void(const std::function<void(int)>& updates, TLocationBase&)> start;
        // Whether the step's effect is there.
        std::function<bool(TLocationBase&)> done;
    } cases[] = {
        {"B: the search opens after its fade", TLocationB::kClassName,
         [](const std::function<void(int)>&, TLocationBase& l)
         {
             auto& b = static_cast<TLocationB&>(l);
             b.miStonesInserted = 4;
             b.gateclick(AnyObjectOf(b.GetEntranceScene()));
         },
         [](TLocationBase& l)
         {
             auto& b = static_cast<TLocationB&>(l);
             return b.GetActiveSubGame() == &b.GetHoGame().GetSubGame();
         }},
        {"I: the island's search opens after its fade", TLocationI::kClassName,
         [](const std::function<void(int)>&, TLocationBase& l) { static_cast<TLocationI&>(l).mI3StartHO(); },
         [](TLocationBase& l)
         {
             auto& i = static_cast<TLocationI&>(l);
             return i.GetActiveSubGame() == &i.GetIslandSearch().GetSubGame();
         }},
        {"J: the gate's search opens after its fade", TLocationJ::kClassName,
         [](const std::function<void(int)>&, TLocationBase& l)
         {
             auto& j = static_cast<TLocationJ&>(l);
             // Every piece fitted, as the statues' record says after the last one.
             j.miPiecesPlaced = TLocationJ::kPieceCount;
             for (int& left : j.miStatuePiecesLeft)
                 left = 0;
             j.mJ1GateClick(AnyObjectOf(j.GetJ1()));
         },
         [](TLocationBase& l)
         {
             auto& j = static_cast<TLocationJ&>(l);
             return j.GetActiveSubGame() == &j.GetHoGame().GetSubGame();
         }},
        {"D: the one-eyed mask turns a red ruby away", TLocationD::kClassName,
         [](const std::function<void(int)>&, TLocationBase& l)
         {
             auto& d = static_cast<TLocationD&>(l);
             d.GoToSubScene(&d.GetD2());
             boost::shared_ptr<Item> ruby = d.CreateItem("Ruby", "Ruby", "RubyDef");
             d.mD1Face2Use(*ObjectIn(d.GetD2(), "Face4"), ruby);
         },
         [](TLocationBase& l)
         {
             auto& d = static_cast<TLocationD&>(l);
             const auto mask = ObjectIn(d.GetD2(), "Face4");
             return mask && mask->mbActive && !Shows(d.GetD2(), "_root.Face4.red1");
         }},
        {"E: the root takes the next axe blow", TLocationE::kClassName,
         [](const std::function<void(int)>&, TLocationBase& l)
         {
             auto& e = static_cast<TLocationE&>(l);
             boost::shared_ptr<Item> axe = e.CreateItem("Axe", "Axe", "AxeDef");
             e.mE1RootUse(*ObjectIn(e.GetE1(), "E1Root"), axe);
         },
         [](TLocationBase& l)
         {
             const auto root = ObjectIn(static_cast<TLocationE&>(l).GetE1(), "E1Root");
             return root && root->mbActive;
         }},
        {"E: the hammer's last blow uses it up", TLocationE::kClassName,
         [](const std::function<void(int)>& updates, TLocationBase& l)
         {
             auto& e = static_cast<TLocationE&>(l);
             e.GoToSubScene(&e.GetE2());
             ActiveObject& balance = *ObjectIn(e.GetE2(), "E2Balance");
             boost::shared_ptr<Item> scale = e.CreateItem("Scale", "Scale", "ScaleDef");
             e.mE2Balance1Use(balance, scale);
             boost::shared_ptr<Item> rock = e.CreateItem("Rock", "Rock", "RockDef");
             e.mE2Balance1Use(balance, rock);
             boost::shared_ptr<Item>& held = e.HeldItemSlot();
             held = LyingIn(e.GetE2(), "Hammer");
             for (int blow = 1; blow <= 5 && held; ++blow)
             {
                 e.mE2Balance1Use(balance, held);
                 if (blow < 5)
                     updates(60);
             }
         },
         [](TLocationBase& l) { return !Carries(l, "Hammer"); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<TLocationBase> location = EnterLocation<TLocationBase>(c.location, 60);
        ASSERT_TRUE(location);
        c.start([this](int count) { Updates(count); }, *location);
        ASSERT_FALSE(c.done(*location)) << "the step waits";
        const boost::shared_ptr<TLocationBase> back = SaveLeaveAndResume(location);
        ASSERT_TRUE(back);
        EXPECT_TRUE(UpdateUntil([&c, &back] { return c.done(*back); }, 500)) << LogText();
        app->PopScreen();
        Updates(2);
        std::filesystem::remove(LocationStateFilePath(profile->GetFileName()));
    }
}

// A location left for the menu is not left again by its resume: the leave waiting when a state is
// saved is no part of it.
TEST_F(WaitingStepsResumeTest, ALeaveForTheMenuIsNotPartOfTheSavedState)
{
    boost::shared_ptr<TLocationBase> location = EnterLocation<TLocationBase>(TLocationE::kClassName, 60);
    ASSERT_TRUE(location);
    location->Exit();
    const boost::shared_ptr<TLocationBase> back = SaveLeaveAndResume(location);
    ASSERT_TRUE(back);
    Updates(200);
    EXPECT_EQ(app->GetTopScreen(), back.get()) << "the resumed location stays";
}
} // namespace WaitingStepsResumeTest
