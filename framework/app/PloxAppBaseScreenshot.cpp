// The screenshot key's work: the current frame as the next numbered PNG file
// in "_screenshots" of the user data folder.
#include "framework/app/PloxAppBase.h"

#include "framework/app/ScreenshotNames.h"

#include "framework/base/ImageLib.h"
#include "framework/base/UserDataDir.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"

#include "platform/AtomicFile.h"
#include "platform/Device3D.h"
#include "platform/Paths.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace Plox
{

std::string PloxAppBase::TakeScreenshot()
{
    if (mDisplay == nullptr || mDisplay->GetScreenImage() == nullptr)
    {
        return {};
    }
    if (GetUserDataDir().empty())
    {
        // No folder of the player's (none, or it was forgotten): nothing is written beside the data.
        return {};
    }
    const std::string folder = GetUserDataDir() + "_screenshots";
    if (!Platform::MakeFolderPath(folder, 0700))
    {
        return {};
    }
    const std::string path = folder + "/" + ScreenshotFileName(NextScreenshotNumber(folder));

    // The frame as 0xAARRGGBB rows: read back from the device on the 3-D
    // path (the screen image holds no pixels there), else the screen image's.
    DDImage* screen = mDisplay->GetScreenImage();
    const int width = screen->GetWidth();
    const int height = screen->GetHeight();
    if (width <= 0 || height <= 0)
    {
        return {};
    }
    const std::size_t count = std::size_t(width) * std::size_t(height);
    auto pixels = std::make_unique<std::uint32_t[]>(count);
    std::uint32_t* out = pixels.get();
    bool read = false;
    if (mDisplay->mb3DActive && mDisplay->GetRenderer() != nullptr)
    {
        read = mDisplay->GetDevice3D().ReadTarget(Platform::Rect3D{0, 0, width, height}, out, width * 4);
    }
    else if (const std::uint32_t* bits = screen->GetBits())
    {
        std::memcpy(out, bits, count * 4);
        read = true;
    }
    if (!read)
    {
        return {};
    }
    // The pictures are opaque frames.
    for (std::size_t i = 0; i < count; ++i)
    {
        out[i] |= 0xFF000000u;
    }
    const ImageLib::Image frame(width, height, std::move(pixels));
    // Written in one step through the folder this copy locked, and not at all once the user data
    // folder's name leads elsewhere.
    std::string bytes;
    const bool written = ImageLib::EncodePNGImage(frame, bytes) &&
                         Platform::WriteFileAtomically(path, bytes.data(), bytes.size());
    // The time spent saving is not caught up.
    ResetTiming(true);
    return written ? path : std::string();
}

} // namespace Plox
