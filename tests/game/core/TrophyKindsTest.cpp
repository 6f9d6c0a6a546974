/*
 * Exercises the three trophy kinds without the catalogue: counted steps, a time summed over
 * several games, and a limit that each game must beat. The first tests drive a trophy directly and
 * then look at its counters, the profile's points and newest trophy id, and the shared
 * announcement queue. The row tests draw through a graphics object whose target, fonts and images
 * write to logs, then search those logs for positions, widths and texts. The row art is one global
 * set, which the row fixture fills before each test.
 */
#include "TrophyTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/GameClock.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/ProgressTrophy.h"
#include "game/core/TimeEachTrophy.h"
#include "game/core/TimeSumTrophy.h"
#include "game/core/TrophyRowArt.h"
#include "support/RecordingGraphics.h"

#include <functional>
#include <limits>

using namespace CoreTest;

namespace
{
class TrophyKindsTest : public TrophyFixture
{
protected:
    // Lists the texts front to back, so a comparison also checks the order of announcement.
    std::vector<std::wstring> QueuedTexts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& info : NewTrophyQueue())
            texts.push_back(info->sText);
        return texts;
    }
};

TEST_F(TrophyKindsTest, StepsFinishOnceAddPointsAndQueueOneAnnouncement)
{
    // Finishing logs the game clock; 2.5 seconds gives the 2500 ms and 2.500000 sec expected in
    // the log line below.
    Plox::GameClock::Instance().SetSeconds(2.5f);
    // The arguments are the points, the name id and the required count. The second step therefore
    // finishes it and takes the profile from 100 to 125 points.
    ProgressTrophy trophy(25, "TROPHIES_ARCH1", 2);
    trophy.SetID(7);
    mProfile->SetPoints(100);

    trophy.Step();
    EXPECT_FALSE(trophy.IsFinished());
    EXPECT_TRUE(NewTrophyQueue().empty());
    trophy.Step();
    EXPECT_TRUE(trophy.IsFinished());
    EXPECT_FALSE(trophy.IsFailed());
    EXPECT_EQ(trophy.GetTotal(), 2);
    EXPECT_EQ(mProfile->GetPoints(), 125);
    EXPECT_EQ(mProfile->GetNewestTrophy(), 7);
    ASSERT_EQ(NewTrophyQueue().size(), 1u);
    EXPECT_EQ(NewTrophyQueue().front()->sText, L"NO TEXT:TROPHIES_ARCH1");
    EXPECT_FLOAT_EQ(NewTrophyQueue().front()->fTimer, 1.0f);
    EXPECT_TRUE(Logged("TROPHY collected !! - ms 2500 , sec 2.500000"));

    // Finished is final: no more counting, points or announcements.
    trophy.Step();
    trophy.Finish();
    trophy.Fail();
    trophy.ResetProgress();
    // ResetProgress clears nothing once a trophy is finished, so the count is still 2.
    EXPECT_EQ(trophy.GetTotal(), 2);
    EXPECT_TRUE(trophy.IsFinished());
    EXPECT_FALSE(trophy.IsFailed());
    EXPECT_EQ(mProfile->GetPoints(), 125);
    EXPECT_EQ(NewTrophyQueue().size(), 1u);
}

TEST_F(TrophyKindsTest, TextsComeFromTheStringTableWithMarkedFallbacks)
{
    App().StoreText("TROPHIES_SLIDERS", L"Mistrz suwaków");
    ProgressTrophy trophy(1, "TROPHIES_SLIDERS", 1);
    trophy.SetDescriptionId("TROPHIES_SLIDERS_INFO");
    EXPECT_EQ(trophy.GetNameText(), L"Mistrz suwaków");
    EXPECT_EQ(trophy.GetDescriptionText(), L"NO DESC:TROPHIES_SLIDERS_INFO");
    trophy.Step();
    ASSERT_EQ(NewTrophyQueue().size(), 1u);
    EXPECT_EQ(NewTrophyQueue().front()->sText, L"Mistrz suwaków");

    // The cast below is there because GetNameText is not a const method. The default name is
    // itself treated as a text id that is not found, which is why the result carries both the NO
    // TEXT mark and NO NAME.
    const ProgressTrophy unnamed;
    EXPECT_EQ(const_cast<ProgressTrophy&>(unnamed).GetNameText(), L"NO TEXT:NO NAME");
    EXPECT_EQ(unnamed.GetDescriptionId(), "NO DESCRIPTION");
}

