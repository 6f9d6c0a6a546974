#include "framework/graphics/ImageHost.h"

#include "framework/base/ImageLib.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PalettisedLoad.h"

#include <atomic>

namespace Plox
{
namespace
{

std::atomic<ImageHost*> gInstalledHost{nullptr};

} // namespace

ImageHost& GetImageHost()
{
    ImageHost* host = gInstalledHost.load();
    return host != nullptr ? *host : GetDefaultImageHost();
}

void SetImageHost(ImageHost* host)
{
    gInstalledHost.store(host);
    SetMemoryImageHost(host);
}

DefaultImageHost& GetDefaultImageHost()
{
    // Never destroyed: images that live until exit still find it.
    static DefaultImageHost* host = new DefaultImageHost();
    return *host;
}

std::unique_ptr<DDImage> ImageHost::LoadImage(const std::string& path, bool commit)
{
    ImageLib::ImagePtr decoded = ImageLib::GetImage(path, true);
    if (!decoded && (path.rfind("../", 0) == 0 || path.rfind("..\\", 0) == 0))
    {
        decoded = ImageLib::GetImage(path.substr(3), true);
    }
    if (!decoded)
    {
        return nullptr;
    }
    std::unique_ptr<DDImage> image = CreateImage();
    image->mName = path;
    const int width = decoded->GetWidth();
    const int height = decoded->GetHeight();
    // An indexed file's picture palettised at once becomes the image's palette as it is.
    if (const ImageLib::PaletteForm* form = decoded->GetPaletteForm();
        form != nullptr && form->indices && PalettisedLoadScope::Active())
    {
        image->AdoptPaletteForm(decoded->ReleasePaletteForm(), width, height);
        return image;
    }
    // The decoded array becomes the image's own (same layout, guard slot included): no copy.
    decoded->GetBits();
    std::unique_ptr<ImageLib::PaletteForm> paletteForm = decoded->ReleasePaletteForm();
    image->AdoptBits(decoded->ReleaseBits(), width, height, false);
    // An indexed file's palette form spares palettising the pixels again, if asked for
    // before they change, and its counts spare their analysis.
    image->OfferPaletteForm(std::move(paletteForm));
    if (commit)
    {
        image->AnalysePixels();
    }
    return image;
}

std::unique_ptr<DDImage> ImageHost::CopyImage(const MemoryImage& image)
{
    std::unique_ptr<DDImage> copy = CreateImage();
    // GetBits only brings the pixels into memory (from a palette or a
    // surface); the picture itself does not change.
    auto& source = const_cast<MemoryImage&>(image);
    const int width = source.GetWidth();
    const int height = source.GetHeight();
    if (width > 0 && height > 0)
    {
        copy->SetBits(source.GetBits(), width, height, false);
    }
    else
    {
        // A picture without pixels keeps its size too (a glyph strip whose
        // widths all scaled to nothing is 0 wide but as tall as its glyphs).
        copy->Create(width, height);
    }
    copy->CopyAttributes(image);
    return copy;
}

DefaultImageHost::DefaultImageHost()
{
    mDisplay.SetPixelFormat(32, 0xFF0000, 0x00FF00, 0x0000FF);
}

DefaultImageHost::~DefaultImageHost()
{
    // Entries may still hold images that unregister from this host.
    std::lock_guard lock(mLock);
    mShared.Clear();
}

SharedImageHandle DefaultImageHost::GetSharedImage(const std::string& path, const std::string& variant,
                                                   bool* isNew)
{
    // The display's lock: the loader thread and the main thread both reach
    // the table.
    std::lock_guard lock(GetDisplayLock());
    return mShared.Get(path, variant, isNew,
                       [this](const std::string& name) -> std::unique_ptr<Image>
                       {
                           if (!name.empty() && name[0] == '!')
                           {
                               return CreateImage();
                           }
                           return LoadImage(name, false);
                       });
}

void DefaultImageHost::PurgeSharedImages()
{
    std::lock_guard lock(GetDisplayLock());
    mShared.Purge();
}

std::unique_ptr<DDImage> DefaultImageHost::CreateImage()
{
    return std::make_unique<DDImage>(nullptr);
}

} // namespace Plox
