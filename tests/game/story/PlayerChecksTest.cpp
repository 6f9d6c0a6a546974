// The story player's own checks, each shown a fault planted in a location it plays (D1 of a new
// player: ways out with pictures of their own and arrows laid on them): a way out whose picture is
// not drawn while its arrow still is, a picture or an arrow that hangs half off the click area, a
// picture left stale in the presented frame, a text shown as its id, and a run whose frames the
// repaint check never saw. Each must make the player fail, naming the fault.
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/locations/D/TLocationD.h"

#include "tests/game/story/RepaintCheck.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PlayerChecks
{

// The failures `run` reports, caught: the test goes on and looks at them.
std::vector<std::string> FailuresOf(const std::function<void()>& run)
{
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        run();
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i)
        if (results.GetTestPartResult(i).failed())
            failures.emplace_back(results.GetTestPartResult(i).message());
    return failures;
}

std::string AllOf(const std::vector<std::string>& failures)
{
    std::string all;
    for (const std::string& failure : failures)
        all += "\n  " + failure;
    return all.empty() ? " none" : all;
}

bool AnyHas(const std::vector<std::string>& failures, const std::string& part)
{
    for (const std::string& failure : failures)
        if (failure.find(part) != std::string::npos)
            return true;
    return false;
}

// A widget that fills itself with a colour of its own; once stale, the colour changes at every
// paint, as a look that changes after its part of the frame was painted does: the window then keeps
// pixels a repaint of the same frame does not paint.
class Swatch : public Plox::Widget
{
public:
    void Paint(Plox::Graphics* g) override
    {
        ++paints;
        g->SetColor(stale && paints % 2 == 0 ? Plox::Color(0, 255, 255) : Plox::Color(255, 0, 255));
        g->FillRect(0, 0, mWidth, mHeight);
    }

    bool stale = false;
    int paints = 0;
};

class PlayerChecksTest : public Story::StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        if (HasFatalFailure())
            return;
        mStandInE = std::make_unique<Story::LocationStandIn>(*app, "TLocationE");
    }
    // A text planted as its id must fail the test at its end, where every story test reads the
    // log.
    void TearDown() override
    {
        if (mPlantedText.empty())
            StoryPlayer::TearDown();
        else
        {
            const std::vector<std::string> failures = FailuresOf([this] { StoryPlayer::TearDown(); });
            EXPECT_TRUE(AnyHas(failures, "Text shown as its id: " + mPlantedText))
                << "the end of the test did not fail on the text shown as its id; it failed on:" << AllOf(failures);
        }
        mStandInE.reset();
    }

    // D1 as a new player meets it, its picture faded in.
    void EnterD1()
    {
        StartToMenu();
        CreateFirstPlayer("Dora");
        ASSERT_TRUE(EnterLocationFromFactory("TLocationD"));
        Story::WaitForFadeIn(*this);
        Story::CloseLocationMessages(*this);
        ASSERT_TRUE(Object("D1GotoD2")) << "D1 is not shown";
    }
    Scene& SceneShown() { return *Location()->GetActiveSubGame()->mScene; }

    std::unique_ptr<Story::LocationStandIn> mStandInE;
    std::string mPlantedText;
};

