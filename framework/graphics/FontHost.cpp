/*
 * Passes each image request on to the installed image host and puts error text in the log, so a
 * font given no application host can still load and report.
 */
#include "framework/graphics/FontHost.h"

#include "framework/base/Log.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageHost.h"

namespace Plox
{

SharedImageHandle FontHost::GetSharedImage(const std::string& path, const std::string& variant, bool* isNew)
{
    return GetImageHost().GetSharedImage(path, variant, isNew);
}

void FontHost::ShowFatalError(const std::string& message)
{
    // Passed as an argument, not as the format, so a percent sign in the message prints as it is.
    WriteLog("%s", message.c_str());
}

std::unique_ptr<MemoryImage> FontHost::CreateImage()
{
    return GetImageHost().CreateImage();
}

std::unique_ptr<MemoryImage> FontHost::CopyImage(const MemoryImage& image)
{
    return GetImageHost().CopyImage(image);
}

int FontHost::GetScreenDotsPerInch() const
{
    return 96;
}

FontHost& GetDefaultFontHost()
{
    static FontHost host;
    return host;
}

} // namespace Plox
