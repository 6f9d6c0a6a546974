// The parts a full-screen present copies: every pixel that changed over the last two presents
// (or carries a cursor mark) exactly once — nothing left out, nothing copied twice.
#include "framework/graphics/FlipDamage.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{

using Platform::Rect;

constexpr int kSize = 48;

// How many of the rectangles hold each pixel of a kSize x kSize grid.
std::vector<int> Coverage(const std::vector<Rect>& rects)
{
    std::vector<int> count(kSize * kSize, 0);
    for (const Rect& r : rects)
    {
        for (int y = r.y; y < r.Bottom(); ++y)
        {
            for (int x = r.x; x < r.Right(); ++x)
            {
                ++count[y * kSize + x];
            }
        }
    }
    return count;
}

struct PartsCase
{
    const char* name;
    std::vector<Rect> last;
    std::vector<Rect> change;
    std::vector<Rect> backMarks;
};

TEST(FlipDamageTest, PartsHoldEveryChangedPixelOnce)
{
    const PartsCase cases[] = {
        {"same area twice", {{4, 4, 20, 30}}, {{4, 4, 20, 30}}, {}},
        {"one inside the other", {{2, 2, 40, 40}}, {{10, 12, 5, 6}}, {}},
        {"overlapping corners", {{0, 0, 20, 20}}, {{10, 10, 20, 20}}, {}},
        {"apart", {{0, 0, 5, 5}}, {{30, 30, 5, 5}}, {}},
        {"cursor marks across both", {{5, 5, 20, 10}}, {{10, 8, 20, 10}}, {{0, 0, 12, 12}, {8, 6, 30, 3}, {8, 6, 30, 3}}},
        {"a cross", {{20, 0, 8, 48}}, {{0, 20, 48, 8}}, {{18, 18, 12, 12}}},
        {"nothing new", {{3, 3, 10, 10}}, {}, {}},
        // A glow's rim: four strips round a middle that stays, changed at both presents.
        {"a rim twice", {{8, 8, 30, 4}, {8, 34, 30, 4}, {8, 12, 4, 22}, {34, 12, 4, 22}},
         {{8, 8, 30, 4}, {8, 34, 30, 4}, {8, 12, 4, 22}, {34, 12, 4, 22}}, {{20, 20, 12, 12}}},
        {"parts overlapping each other", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{2, 2, 3, 3}, {8, 0, 10, 4}}, {}},
    };
    for (const PartsCase& c : cases)
    {
        Plox::FlipDamage damage;
        std::vector<Rect> parts;
        // Two flipped presents make the back buffer's content known.
        damage.BackBufferRefreshed(c.last);
        damage.Flipped(parts);
        damage.BackBufferRefreshed(c.last);
        damage.Flipped(parts);
        for (const Rect& mark : c.backMarks)
        {
            damage.NoteOnBack(mark);
        }
        ASSERT_TRUE(damage.PlanBackCopy(c.change, parts)) << c.name;
        std::vector<Rect> changed = c.last;
        changed.insert(changed.end(), c.change.begin(), c.change.end());
        changed.insert(changed.end(), c.backMarks.begin(), c.backMarks.end());
        const std::vector<int> wanted = Coverage(changed);
        const std::vector<int> copied = Coverage(parts);
        for (int i = 0; i < kSize * kSize; ++i)
        {
            ASSERT_EQ(copied[i], wanted[i] > 0 ? 1 : 0) << c.name << " at " << i % kSize << "," << i / kSize;
        }

        // The window takes this present's change and the cursor marks of both buffers, once each.
        damage.BackBufferRefreshed(c.change);
        for (const Rect& mark : c.backMarks)
        {
            damage.NoteOnPrimary(mark);
        }
        ASSERT_TRUE(damage.Flipped(parts)) << c.name;
        std::vector<Rect> sent = c.change;
        sent.insert(sent.end(), c.backMarks.begin(), c.backMarks.end());
        const std::vector<int> wantedSent = Coverage(sent);
        const std::vector<int> sentParts = Coverage(parts);
        for (int i = 0; i < kSize * kSize; ++i)
        {
            ASSERT_EQ(sentParts[i], wantedSent[i] > 0 ? 1 : 0) << c.name << " sent at " << i % kSize << ","
                                                               << i / kSize;
        }
    }
}

} // namespace
