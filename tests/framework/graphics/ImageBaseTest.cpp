/*
 * Checks the arithmetic a base image does by itself: which fills an outline or a span list turns
 * into, what a copy carries over, how a cel grid maps to rectangles, and which cel an animation
 * shows at a given time. The drawing tests go through a subclass that stores each filled rectangle
 * and paints nothing, so their expected lists fix the order of the calls as well as the geometry.
 */
#include "framework/graphics/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Records the FillRect calls the base builds its outline and spans from.
class RecordingImage : public Plox::Image
{
public:
    void FillRect(const Plox::TRect<float>& rect, const Plox::Color&, int) override
    {
        mFills.push_back(rect);
    }
    std::vector<Plox::TRect<float>> mFills;
};

using Rect = Plox::TRect<float>;

} // namespace

TEST(ImageBaseTest, DrawRectOutlinesInclusiveEdgesWithFourFills)
{
    RecordingImage image;
    // Edges are inclusive: width 5 covers the six columns 10 to 15, and the bottom row lies at 20
    // + 3 = 23. The sides fill only the 3 - 1 = 2 rows in between, so no corner is filled twice.
    image.DrawRect(Rect(10, 20, 5, 3), Plox::Color(1, 2, 3), 0);
    EXPECT_EQ(image.mFills, (std::vector<Rect>{Rect(10, 20, 6, 1), Rect(10, 23, 6, 1), Rect(10, 21, 1, 2),
                                               Rect(15, 21, 1, 2)}));
    image.mFills.clear();
    // With size 0 there are still four calls, and the sides get the height 0 - 1 = -1.
    image.DrawRect(Rect(4, 4, 0, 0), Plox::Color(1, 2, 3), 0);
    EXPECT_EQ(image.mFills,
              (std::vector<Rect>{Rect(4, 4, 1, 1), Rect(4, 4, 1, 1), Rect(4, 5, 1, -1), Rect(4, 5, 1, -1)}));
}

TEST(ImageBaseTest, FillSpansFillsOneRowPerSpan)
{
    RecordingImage image;
    // A span is row, first column, width: {3, 1, 4} becomes the rectangle (1, 3, 4, 1).
    const Plox::ImageSpan spans[] = {{3, 1, 4}, {4, 0, 2}};
    image.FillSpans(spans, 0, Plox::Color(), 0);
    EXPECT_TRUE(image.mFills.empty());
    image.FillSpans(spans, 2, Plox::Color(), 0);
    EXPECT_EQ(image.mFills, (std::vector<Rect>{Rect(1, 3, 4, 1), Rect(0, 4, 2, 1)}));
}

TEST(ImageBaseTest, CopyKeepsGridAndAnimationButNotNameOrDrawnFlag)
{
    RecordingImage image;
    image.mName = "IMAGE_X";
    image.mDrawn = true;
    image.mWidth = 200;
    image.mHeight = 50;
    image.mNumCols = 4;
    auto record = std::make_unique<Plox::ImageAnimRecord>();
    record->mFrameCount = 4;
    record->mTotalTime = 400;
    record->mFrameDelay = 100;
    image.SetAnimRecord(std::move(record));

    Plox::Image copy(image);
    EXPECT_TRUE(copy.mName.empty());
    EXPECT_FALSE(copy.mDrawn);
    EXPECT_EQ(copy.mNumCols, 4);
    ASSERT_NE(copy.GetAnimRecord(), nullptr);
    EXPECT_NE(copy.GetAnimRecord(), image.GetAnimRecord());
    EXPECT_EQ(*copy.GetAnimRecord(), *image.GetAnimRecord());
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ(copy.GetAnimCelRect(n * 100), Rect(50.0f * n, 0, 50, 50));
    }
    EXPECT_EQ(copy.GetCelRect(5), Rect(50, 50, 50, 50)); // row 1 of a grid one row high
    EXPECT_EQ(copy.GetCelRect(2, 0), Rect(100, 0, 50, 50));
}

TEST(ImageBaseTest, VerticalStripAndNoRecord)
{
    RecordingImage image;
    image.mWidth = 30;
    image.mHeight = 95;
    image.mNumRows = 3;
    EXPECT_EQ(image.GetAnimCel(12345), 0);
    // 95 / 3 truncates to 31, so cel 2 starts at 62 and the last two pixel rows belong to no cel.
    EXPECT_EQ(image.GetCelHeight(), 31);
    EXPECT_EQ(image.GetCelRect(2), Rect(0, 62, 30, 31));
}

TEST(ImageAnimRecordTest, CelForTime)
{
    Plox::ImageAnimRecord once;
    once.mType = Plox::ImageAnimRecord::kOnce;
    once.mFrameDelay = 100;
    once.mFrameCount = 4;
    once.mTotalTime = 400;
    Plox::ImageAnimRecord loop = once;
    loop.mType = Plox::ImageAnimRecord::kLoop;
    const std::pair<int, int> onceCels[] = {{0, 0}, {150, 1}, {250, 2}, {399, 3}, {400, 3}, {1000, 3}};
    for (auto [time, cel] : onceCels)
    {
        EXPECT_EQ(once.GetCel(time), cel) << time;
    }
    EXPECT_EQ(loop.GetCel(400), 0);

    Plox::ImageAnimRecord perFrame;
    perFrame.mType = Plox::ImageAnimRecord::kLoop;
    perFrame.mFrameCount = 3;
    // Set out of order on purpose: the frames end at 50, 150 and 200 whatever the order of the
    // calls. Time 250 wraps to 50, where frame 1 begins.
    perFrame.SetPerFrameDelay(2, 50);
    perFrame.SetPerFrameDelay(0, 50);
    perFrame.SetPerFrameDelay(1, 100);
    perFrame.mTotalTime = 200;
    const std::pair<int, int> perFrameCels[] = {{49, 0}, {50, 1}, {149, 1}, {150, 2}, {250, 1}};
    for (auto [time, cel] : perFrameCels)
    {
        EXPECT_EQ(perFrame.GetCel(time), cel) << time;
    }

    Plox::ImageAnimRecord mapped = once;
    mapped.mFrameMap = {0, 1, 2, 3, 2, 1};
    mapped.mFrameCount = 6;
    mapped.mTotalTime = 600;
    // 450 / 100 is step 4, which the map turns into cel 2. At 600 a record that plays once stays
    // on its last step, 5, which maps to cel 1.
    EXPECT_EQ(mapped.GetCel(450), 2);
    EXPECT_EQ(mapped.GetCel(600), 1);

    Plox::ImageAnimRecord empty; // total time 0: no division by zero
    EXPECT_EQ(empty.GetCel(17), 0);
}
