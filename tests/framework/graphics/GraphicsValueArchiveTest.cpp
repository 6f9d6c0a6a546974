#include "framework/graphics/Color.h"
#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{

template <typename T> std::string Save(const T& value)
{
    std::ostringstream stream;
    {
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

// The last count values of type V in the archive: the object's body follows its class header.
template <typename V> std::vector<V> Tail(const std::string& bytes, std::size_t count)
{
    std::vector<V> out(count);
    EXPECT_GE(bytes.size(), count * sizeof(V));
    std::memcpy(out.data(), bytes.data() + bytes.size() - count * sizeof(V), count * sizeof(V));
    return out;
}

TEST(GraphicsValueArchiveTest, ComponentsInDeclaredOrder)
{
    const Plox::Color c(10, 20, 30, 40);
    EXPECT_EQ((std::vector<std::int32_t>{10, 20, 30, 40}), Tail<std::int32_t>(Save(c), 4));
    EXPECT_EQ(c, Load<Plox::Color>(Save(c)));

    const Plox::TRect<float> r(1.5f, 2.5f, 3.5f, 4.5f);
    EXPECT_EQ((std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f}), Tail<float>(Save(r), 4));
    EXPECT_EQ(r, Load<Plox::TRect<float>>(Save(r)));

    const Plox::TPoint<int> p(-3, 7);
    EXPECT_EQ((std::vector<std::int32_t>{-3, 7}), Tail<std::int32_t>(Save(p), 2));
    EXPECT_EQ(p, Load<Plox::TPoint<int>>(Save(p)));
}

} // namespace
