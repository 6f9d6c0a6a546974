/*
 * Saves matrices and vectors with Boost binary archives and checks both the stored float order and
 * that loading gives an equal value back. The layout checks look at the tail of the archive, so
 * they do not depend on the length of the class header before it.
 */
#include "framework/base/PloxMatrix3.h"
#include "framework/base/PloxTransform2D.h"
#include "framework/base/PloxVector.h"
#include "framework/base/cMatrix4x4.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Writes the value with a binary archive and returns the archive's bytes.
template <typename T> std::string Save(const T& value)
{
    std::ostringstream stream;
    {
        // The inner scope destroys the archive before the bytes are taken, so whatever it still
        // holds has reached the stream. Load must pass the same no_header flag, or it would look
        // for a header that was not written.
        boost::archive::binary_oarchive ar(stream, boost::archive::no_header);
        ar << value;
    }
    return stream.str();
}

template <typename T> T Load(const std::string& bytes)
{
    std::istringstream stream(bytes);
    boost::archive::binary_iarchive ar(stream, boost::archive::no_header);
    T value;
    ar >> value;
    return value;
}

// The last count floats of the archive: the object's body follows its class header.
std::vector<float> TailFloats(const std::string& bytes, std::size_t count)
{
    std::vector<float> out(count);
    EXPECT_GE(bytes.size(), count * sizeof(float));
    // Copying bytes avoids reading floats at an address that may not be aligned for them.
    std::memcpy(out.data(), bytes.data() + bytes.size() - count * sizeof(float), count * sizeof(float));
    return out;
}

TEST(MathArchiveTest, MatricesAreNineOrSixteenFloatsInElementOrder)
{
    Plox::PloxMatrix3 m;
    for (int i = 0; i < 9; ++i)
    {
        // Row by row numbering: i = 5 lands in m[1][2] as 5.5. Distinct values make a transposed
        // or swapped element visible.
        m.m[i / 3][i % 3] = static_cast<float>(i) + 0.5f;
    }
    const std::string bytes = Save(m);
    EXPECT_EQ((std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f}),
              TailFloats(bytes, 9));
    EXPECT_TRUE(Load<Plox::PloxMatrix3>(bytes).Equals(m));

    const Plox::PloxTransform2D t(m);
    // The transform must end in the same nine floats as the plain matrix it was built from.
    EXPECT_EQ(TailFloats(bytes, 9), TailFloats(Save(t), 9));
    EXPECT_TRUE(Load<Plox::PloxTransform2D>(Save(t)).Equals(m));

    cMatrix4x4 q;
    for (int i = 0; i < 16; ++i)
    {
        q.m[i / 4][i % 4] = static_cast<float>(i);
    }
    // For 16 elements the numbers 0 to 15 double as their expected positions.
    const std::vector<float> tail = TailFloats(Save(q), 16);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(static_cast<float>(i), tail[i]);
    }
    EXPECT_TRUE(Load<cMatrix4x4>(Save(q)) == q);
}

TEST(MathArchiveTest, VectorsAreTheirComponentsInOrder)
{
    const Plox::PloxVector2 v(1.25f, -2.5f);
    // The components differ in size and sign, so a swap would show.
    EXPECT_EQ((std::vector<float>{1.25f, -2.5f}), TailFloats(Save(v), 2));
    EXPECT_EQ(v, Load<Plox::PloxVector2>(Save(v)));

    const Plox::PloxVector3 w(1, 2, 3);
    EXPECT_EQ((std::vector<float>{1, 2, 3}), TailFloats(Save(w), 3));
    EXPECT_EQ(w, Load<Plox::PloxVector3>(Save(w)));
}

} // namespace
