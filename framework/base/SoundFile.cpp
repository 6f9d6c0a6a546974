/*
 * Passes the name unchanged to the pak layer and returns its result.
 */
#include "framework/base/SoundFile.h"

#include "framework/base/PakByteSource.h"

namespace Plox
{

std::shared_ptr<Platform::ByteSource> OpenSoundFile(const std::string& name)
{
    return OpenPakByteSource(name);
}

} // namespace Plox
