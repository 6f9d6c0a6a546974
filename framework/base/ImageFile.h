#pragma once

#include "platform/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where the image decoders get their bytes.
namespace ImageLib
{

using Platform::ByteSource;

// One byte; -1 at the end of the data.
int ReadByte(Platform::ByteSource& source);
// Everything left, up to `limit` bytes; false when there is more.
bool ReadAll(Platform::ByteSource& source, std::vector<std::uint8_t>& out, std::size_t limit);

// Opens a file for reading through the file layer (packs or the disk); null
// when it cannot be opened. The file is closed with the source.
std::unique_ptr<Platform::ByteSource> OpenImageFile(const std::string& path);

} // namespace ImageLib