TEST_F(TrophyKindsTest, TwoTrophiesFinishedInOneUpdateAreQueuedInOrder)
{
    App().StoreText("A", L"First");
    App().StoreText("B", L"Second");
    ProgressTrophy first(5, "A", 1);
    first.SetID(1);
    TimeEachTrophy second(7, "B", 10.0f, 1);
    second.SetID(2);
    first.Step();
    // With a required count of one, a single game of 3 seconds under the limit of 10 finishes it.
    // The newest trophy is then the one finished last, and the points add up to 5 + 7 = 12.
    second.AddResult(3.0f, false);
    EXPECT_EQ(QueuedTexts(), (std::vector<std::wstring>{L"First", L"Second"}));
    for (const auto& info : NewTrophyQueue())
        EXPECT_FLOAT_EQ(info->fTimer, 1.0f);
    EXPECT_EQ(mProfile->GetNewestTrophy(), 2);
    EXPECT_EQ(mProfile->GetPoints(), 12);
    ClearNewTrophyQueue();
    EXPECT_TRUE(NewTrophyQueue().empty());
}

// A failed trophy of each kind: how failing leaves its counters, and that nothing moves it later.
TEST_F(TrophyKindsTest, FailingIsFinalAndLeavesTheCountersOfItsKind)
{
    ProgressTrophy progress(10, "P", 5);
    progress.Step();
    progress.Step();
    progress.Fail();
    EXPECT_TRUE(progress.IsFailed());
    EXPECT_EQ(progress.GetTotal(), 2); // kept, so the row shows how far the player got

    TimeSumTrophy sum(10, "S", 100.0f, 3);
    sum.AddResult(20.0f, true);
    sum.Fail();
    EXPECT_TRUE(sum.IsFailed());
    // Failing sets the summed time to the limit, not to the 20 seconds played, and drops the one
    // counted game. The kind that judges each game also loses its count, while a step counter
    // keeps its own.
    EXPECT_FLOAT_EQ(sum.GetTotalTime(), 100.0f);
    EXPECT_EQ(sum.GetTotal(), 0);

    TimeEachTrophy each(10, "E", 100.0f, 3);
    each.AddResult(20.0f, true);
    each.Fail();
    EXPECT_TRUE(each.IsFailed());
    EXPECT_EQ(each.GetTotal(), 0);

    // Every call from here on must be ignored, Finish included: a failed trophy can no longer earn
    // points or an announcement.
    progress.Step();
    progress.ResetProgress();
    progress.Finish();
    sum.AddResult(1.0f, false);
    sum.ResetProgress();
    sum.Finish();
    each.AddResult(1.0f, false);
    each.Finish();
    EXPECT_EQ(progress.GetTotal(), 2);
    EXPECT_FLOAT_EQ(sum.GetTotalTime(), 100.0f);
    EXPECT_EQ(each.GetTotal(), 0);
    EXPECT_FALSE(progress.IsFinished() || sum.IsFinished() || each.IsFinished());
    EXPECT_EQ(mProfile->GetPoints(), 0);
    EXPECT_TRUE(NewTrophyQueue().empty());
    // The value expected while no trophy has been finished.
    EXPECT_EQ(mProfile->GetNewestTrophy(), -1);
}

