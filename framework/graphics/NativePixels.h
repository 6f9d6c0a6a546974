#pragma once

#include <cstdint>

namespace Plox
{

class NativeDisplay;

// ARGB pixels to the display's native ones, as MemoryImage::GetNativeBits makes them (the
// vector form where there is one): a copy can convert what it draws without a native copy of
// the whole image.
void ConvertToNative(const NativeDisplay& display, const std::uint32_t* argb, int count, std::uint32_t* out);

} // namespace Plox
