#pragma once

#include "platform/ByteSource.h"

#include <memory>
#include <string>

namespace Plox
{

// Opens a sound file for reading as the game's data names it (backslashes
// allowed); null when it cannot be opened. The sound readers read every file
// through this one seam.
std::shared_ptr<Platform::ByteSource> OpenSoundFile(const std::string& name);

} // namespace Plox
