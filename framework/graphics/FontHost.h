#pragma once

#include "framework/graphics/SharedImageHandle.h"

#include <memory>
#include <string>

namespace Plox
{

class Image;
class MemoryImage;

// What image fonts need of the application: the shared pictures their layers draw from,
// the fatal-error box that shows descriptor errors, and the glyph images they make for
// scaled sizes and copies. The application implements it; without one the default host
// serves (shared images from the image host, errors to the log).
class FontHost
{
public:
    virtual ~FontHost() = default;

    // The shared image of path and variant (see ImageHost::GetSharedImage).
    virtual SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant,
                                             bool* isNew = nullptr) = 0;
    // Shows a fatal error to the player (caption "FATAL ERROR"); returns when it is closed.
    virtual void ShowFatalError(const std::string& message) = 0;
    // A new empty image the font draws scaled glyphs into.
    virtual std::unique_ptr<MemoryImage> CreateImage();
    // A new image of the same size holding the same pixels, cel layout and animation.
    virtual std::unique_ptr<MemoryImage> CopyImage(const MemoryImage& image);
};

// Shared images through the installed image host; fatal errors are written to the log.
class DefaultFontHost : public FontHost
{
public:
    SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant,
                                     bool* isNew = nullptr) override;
    void ShowFatalError(const std::string& message) override;
};

// The host fonts use when they are given none.
FontHost& GetDefaultFontHost();

} // namespace Plox
