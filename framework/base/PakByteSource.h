#pragma once

#include "platform/ByteSource.h"

#include <memory>
#include <string>

namespace Plox
{

// Opens a game data file for reading through the file layer: from a mounted
// pack when it holds the path, else from the disk (backslashes and any letter
// case allowed). Null when neither has it. The file closes with the source.
// Image and sound decoders read every file through this one function.
std::unique_ptr<Platform::ByteSource> OpenPakByteSource(const std::string& path);

} // namespace Plox
