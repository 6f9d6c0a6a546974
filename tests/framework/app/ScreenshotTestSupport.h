#pragma once

#include "framework/base/ImageLib.h"

#include "platform/Display2D.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace AppTest
{

// How many pixels of a picture of the frame's size differ in colour from the
// frame the display showed (alpha is not compared).
inline int CountDifferingPixels(const std::uint32_t* picture, const Platform::PresentedFrame& frame)
{
    int differing = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if ((picture[std::size_t(y) * std::size_t(frame.width) + std::size_t(x)] & 0xFFFFFFu) !=
                (frame.At(x, y) & 0xFFFFFFu))
                ++differing;
    return differing;
}

// Reads the picture at `path` and checks that it is the frame: same size,
// same colours. Null (with a failure) when it cannot be read or is not.
inline ImageLib::ImagePtr ReadPictureOfFrame(const std::string& path, const Platform::PresentedFrame& frame)
{
    ImageLib::ImagePtr picture = ImageLib::ReadPNGImage(path);
    EXPECT_NE(picture, nullptr) << path;
    if (picture == nullptr || picture->GetWidth() != frame.width || picture->GetHeight() != frame.height)
    {
        ADD_FAILURE() << "the picture does not have the frame's size";
        return nullptr;
    }
    EXPECT_EQ(CountDifferingPixels(picture->GetBits(), frame), 0);
    return picture;
}

} // namespace AppTest
