#pragma once

#include <string>

namespace PFX
{

struct TPfxParticleSystemInfo;

// Reads a particle description file (".psi": a save archive holding one
// description, class versions 0 to 4; the files of 32-bit builds of the
// serialization library at version 5 read too) through the file layer, from a
// mounted pack or the disk. False when neither holds the file or its archive is
// damaged, truncated, oversized or of a newer library; the description is then
// left as it was.
bool LoadParticleSystemInfoFile(TPfxParticleSystemInfo& info, const std::string& path);
// Writes the description (class version 4); false when the file cannot be written.
bool SaveParticleSystemInfoFile(const TPfxParticleSystemInfo& info, const std::string& path);

} // namespace PFX
