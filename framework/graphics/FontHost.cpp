#include "framework/graphics/FontHost.h"

#include "framework/base/Log.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/MemoryImage.h"

namespace Plox
{

std::unique_ptr<MemoryImage> FontHost::CreateImage()
{
    return std::make_unique<MemoryImage>();
}

std::unique_ptr<MemoryImage> FontHost::CopyImage(const MemoryImage& image)
{
    return std::make_unique<MemoryImage>(image);
}

SharedImageHandle DefaultFontHost::GetSharedImage(const std::string& path, const std::string& variant,
                                                  bool* isNew)
{
    return GetImageHost().GetSharedImage(path, variant, isNew);
}

void DefaultFontHost::ShowFatalError(const std::string& message)
{
    WriteLog("%s", message.c_str());
}

FontHost& GetDefaultFontHost()
{
    static DefaultFontHost host;
    return host;
}

} // namespace Plox