// Where the player looks for the way to D2 (WhereToClickThing: the look a click starts with), with
// a fault planted in what is drawn for it and put back after.
TEST_F(PlayerChecksTest, AWayOutThatIsNotDrawnWholeWhereItTakesClicksFailsItsClick)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    const boost::shared_ptr<Clip> arrow = SceneShown().GetClipAs("_root.ArrowD2");
    ASSERT_TRUE(arrow);
    const boost::shared_ptr<Clip> own = Object("D1GotoD2")->GetClip();
    ASSERT_TRUE(own);
    const Plox::PloxVector2 ownAt = own->GetPosition();
    const Plox::PloxVector2 arrowAt = arrow->GetPosition();
    struct Plant
    {
        const char* what;
        std::function<void()> plant;
        const char* failure;
    };
    const Plant plants[] = {
        // Its own picture gone: the arrow laid on it is no picture of its own.
        {"its picture hidden", [&] { own->SetVisible(false); }, "nothing visible is drawn over its click area"},
        // The lower half of its picture below the click area.
        {"its picture half below its click area", [&] { own->SetPosition(ownAt.x, ownAt.y + 80.0f); }, "takes no click at"},
        // The arrow hangs half below it.
        {"its arrow half below it", [&] { arrow->SetPosition(arrowAt.x, arrowAt.y + 30.0f); }, "laid on it"},
    };
    for (const Plant& plant : plants)
    {
        SCOPED_TRACE(plant.what);
        plant.plant();
        Play(0.2f);
        const std::vector<std::string> failures = FailuresOf(
            [this]
            {
                const boost::shared_ptr<ActiveObject> way = Object("D1GotoD2");
                WhereToClickThing(*way, "D1GotoD2");
            });
        EXPECT_TRUE(AnyHas(failures, plant.failure)) << "failures:" << AllOf(failures);
        own->SetVisible(true);
        own->SetPosition(ownAt.x, ownAt.y);
        arrow->SetPosition(arrowAt.x, arrowAt.y);
        Play(0.2f);
        EXPECT_TRUE(FailuresOf([this] { WhereToClickThing(*Object("D1GotoD2"), "D1GotoD2"); }).empty())
            << "put back, the way out still fails";
    }
}

// Pixels in the window that a repaint of the frame does not paint (stale ones): the repaint check
// holds the presented picture against a whole repaint and fails.
TEST_F(PlayerChecksTest, APictureLeftStaleInThePresentedFrameFailsTheRun)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    Swatch swatch;
    swatch.mX = 400;
    swatch.mY = 40;
    swatch.mWidth = 60;
    swatch.mHeight = 40;
    swatch.mMouseVisible = false;
    app->GetWidgetManager()->InsertChild(&swatch);
    Play(0.5f);
    swatch.stale = true;
    const std::vector<std::string> failures = FailuresOf([this] { Play(1.0f); });
    app->GetWidgetManager()->DetachChild(&swatch);
    EXPECT_TRUE(AnyHas(failures, "the presented frame differs from a whole repaint")) << "failures:" << AllOf(failures);
}

// A message whose words are an id: the log tells it, and the test fails at its end (TearDown).
TEST_F(PlayerChecksTest, ATextShownAsItsIdFailsTheTestAtItsEnd)
{
    EnterD1();
    ASSERT_FALSE(HasFatalFailure());
    mPlantedText = "PLANTED_MESSAGE_ID";
    Location()->ShowMessage(std::wstring(mPlantedText.begin(), mPlantedText.end()), 3, 0.3f);
    Play(1.0f);
}

// Frames presented where the check cannot read them (the 3-D path, a manager painting elsewhere)
// are passed over; a run in which it held none against a whole repaint saw nothing and fails.
TEST_F(PlayerChecksTest, ARunWhoseFramesTheRepaintCheckNeverSawFails)
{
    StartToMenu();
    ASSERT_FALSE(HasFatalFailure());
    Plox::WidgetManager& manager = *app->GetWidgetManager();
    Plox::Image* screen = manager.GetTargetImage();
    ASSERT_NE(screen, nullptr);
    // A fresh check while the manager paints into another image than the screen's.
    Plox::DDInterface& display = *app->GetDDInterface();
    Plox::SurfacePtr surface;
    ASSERT_EQ(display.CreateSurface(screen->GetWidth(), screen->GetHeight(), surface), Plox::ImageDisplay::kCreateOk);
    Plox::DDImage elsewhere(&display);
    elsewhere.AttachSurface(surface);
    manager.SetTargetImage(&elsewhere);
    Story::CheckRepaintsAgainstWholeRepaints(*app);
    Play(1.0f);
    const std::vector<std::string> failures = FailuresOf([this] { app->SetPresentWatcher({}); });
    manager.SetTargetImage(screen);
    EXPECT_TRUE(AnyHas(failures, "none was held against a whole repaint")) << "failures:" << AllOf(failures);
}

} // namespace PlayerChecks
