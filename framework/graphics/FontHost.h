#pragma once

#include "framework/graphics/SharedImageHandle.h"

#include <memory>
#include <string>

namespace Plox
{

class MemoryImage;

// What image fonts need of the application: the shared pictures their layers draw from,
// the glyph images they make for scaled sizes and copies, and the fatal-error box that
// shows descriptor errors. Every operation has a default: images come from the installed
// image host (display images) and errors go to the log. The resource host is a font host,
// so fonts made by the resource manager show their errors through the application.
class FontHost
{
public:
    virtual ~FontHost() = default;

    // The shared image of path and variant (see ImageHost::GetSharedImage).
    virtual SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant,
                                             bool* isNew = nullptr);
    // Shows a fatal error to the player (caption "FATAL ERROR"); returns when it is closed.
    virtual void ShowFatalError(const std::string& message);
    // A new empty image the font draws scaled glyphs into.
    virtual std::unique_ptr<MemoryImage> CreateImage();
    // A new image of the same size holding the same pixels, cel layout and animation.
    virtual std::unique_ptr<MemoryImage> CopyImage(const MemoryImage& image);
    // The vertical resolution system fonts made for the application turn point sizes
    // into pixels with. The game's frame is drawn at a fixed size whatever the monitor,
    // so the default is the classic 96 dots per inch.
    virtual int GetScreenDotsPerInch() const;
};

// The host fonts use when they are given none.
FontHost& GetDefaultFontHost();

} // namespace Plox
