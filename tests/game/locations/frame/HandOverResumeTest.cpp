// A hand-over waiting in a location's commands goes with the location's saved state: a state
// saved after the location decided to leave and before it left, loaded into a fresh location,
// still leaves for the same screen, and the save drops no callback. Each hand-over is started by
// calling the location's handler (a unit test of the hand-over step, not a player's path).
#include "game/locations/D/TLocationD.h"
#include "game/locations/H/TLocationH.h"
#include "game/locations/J/TLocationJ.h"
#include "game/locations/K/TLocationK.h"
#include "game/locations/frame/TLocationBase.h"
#include "game/minigames/labyrinth/TLabirynth.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/locations/LocationTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace HandOverResumeTest
{
// Stands in for the location a hand-over leads to, under that location's class name, for as
// long as it lives.
class ArrivalStandIn
{
public:
    ArrivalStandIn(Plox::PloxAppBase& app, const char* className) :
        msClassName(className), mBefore(RegisteredLocationClass(className))
    {
        Plox::PloxAppBase* base = &app;
        RegisterLocationClass(className, [base, className](ScreenHost*)
                              { return boost::shared_ptr<GamesBase>(new Screen(*base, className)); });
    }
    ~ArrivalStandIn()
    {
        if (mBefore)
            RegisterLocationClass(msClassName, mBefore);
        else
            UnregisterLocationClass(msClassName);
    }
    ArrivalStandIn(const ArrivalStandIn&) = delete;
    ArrivalStandIn& operator=(const ArrivalStandIn&) = delete;

private:
    class Screen : public TakeUseGamesBase
    {
    public:
        Screen(Plox::PloxAppBase& app, const char* className) : TakeUseGamesBase(app), mClassName(className) {}
        const char* GetClassName() const override { return mClassName; }
        void Reload() override {}
        void Exit() override {}

    private:
        const char* mClassName;
    };

    std::string msClassName;
    LocationConstructor mBefore;
};

class HandOverResumeTest : public GameAppTest::LocationFixture
{
protected:
    HandOverResumeTest() : LocationFixture({}, "HandOverResume_") {}

    bool TopIs(const std::string& className) const
    {
        const auto* top = dynamic_cast<const GamesBase*>(app->GetTopScreen());
        return top != nullptr && className == top->GetClassName();
    }
    void PopDownToTheBottom()
    {
        while (app->GetTopScreen() != nullptr && app->GetTopScreen() != bottom.get())
            app->PopScreen();
    }
};

TEST_F(HandOverResumeTest, AHandOverSavedWhileItWaitsLeavesAfterTheLoad)
{
    const struct
    {
        const char* location;
        const char* next;
        std::function<void(TLocationBase&)> leave;
    } cases[] = {
        // At the end of a command that runs at the next update.
        {TLocationD::kClassName, "TLocationE", [](TLocationBase& l) { static_cast<TLocationD&>(l).mGoNextScene(); }},
        {TLocationH::kClassName, TLocationH::kNextLocation,
         [](TLocationBase& l) { static_cast<TLocationH&>(l).mGoNextScene(); }},
        // After a fade, to the labyrinth that holds the next location (built again after the load).
        {TLocationJ::kClassName, TLabirynth::kClassName,
         [](TLocationBase& l) { static_cast<TLocationJ&>(l).mJ1NextLevel(); }},
        // After a fade, to the next location.
        {TLocationK::kClassName, TLocationK::kNextLocation,
         [](TLocationBase& l) { static_cast<TLocationK&>(l).mK2FinishScene(); }},
    };
    ArrivalStandIn e(*app, "TLocationE");
    ArrivalStandIn i(*app, TLocationH::kNextLocation);
    ArrivalStandIn l(*app, TLocationK::kNextLocation);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.location);
        boost::shared_ptr<TLocationBase> location = EnterLocation<TLocationBase>(c.location, 60);
        ASSERT_TRUE(location);
        c.leave(*location);
        ASSERT_FALSE(TopIs(c.next)) << "the hand-over waits in the location's commands";
        const boost::shared_ptr<TLocationBase> back = SaveLeaveAndResume(location);
        ASSERT_TRUE(back);
        EXPECT_FALSE(Logged("Can't load image")) << LogText();
        EXPECT_TRUE(UpdateUntil([this, &c] { return TopIs(c.next); }, 600)) << LogText();
        PopDownToTheBottom();
        Updates(2);
    }
}
} // namespace HandOverResumeTest
