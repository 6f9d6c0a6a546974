// The riddle chest's pictures drawn apart from the kinds: the signs that light up.
#include "RiddleData.h"

#include <cstdint>

namespace
{
constexpr std::uint32_t kLitSign = 0xFFF4D03Au;
} // namespace

ImageLib::ImagePtr RiddlePicture(const std::string& name)
{
    const std::string sign = "IMAGE_DUNGEON_RIDDLE_SIGN_0";
    if (name.rfind(sign, 0) != 0 || name.size() != sign.size() + 1)
        return nullptr;
    return NamedSolid("RIDDLE " + name.substr(sign.size()) + " SOLVED", RiddleSignWidth, RiddleSignHeight,
                      kLitSign);
}