// Results at, below and above the limit for both timed kinds, with and without the reset.
TEST_F(TrophyKindsTest, AGameTakingExactlyTheLimitIsTooSlow)
{
    struct Case
    {
        const char* name;
        bool sum;
        // Chooses what a result that is too slow does: true clears the progress and lets the
        // player go on, false fails the trophy for good.
        bool resetWhenSlow;
        std::vector<float> seconds;
        bool finished;
        bool failed;
        int total;
    };
    // Each case needs two games with a limit of 10 seconds. In the row with 1, 12 and 2 seconds,
    // the first counts, the second resets to zero and the third counts again, leaving 1. For the
    // sum, 4 + 6 reaches 10 and is too slow, while 4 + 5.9 stays below it and finishes.
    const Case cases[] = {
        {"each: at the limit resets", false, true, {10.0f}, false, false, 0},
        {"each: at the limit fails", false, false, {10.0f}, false, true, 0},
        {"each: under the limit counts", false, false, {9.99f}, false, false, 1},
        {"each: counted before the slow one", false, true, {1.0f, 12.0f, 2.0f}, false, false, 1},
        {"each: two quick games finish", false, false, {9.0f, 9.0f}, true, false, 2},
        {"sum: reaching the limit resets", true, true, {4.0f, 6.0f}, false, false, 0},
        {"sum: reaching the limit fails", true, false, {4.0f, 6.0f}, false, true, 0},
        {"sum: below the limit finishes", true, false, {4.0f, 5.9f}, true, false, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Takes the trophy as auto& so that one body serves both timed kinds.
        auto play = [&c](auto& trophy)
        {
            for (float s : c.seconds)
                trophy.AddResult(s, c.resetWhenSlow);
            EXPECT_EQ(trophy.IsFinished(), c.finished);
            EXPECT_EQ(trophy.IsFailed(), c.failed);
            EXPECT_EQ(trophy.GetTotal(), c.total);
        };
        if (c.sum)
        {
            TimeSumTrophy trophy(1, "S", 10.0f, 2);
            play(trophy);
            // A failed sum is held at the limit; a reset one starts from zero.
            if (!c.finished)
            {
                EXPECT_FLOAT_EQ(trophy.GetTotalTime(), c.failed ? 10.0f : 0.0f);
            }
        }
        else
        {
            TimeEachTrophy trophy(1, "E", 10.0f, 2);
            play(trophy);
        }
    }
}

// Counters loaded from an edited profile file at the ends of the int range step without
// overflowing.
TEST_F(TrophyKindsTest, CountersAtTheIntLimitStayDefined)
{
    ProgressTrophy trophy(1, "P", std::numeric_limits<int>::max());
    for (int i = 0; i < 3; ++i)
        trophy.Step();
    EXPECT_EQ(trophy.GetTotal(), 3);
    // The arguments are the full width, the count and the required count. Multiplying 200 by the
    // largest int would not fit an int, so the result has to be limited to the full width without
    // overflow. The next line checks the other end, where -5 of 10 would give -100 and is raised
    // to 0.
    EXPECT_EQ(ProgressTrophy::BarWidth(200, std::numeric_limits<int>::max(), 1), 200);
    EXPECT_EQ(ProgressTrophy::BarWidth(200, -5, 10), 0);
}

class TrophyRowTest : public TrophyKindsTest
{
protected:
    void SetUp() override
    {
        TrophyKindsTest::SetUp();
        // The graphics object gets a plain pointer to the target. The target is declared before
        // it, so it is destroyed after it.
        mTarget = std::make_unique<PloxTest::RecordingImage>(mDraws, 1024, 2000);
        mGraphics = std::make_unique<Plox::Graphics>(mTarget.get());
        mGraphics->SetFont(&mRowFont);
        // A reference to the global set, so these assignments are what DrawProgress sees. All five
        // pieces are set anew for each test, whatever an earlier one left there.
        TrophyRowArt& art = GetTrophyRowArt();
        art.mListFont = &mListFont;
        art.mBarBackground = &mBarBackground;
        art.mBar = &mBar;
        art.mFailSign = &mFailSign;
        art.mOkSign = &mOkSign;
    }

    // Returns the first record of the image, or null if it was never drawn, so it serves both to
    // check a position and to show that something is absent. The pointer is valid only until the
    // log changes.
    const PloxTest::DrawRecord* Find(Plox::Image* image) const
    {
        for (const auto& record : mDraws)
            if (record.image == image)
                return &record;
        return nullptr;
    }
    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& record : mDraws)
            if (record.op == "Text")
                texts.push_back(record.text);
        return texts;
    }
    // Matches the whole text, so it finds single lines such as the name but not a description that
    // was wrapped into several.
    const PloxTest::DrawRecord* FindText(const std::wstring& text) const
    {
        for (const auto& record : mDraws)
            if (record.op == "Text" && record.text == text)
                return &record;
        return nullptr;
    }

    PloxTest::DrawLog mDraws;
    // The list font writes to its own log, which keeps the points apart from the row's other
    // texts. Both logs are declared before the fonts and images because those are constructed with
    // them.
    PloxTest::DrawLog mListDraws;
    // The 10 is the ascent, which shifts the first line of a wrapped text down. The 6 is the width
    // of a character, which gives 400 / 6 = 66 characters a line.
    PloxTest::RecordingFont mRowFont{&mDraws, 10, 14, 6};
    PloxTest::RecordingFont mListFont{&mListDraws, 20, 26, 12};
    PloxTest::RecordingImage mBarBackground{mDraws, 300, 20};
    PloxTest::RecordingImage mBar{mDraws, 200, 16};
    PloxTest::RecordingImage mFailSign{mDraws, 40, 40};
    PloxTest::RecordingImage mOkSign{mDraws, 40, 40};
    std::unique_ptr<PloxTest::RecordingImage> mTarget;
    std::unique_ptr<Plox::Graphics> mGraphics;
};

