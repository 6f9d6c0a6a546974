/*
 * Checks which input records a queue accepts, refuses or merges, and that they come out in arrival
 * order. Offer returns whether the record was queued, and the answer depends on what is waiting at
 * that moment, so taking or clearing records changes what is accepted next. The last test checks
 * that signed values survive being packed into one unsigned number.
 */
#include "framework/app/InputQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Plox::InputQueue;
using Plox::InputRecord;
namespace Msg = Plox::InputMessage;

InputRecord Message(std::uint32_t message, std::uint32_t wParam = 0)
{
    return InputRecord{Plox::kMainWindow, message, wParam, 0};
}

std::vector<std::uint32_t> Messages(const InputQueue& queue)
{
    std::vector<std::uint32_t> out;
    for (const InputRecord& record : queue.Records())
        out.push_back(record.message);
    return out;
}

TEST(InputQueueTest, TimersInARowMakeOneRecordButTimersBetweenOtherInputAllStay)
{
    InputQueue queue;
    // Ten offers leave one record, because a timer is refused while the last record in the queue
    // is a timer.
    for (int i = 0; i < 10; ++i)
        queue.Offer(Message(Msg::Timer));
    EXPECT_EQ(queue.Size(), 1u);

    queue.Offer(Message(Msg::KeyDown, 'A'));
    // The key is now last, so a timer queues again although an older one still waits at the front.
    // The next offer finds a timer last and is refused.
    EXPECT_TRUE(queue.Offer(Message(Msg::Timer)));
    EXPECT_FALSE(queue.Offer(Message(Msg::Timer)));
    EXPECT_EQ(Messages(queue), (std::vector<std::uint32_t>{Msg::Timer, Msg::KeyDown, Msg::Timer}));

    // Once the loop took the timer, the next one queues again.
    queue.Clear();
    queue.Offer(Message(Msg::Timer));
    ASSERT_TRUE(queue.TakeFront().has_value());
    EXPECT_TRUE(queue.Offer(Message(Msg::Timer)));
}

TEST(InputQueueTest, NothingQueuesBehindAClose)
{
    InputQueue queue;
    queue.Offer(Message(Msg::KeyDown, 'A'));
    EXPECT_TRUE(queue.Offer(Message(Msg::Close)));
    // The list holds Close itself, so a second close is refused like the other input.
    for (const std::uint32_t message : {Msg::KeyDown, Msg::Char, Msg::LButtonDown, Msg::Close, Msg::Timer})
        EXPECT_FALSE(queue.Offer(Message(message))) << message;
    EXPECT_EQ(Messages(queue), (std::vector<std::uint32_t>{Msg::KeyDown, Msg::Close}));
    // Taking the close opens the queue again.
    queue.TakeFront();
    queue.TakeFront();
    EXPECT_TRUE(queue.Offer(Message(Msg::KeyDown, 'B')));
}

TEST(InputQueueTest, ColourAndDisplayChangesCoalesceWhileOneIsQueued)
{
    InputQueue queue;
    EXPECT_TRUE(queue.Offer(Message(Msg::DisplayChange)));
    queue.Offer(Message(Msg::KeyDown, 'A'));
    // Unlike a timer, this is refused even with a key in between: a change waiting anywhere in the
    // queue is enough. A colour change is held back by a waiting display change too, so the two
    // count as one kind.
    EXPECT_FALSE(queue.Offer(Message(Msg::DisplayChange)));
    EXPECT_FALSE(queue.Offer(Message(Msg::SysColorChange)));
    EXPECT_EQ(queue.Size(), 2u);
    // The first one taken, a new change queues.
    const auto front = queue.TakeFront();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->message, Msg::DisplayChange);
    EXPECT_TRUE(queue.Offer(Message(Msg::SysColorChange)));
}

TEST(InputQueueTest, TakesInArrivalOrderAndNothingFromAnEmptyQueue)
{
    InputQueue queue;
    EXPECT_FALSE(queue.TakeFront().has_value());
    queue.Offer(Message(Msg::KeyDown, 1));
    queue.Offer(Message(Msg::KeyUp, 2));
    // The result is used without a check for empty, which holds because two records were queued
    // just above.
    EXPECT_EQ(queue.TakeFront()->wParam, 1u);
    EXPECT_EQ(queue.TakeFront()->wParam, 2u);
    EXPECT_TRUE(queue.Empty());
}

TEST(InputRecordTest, PointsAndWheelTurnsKeepTheirSigns)
{
    // Negative values pass through an unsigned 32 bit number here, so unpacking has to restore the
    // sign; otherwise -5 would come back as a large positive number.
    const std::uint32_t point = Plox::PackPoint(-5, 700);
    EXPECT_EQ(Plox::PointX(point), -5);
    EXPECT_EQ(Plox::PointY(point), 700);
    EXPECT_EQ(Plox::WheelDelta(Plox::PackWheel(-240, 0x8)), -240);
    EXPECT_EQ(Plox::PackWheel(120, 0x1) & 0xFFFFu, 0x1u);
}

} // namespace
