// The splash screen: the list it reads, the sequence it plans and the hand-over to the title.
#include "framework/base/Log.h"
#include "framework/scene/TTransformTree.h"
#include "game/screens/TSplashScreen.h"

#include "tests/game/screens/StartupTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

// No widget manager or real clock takes part: the tests call AddedToManager and TickDelta
// themselves and read the results from `mHost`. Start may be called repeatedly in one test; it
// replaces the screen but keeps the host's records, so loops clear those they check.
class SplashScreenTest : public ::testing::Test
{
protected:
    // A splash screen reading the list text, added (so the sequence is planned).
    TSplashScreen& Start(const std::string& list)
    {
        // The list goes through a real file, so reading it from disk is covered too.
        const std::string file = mDir.Write("Splashscreen.xml", list);
        mScreen = boost::shared_ptr<TSplashScreen>(new TSplashScreen(mHost, file));
        // Planning happens in this call and needs no manager; it has to come before any Advance.
        mScreen->AddedToManager(nullptr);
        return *mScreen;
    }
    // Game time in seconds: the screen's commands get 0.01 s per elapsed-time unit.
    void Advance(float seconds)
    {
        // Adding 0.5 before the cut to int rounds to the nearest tick, so 0.03 s gives 3 ticks
        // even if the float product lands just under 3.
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i)
            mScreen->TickDelta(1.0f);
    }
    static std::string Entry(const std::string& attributes)
    {
        // The attributes are pasted in as they are, which lets a test leave one out or spoil it.
        return "  <Splashscreen path=\"p.png\" " + attributes + "/>\n";
    }
    static std::string List(const std::string& entries)
    {
        return "<?xml version=\"1.0\"?>\n<Splashscreens>\n" + entries + "</Splashscreens>\n";
    }

    PloxTest::TempDir mDir;
    // Declared before `mScreen`, so it is destroyed after the screen that uses it.
    StartupTest::RecordingStartupHost mHost;
    boost::shared_ptr<TSplashScreen> mScreen;
};

const std::string kOneSecond = "FadeIn=\"1\" Stay=\"2\" FadeOut=\"1\" PosX=\"10\" PosY=\"20\"";

TEST_F(SplashScreenTest, TwoPicturesFollowTheTimingAndTheTitleStartsAfterBoth)
{
    TSplashScreen& screen = Start(List(Entry(kOneSecond + " R=\"10\" G=\"20\" B=\"30\"") + Entry(kOneSecond)));
    // Each picture takes 1 + 2 + 1 = 4 s plus 0.02 s, so two take 8.04 s.
    EXPECT_FLOAT_EQ(screen.GetPlannedTime(), 8.04f);
    Advance(0.01f);
    ASSERT_EQ(mHost.pictures.size(), 1u);
    EXPECT_EQ(screen.GetBackground(), Plox::Color(10, 20, 30, 255));
    // The clock is now at 4.01 s, one tick short of the second picture; the next step takes it to
    // 4.04 s.
    Advance(4.0f);
    ASSERT_EQ(mHost.pictures.size(), 1u) << "the second picture starts at 4.02 s";
    Advance(0.03f);
    ASSERT_EQ(mHost.pictures.size(), 2u);
    EXPECT_EQ(screen.GetBackground(), Plox::Color(0, 0, 0, 255)) << "absent channels are 0";
    // At 7.94 s the plan is still running; the 0.2 s after it passes the end at 8.04 s.
    Advance(3.9f);
    EXPECT_TRUE(mHost.calls.empty());
    Advance(0.2f);
    // The order matters: the splash is removed before the title starts.
    EXPECT_EQ(mHost.calls, (std::vector<std::string>{"remove", "title"}));
    EXPECT_EQ(mHost.removed, (std::vector<Plox::Widget*>{&screen}));
    Advance(5.0f);
    EXPECT_EQ(mHost.calls.size(), 2u) << "the end runs once";
}

TEST_F(SplashScreenTest, TheLogMarksTheFirstUpdateOnceAsTheSequenceStart)
{
    // The start-up's figures split at this line: what comes before it is the program's start,
    // what follows is the designed time of the splash and the title.
    std::vector<std::string> log;
    SetLogSink([&log](const char* line) { log.emplace_back(line); });
    // Compares whole lines, so the text must match exactly, with nothing before or after it.
    const auto starts = [&log] { return std::count(log.begin(), log.end(), "Splash sequence started"); };
    Start(List(Entry(kOneSecond)));
    EXPECT_EQ(starts(), 0) << "planning the sequence does not start its clock";
    Advance(0.01f);
    EXPECT_EQ(starts(), 1);
    EXPECT_EQ(mHost.pictures.size(), 1u) << "the first picture shows in the same update";
    // Reaches 4.11 s, past the 4.02 s planned for one picture.
    Advance(4.1f);
    // The sink refers to the local `log`, so it is taken out before that vector goes.
    SetLogSink({});
    EXPECT_EQ(starts(), 1) << "later updates and the end add no second line";
    EXPECT_EQ(mHost.calls, (std::vector<std::string>{"remove", "title"}));
}