TEST_F(TrophyRowTest, ProgressRowShowsCountBarPointsAndFailSign)
{
    App().StoreText("TROPHIES_ARCH1", L"Archeolog");
    App().StoreText("TROPHIES_ARCH1_INFO",
                    L"Find seven observables in the scenes of the story without leaving "
                    L"any location with one unfound");
    ProgressTrophy trophy(250, "TROPHIES_ARCH1", 8);
    trophy.SetDescriptionId("TROPHIES_ARCH1_INFO");
    trophy.Step();
    trophy.Step();
    trophy.Fail();
    trophy.DrawProgress(2, -40, mGraphics.get());

    // Rows are 150 apart, so row 2 starts 300 below the scroll offset of -40, at 260. The offsets
    // below are relative to this.
    const int y = -40 + 300;
    const auto* name = FindText(L"Archeolog : 2/8");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->rect.mX, 285.0f);
    EXPECT_EQ(name->rect.mY, float(y + 90));
    EXPECT_EQ(name->color, Plox::Color(0, 0, 0, 255));
    // The description wraps inside 400 pixels (66 characters of this font) from (285, y + 120).
    std::vector<const PloxTest::DrawRecord*> lines;
    // The name is drawn at y + 90 and falls outside this filter, so only the description's lines
    // are collected.
    for (const auto& record : mDraws)
        if (record.op == "Text" && record.rect.mY > float(y + 100))
            lines.push_back(&record);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->rect.mX, 285.0f);
    EXPECT_EQ(lines[0]->rect.mY, float(y + 120 + 10)); // the first baseline, one ascent down
    EXPECT_LE(lines[0]->rect.mWidth, 400.0f);
    EXPECT_EQ(lines[1]->rect.mX, 285.0f);
    EXPECT_GT(lines[1]->rect.mY, lines[0]->rect.mY);
    // The points in the list font, and the row font given back afterwards.
    ASSERT_EQ(mListDraws.size(), 1u);
    EXPECT_EQ(mListDraws[0].text, L"250");
    EXPECT_EQ(mListDraws[0].rect.mX, 800.0f);
    EXPECT_EQ(mListDraws[0].rect.mY, float(y + 135));
    // Drawing the points switches the font on the shared graphics object; without the switch back,
    // the next row would be drawn in the list font.
    EXPECT_EQ(mGraphics->GetFont(), &mRowFont);

    const auto* background = Find(&mBarBackground);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->rect.mX, 285.0f);
    EXPECT_EQ(background->rect.mY, float(y + 160));
    const auto* bar = Find(&mBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->rect.mX, 279.0f);
    EXPECT_EQ(bar->rect.mY, float(y + 155));
    // The bar is shortened by cutting its source rectangle to the share reached, not by squeezing
    // the whole image.
    EXPECT_EQ(bar->source.mWidth, 50.0f); // 200 x 2 / 8
    EXPECT_EQ(bar->source.mHeight, 16.0f);
    const auto* sign = Find(&mFailSign);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->rect.mX, 650.0f);
    EXPECT_EQ(sign->rect.mY, float(y + 120));
    EXPECT_EQ(Find(&mOkSign), nullptr);
}

