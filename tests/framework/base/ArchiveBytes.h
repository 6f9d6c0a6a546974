#pragma once

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// Binary-archive round trips for value types whose archive body is their raw components.
namespace ArchiveBytes
{

// Writes the value with a binary archive and returns the archive's bytes.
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

// The last count values of type V in the archive: an object's body follows its class header.
template <typename V> std::vector<V> Tail(const std::string& bytes, std::size_t count)
{
    std::vector<V> out(count);
    EXPECT_GE(bytes.size(), count * sizeof(V));
    if (bytes.size() >= count * sizeof(V))
    {
        std::memcpy(out.data(), bytes.data() + bytes.size() - count * sizeof(V), count * sizeof(V));
    }
    return out;
}

} // namespace ArchiveBytes
