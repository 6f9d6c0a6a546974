// The riddle chest's pictures drawn apart from the kinds: the teeth, their letter strip, and the
// signs that light up.
#include "RiddleData.h"

#include "../SamplePictures.h"

#include <cstdint>

namespace
{
constexpr std::uint32_t kLitSign = 0xFFF4D03Au;
constexpr std::uint32_t kStone = 0xFF6E665Cu;
constexpr std::uint32_t kStoneEdge = 0xFF000000u;
// The strip is drawn as the things a player clicks are: green in a white frame.
constexpr std::uint32_t kClickGreen = 0xFF2E8B4Au;
constexpr std::uint32_t kClickFrame = 0xFFFFFFFFu;
constexpr int kClickFrameWidth = 2;
// The width of the part of a tooth its name is written in, from its left edge.
constexpr int kToothNameWidth = 50;

void FillRect(ImageLib::Image& picture, int left, int top, int width, int height, std::uint32_t colour, int frame,
              std::uint32_t frameColour)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
        {
            const bool edge = x < left + frame || y < top + frame || x >= left + width - frame ||
                              y >= top + height - frame;
            picture.GetBits()[y * picture.GetWidth() + x] = edge ? frameColour : colour;
        }
}

// A tooth: stone with its name in its top left corner. The scene lays its letter strip over its
// lower part.
ImageLib::ImagePtr Tooth(const std::string& name)
{
    ImageLib::ImagePtr picture = Solid(RiddleToothWidth, RiddleToothHeight, kStone);
    FillRect(*picture, 0, 0, RiddleToothWidth, RiddleToothHeight, kStone, 1, kStoneEdge);
    // In the tooth's top left corner, within its left part: the tutorial's arrow points at the
    // third tooth's letter from above on the right and stays clear of it.
    WriteNameAt(*picture, name, NamePlace::TopLeft, kToothNameWidth);
    return picture;
}

// A tooth's letter strip, where the screen writes the tooth's letter and takes its clicks, drawn
// as the part of the tooth a player clicks.
ImageLib::ImagePtr Strip()
{
    ImageLib::ImagePtr picture = Solid(RiddleStripWidth, RiddleStripHeight, kClickGreen);
    FillRect(*picture, 0, 0, RiddleStripWidth, RiddleStripHeight, kClickGreen, kClickFrameWidth, kClickFrame);
    return picture;
}
} // namespace

ImageLib::ImagePtr RiddlePicture(const std::string& name)
{
    if (name.rfind("IMAGE_DUNGEON_RIDDLE_TOOTH_", 0) == 0)
        return Tooth(name);
    if (name == "IMAGE_DUNGEON_RIDDLE_WHEEL")
        return Strip();
    const std::string sign = "IMAGE_DUNGEON_RIDDLE_SIGN_0";
    if (name.rfind(sign, 0) != 0 || name.size() != sign.size() + 1)
        return nullptr;
    return NamedSolid("RIDDLE " + name.substr(sign.size()) + " SOLVED", RiddleSignWidth, RiddleSignHeight,
                      kLitSign);
}