TEST_F(TrophyRowTest, ABarWithNoRequiredCountIsDrawnFull)
{
    // A required count of 0 would divide by zero and -3 would turn the share around. Both are
    // treated as complete, so the bar has its full 200 pixels, while the text still shows the
    // count as given.
    for (int required : {0, -3})
    {
        SCOPED_TRACE(required);
        // Find returns the first match, so without clearing the log the second pass would examine
        // the bar drawn in the first.
        mDraws.clear();
        ProgressTrophy trophy(1, "P", required);
        trophy.DrawProgress(0, 0, mGraphics.get());
        const auto* bar = Find(&mBar);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->source.mWidth, 200.0f);
        EXPECT_NE(FindText(L"NO TEXT:P : 0/" + std::to_wstring(required)), nullptr);
    }
}

TEST_F(TrophyRowTest, TimedRowsShowNameAloneAndTheOkSign)
{
    TimeSumTrophy sum(3, "S", 10.0f, 1);
    // One game of 1 second finishes the sum, which needs a single game. The other trophy stays
    // open, so the sign found below belongs to row 0.
    sum.AddResult(1.0f, false);
    TimeEachTrophy each(3, "E", 10.0f, 5);
    sum.DrawProgress(0, 0, mGraphics.get());
    each.DrawProgress(1, 0, mGraphics.get());
    EXPECT_NE(FindText(L"NO TEXT:S"), nullptr);
    EXPECT_NE(FindText(L"NO TEXT:E"), nullptr);
    EXPECT_EQ(Find(&mBar), nullptr);
    EXPECT_EQ(Find(&mBarBackground), nullptr);
    const auto* ok = Find(&mOkSign);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->rect.mY, 120.0f);
    // The description of a summed-time row starts ten pixels higher (rows are 150 apart).
    std::vector<float> descriptionY;
    // A search backwards from position 0 can match only there, which makes this a test for the
    // prefix. The records come in drawing order, the summed row first.
    for (const auto& record : mDraws)
        if (record.op == "Text" && record.text.rfind(L"NO DESC:", 0) == 0)
            descriptionY.push_back(record.rect.mY);
    ASSERT_EQ(descriptionY.size(), 2u);
    // The 150 between rows plus the 10 by which the first description is raised.
    EXPECT_EQ(descriptionY[1] - descriptionY[0], 160.0f);
}

TEST_F(TrophyRowTest, WithoutArtOnlyTheTextsAreDrawn)
{
    // A default art set holds no images and no font. The trophy is finished, so an ok sign would
    // be due, and drawing has to cope with its absence.
    GetTrophyRowArt() = TrophyRowArt();
    ProgressTrophy trophy(9, "P", 4);
    trophy.Finish();
    trophy.DrawProgress(0, 0, mGraphics.get());
    for (const auto& record : mDraws)
        EXPECT_EQ(record.op, "Text");
    // Without a list font the points use the row's font.
    EXPECT_NE(FindText(L"9"), nullptr);
}

TEST_F(TrophyRowTest, ArtLoadersFindTheirResourcesAndLeaveUnknownOnesNull)
{
    // Just two of the five resources are provided. The fixture has already pointed all five art
    // fields at its own objects, so the nulls below show that a loader clears its field when
    // nothing is found instead of keeping the old pointer.
    Plox::Image* bar = ProvideImage("IMAGE_TROP_BAR", 100, 10);
    Plox::Image* ok = ProvideImage("IMAGE_TROP_OK_SIGN", 30, 30);
    LoadTrophyBar();
    LoadTrophyOkSign();
    LoadTrophyBarBackground();
    LoadTrophyFailSign();
    LoadTrophyListFont();
    const TrophyRowArt& art = GetTrophyRowArt();
    EXPECT_EQ(art.mBar, bar);
    EXPECT_EQ(art.mOkSign, ok);
    EXPECT_EQ(art.mBarBackground, nullptr);
    EXPECT_EQ(art.mFailSign, nullptr);
    EXPECT_EQ(art.mListFont, nullptr);
}
} // namespace
