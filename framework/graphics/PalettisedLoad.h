#pragma once

// Whether the image the current thread loads next is palettised as soon as it is read (the
// resource manager converts most of its pictures at once). While a scope says so, an image
// decoded from an indexed file takes the decoder's palette form as its palette and indices
// (ImageHost::LoadImage): its 32-bit pixels are never made only to be palettised again.
namespace Plox
{

class PalettisedLoadScope
{
public:
    explicit PalettisedLoadScope(bool palettised);
    ~PalettisedLoadScope();
    PalettisedLoadScope(const PalettisedLoadScope&) = delete;
    PalettisedLoadScope& operator=(const PalettisedLoadScope&) = delete;

    // True inside a scope made with `palettised` set, on this thread.
    static bool Active();

private:
    bool mOuter;
};

} // namespace Plox
