/*
 * Shared-image requests and the 3-D query are forwarded to whatever GetImageHost returns at the
 * moment of the call, with nothing cached here, while private files bypass that host through
 * LoadMemoryImage.
 */
#include "framework/graphics/DefaultResourceHost.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/MemoryImage.h"

namespace Plox
{

SharedImageHandle DefaultResourceHost::GetSharedImage(const std::string& path, const std::string& variant,
                                                      bool* isNew)
{
    return GetImageHost().GetSharedImage(path, variant, isNew);
}

std::unique_ptr<MemoryImage> DefaultResourceHost::LoadImageFile(const std::string& path, bool commit)
{
    return LoadMemoryImage(path, commit);
}

bool DefaultResourceHost::Is3DActive() const
{
    return GetImageHost().Is3DActive();
}

// Null for every path, so a caller has to test the result before using the font.
std::unique_ptr<Font> DefaultResourceHost::CreateImageFont(const std::string& /*path*/,
                                                           MemoryImage* /*stripImage*/)
{
    return nullptr;
}

// Reports success without touching the font or its tags.
bool DefaultResourceHost::FinishImageFont(Font& /*font*/, const std::vector<std::string>& /*tags*/)
{
    return true;
}

boost::shared_ptr<PFX::pfxParticleSystem>
DefaultResourceHost::CreateParticleSystem(const std::string& /*id*/, const std::string& /*path*/)
{
    return {};
}

} // namespace Plox
