/*
 * Saves matrices, a transform and vectors, then checks both the raw floats that end the archive
 * and the value loaded back. Checking the bytes as well catches a changed element order that
 * saving and loading would undo between them.
 */
#include "framework/base/PloxMatrix3.h"
#include "framework/base/PloxTransform2D.h"
#include "framework/base/PloxVector.h"
#include "framework/base/cMatrix4x4.h"

#include "ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using ArchiveBytes::Load;
using ArchiveBytes::Save;
using ArchiveBytes::Tail;

TEST(MathArchiveTest, MatricesAreNineOrSixteenFloatsInElementOrder)
{
    Plox::PloxMatrix3 m;
    for (int i = 0; i < 9; ++i)
    {
        // Row is i / 3 and column is i % 3, so i = 5 puts 5.5 in m[1][2]. Each element gets its
        // own value, so a transposed order shows.
        m.m[i / 3][i % 3] = static_cast<float>(i) + 0.5f;
    }
    const std::string bytes = Save(m);
    EXPECT_EQ((std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f}),
              Tail<float>(bytes, 9));
    EXPECT_TRUE(Load<Plox::PloxMatrix3>(bytes).Equals(m));

    const Plox::PloxTransform2D t(m);
    // A transform built from the matrix must end in the same nine floats.
    EXPECT_EQ(Tail<float>(bytes, 9), Tail<float>(Save(t), 9));
    EXPECT_TRUE(Load<Plox::PloxTransform2D>(Save(t)).Equals(m));

    cMatrix4x4 q;
    for (int i = 0; i < 16; ++i)
    {
        q.m[i / 4][i % 4] = static_cast<float>(i);
    }
    const std::vector<float> tail = Tail<float>(Save(q), 16);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(static_cast<float>(i), tail[i]);
    }
    EXPECT_TRUE(Load<cMatrix4x4>(Save(q)) == q);
}

TEST(MathArchiveTest, VectorsAreTheirComponentsInOrder)
{
    // These values are exact in binary floating point, so plain equality works.
    const Plox::PloxVector2 v(1.25f, -2.5f);
    EXPECT_EQ((std::vector<float>{1.25f, -2.5f}), Tail<float>(Save(v), 2));
    EXPECT_EQ(v, Load<Plox::PloxVector2>(Save(v)));

    const Plox::PloxVector3 w(1, 2, 3);
    EXPECT_EQ((std::vector<float>{1, 2, 3}), Tail<float>(Save(w), 3));
    EXPECT_EQ(w, Load<Plox::PloxVector3>(Save(w)));
}

} // namespace