TEST_F(SplashScreenTest, PicturePathsAreReadAsUtf8)
{
    // "Café" and a four-byte character, written without a signature: the path handed on keeps
    // its UTF-8 bytes (read byte by byte each would be encoded a second time).
    const std::string path = "splash/Caf\xC3\xA9_\xF0\x9F\x98\x80.png";
    // Written out by hand because Entry always uses the path p.png.
    Start(List("  <Splashscreen path=\"" + path + "\" " + kOneSecond + "/>\n"));
    Advance(0.01f);
    ASSERT_EQ(mHost.pictures.size(), 1u);
    EXPECT_EQ(mHost.pictures[0], path);
}

TEST_F(SplashScreenTest, UnreadableOrForeignListsGoStraightToTheTitle)
{
    // In turn: a proper root with no entries, a valid entry under a foreign root, and text that
    // does not parse.
    for (const std::string& list : {std::string(List("")), std::string("<Other>\n" + Entry(kOneSecond) + "</Other>"),
                                    std::string("not xml at all <<<")})
    {
        mHost.calls.clear();
        mHost.pictures.clear();
        Start(list);
        EXPECT_FLOAT_EQ(mScreen->GetPlannedTime(), 0.0f) << list;
        // With nothing planned, a single update is enough for the hand-over.
        mScreen->TickDelta(1.0f);
        EXPECT_EQ(mHost.calls, (std::vector<std::string>{"remove", "title"})) << list;
        EXPECT_TRUE(mHost.pictures.empty()) << list;
    }
}

TEST_F(SplashScreenTest, TheListEndsAtAnotherElementOrAMalformedEntry)
{
    // The doubtful entry stands between two good ones, which separates stopping from skipping: a
    // reader that skipped it would plan 8.04 s instead of 4.02 s.
    const struct
    {
        std::string second;
        const char* why;
    } cases[] = {
        {"  <Logo path=\"x\"/>\n", "an element of another name"},
        {Entry("Stay=\"2\" FadeOut=\"1\" PosX=\"10\" PosY=\"20\""), "FadeIn missing"},
        {Entry("FadeIn=\"fast\" Stay=\"2\" FadeOut=\"1\" PosX=\"10\" PosY=\"20\""), "FadeIn not a number"},
        {Entry("FadeIn=\"1x\" Stay=\"2\" FadeOut=\"1\" PosX=\"10\" PosY=\"20\""), "FadeIn with trailing text"},
        {Entry("FadeIn=\"-1\" Stay=\"2\" FadeOut=\"1\" PosX=\"10\" PosY=\"20\""), "a negative fade"},
        {Entry("FadeIn=\"1\" Stay=\"2\" FadeOut=\"1\" PosX=\"ten\" PosY=\"20\""), "PosX not a number"},
    };
    for (const auto& c : cases)
    {
        mHost.calls.clear();
        Start(List(Entry(kOneSecond) + c.second + Entry(kOneSecond)));
        EXPECT_FLOAT_EQ(mScreen->GetPlannedTime(), 4.02f) << c.why << ": only the first picture is planned";
        Advance(4.03f);
        EXPECT_EQ(mHost.calls, (std::vector<std::string>{"remove", "title"})) << c.why;
    }
}

TEST_F(SplashScreenTest, ZeroFadesAreInstantCutsAndFadedOverlaysAreRemovedWhenDone)
{
    // The first picture takes 0 + 1 + 0 s plus 0.02 s, so the second begins at about 1.02 s.
    TSplashScreen& screen = Start(List(Entry("FadeIn=\"0\" Stay=\"1\" FadeOut=\"0\" PosX=\"0\" PosY=\"0\"") +
                                       Entry("FadeIn=\"0.5\" Stay=\"1\" FadeOut=\"0.5\" PosX=\"0\" PosY=\"0\"")));
    Advance(0.01f);
    EXPECT_EQ(screen.GetOverlayRoot()->GetChildCount(), 0u) << "no black overlay over the first picture";
    Advance(1.0f);
    EXPECT_EQ(screen.GetOverlayRoot()->GetChildCount(), 0u) << "the cut to black leaves nothing behind";
    // At 1.06 s the second picture's fade-in of 0.5 s has just begun.
    Advance(0.05f);
    ASSERT_EQ(mHost.pictures.size(), 2u);
    EXPECT_EQ(screen.GetOverlayRoot()->GetChildCount(), 1u) << "the second picture fades in from black";
    // At 1.56 s that fade is over, as it ended near 1.52 s, and its overlay must be gone.
    Advance(0.5f);
    EXPECT_EQ(screen.GetOverlayRoot()->GetChildCount(), 0u);
    // The fade-out runs from about 2.52 s to 3.02 s, so 2.66 s falls inside it.
    Advance(1.1f);
    EXPECT_EQ(screen.GetOverlayRoot()->GetChildCount(), 1u) << "fading out to black";
}

TEST_F(SplashScreenTest, KeysChangeNothing)
{
    TSplashScreen& screen = Start(List(Entry(kOneSecond)));
    // Escape, Enter, Space and Tab: none may end the splash or shorten its plan.
    for (int key : {27, 13, 32, 9})
        screen.OnKeyPressed(key);
    EXPECT_TRUE(mHost.calls.empty());
    EXPECT_FLOAT_EQ(screen.GetPlannedTime(), 4.02f);
}

} // namespace
