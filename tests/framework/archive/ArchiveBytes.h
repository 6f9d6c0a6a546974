#pragma once

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// Round trips through the save archive pair for value types whose archive body
// is their raw components: the bytes checked are the bytes a save file holds.
namespace ArchiveBytes
{

// Writes the value with the save archive and returns the archive's bytes.
template <typename T> std::string Save(const T& value)
{
    std::ostringstream stream;
    {
        Plox::BinaryOArchive ar(stream);
        ar << value;
    }
    return stream.str();
}

template <typename T> T Load(const std::string& bytes)
{
    Plox::BinaryIArchive ar(bytes.data(), bytes.size());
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
