/*
 * Fills the shared font render queue and checks what a flush draws on a recording target, and in
 * what order. The queue is a single instance, so each test holds its lock throughout and calls
 * Begin before adding, which drops whatever was queued earlier.
 */
#include "framework/graphics/FontRenderCommand.h"

#include "RecordingTextTarget.h"

#include <gtest/gtest.h>

namespace
{

using Plox::FontRenderCommand;
using Plox::FontRenderQueue;

// The result is only a distinct address to compare, such as 0x2000 for 2. No object lives there,
// so it must not be dereferenced.
Plox::Image* FakeImage(int n)
{
    return reinterpret_cast<Plox::Image*>(static_cast<std::uintptr_t>(0x1000 * n));
}

// Image 0 stands for no image. x goes into both the position and the source rectangle, so each
// draw can be recognised by either.
FontRenderCommand Command(int image, int x, int mode = -1, Plox::Color color = Plox::Color::White)
{
    FontRenderCommand command;
    command.mImage = image == 0 ? nullptr : FakeImage(image);
    command.mX = x;
    command.mSource = Plox::TRect<int>(x, 0, 5, 7);
    command.mDrawMode = mode;
    command.mColor = color;
    return command;
}

TEST(FontRenderQueueTest, DrawsByOrderThenInTheOrderAdded)
{
    Platform::AutoCrit lock(FontRenderQueue::Lock());
    FontRenderQueue& queue = FontRenderQueue::Instance();
    queue.Begin();
    // Two layers over three glyphs: the fill layer (base order 1) is added first for
    // every glyph but drawn after the whole outline layer (base order 0).
    for (int glyph = 0; glyph < 3; ++glyph)
    {
        ASSERT_TRUE(queue.Add(Command(2, glyph * 10, 1, Plox::Color(1, 2, 3, 4)), 1));
        ASSERT_TRUE(queue.Add(Command(1, glyph * 10), 0));
    }
    ASSERT_TRUE(queue.Add(Command(3, 99), -500)); // held to the lowest bucket
    ASSERT_TRUE(queue.Add(Command(0, 77), 500));  // no image: takes a place, draws nothing

    PloxTest::RecordingTextTarget target;
    target.pen = Plox::Color(9, 9, 9, 9);
    target.drawMode = 0;
    queue.Flush(target);
    // Eight commands were added, and the one without an image draws nothing. Image 3 comes first
    // though added seventh, so the lowest bucket lies before that of base order 0.
    ASSERT_EQ(target.regions.size(), 7u);
    const std::vector<std::pair<int, int>> expected = {{3, 99}, {1, 0},  {1, 10}, {1, 20},
                                                       {2, 0},  {2, 10}, {2, 20}};
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(target.regions[i].image, FakeImage(expected[i].first)) << i;
        EXPECT_EQ(target.regions[i].x, expected[i].second) << i;
        EXPECT_EQ(target.regions[i].source, Plox::TRect<int>(expected[i].second, 0, 5, 7));
    }
    // A mode of -1 leaves the target's own mode, here 0, in force.
    EXPECT_EQ(target.regions[1].drawMode, 0);
    EXPECT_EQ(target.regions[1].color, Plox::Color::White);
    EXPECT_EQ(target.regions[4].drawMode, 1);
    EXPECT_EQ(target.regions[4].color, Plox::Color(1, 2, 3, 4));
    // The fill commands used their own colour and mode, so Flush must put back the target's values
    // afterwards.
    EXPECT_EQ(target.pen, Plox::Color(9, 9, 9, 9));
    EXPECT_EQ(target.drawMode, 0);
}

TEST(FontRenderQueueTest, ThePoolHoldsAtMost4096Draws)
{
    Platform::AutoCrit lock(FontRenderQueue::Lock());
    FontRenderQueue& queue = FontRenderQueue::Instance();
    queue.Begin();
    for (int i = 0; i < FontRenderQueue::kPoolSize; ++i)
    {
        ASSERT_TRUE(queue.Add(Command(1, i), 0));
    }
    // A full pool refuses the draw and leaves the count as it was.
    EXPECT_FALSE(queue.Add(Command(1, 0), 0));
    EXPECT_EQ(queue.Count(), FontRenderQueue::kPoolSize);
    queue.Begin();
    EXPECT_EQ(queue.Count(), 0);
    PloxTest::RecordingTextTarget target;
    queue.Flush(target);
    EXPECT_TRUE(target.regions.empty());
}

} // namespace
