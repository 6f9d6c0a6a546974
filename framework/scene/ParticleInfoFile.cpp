#include "framework/scene/ParticleInfoFile.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/base/DiskPath.h"
#include "framework/scene/TPfxParticleSystemInfo.h"

#include <boost/archive/archive_exception.hpp>

#include <fstream>

namespace PFX
{

bool LoadParticleSystemInfoFile(TPfxParticleSystemInfo& info, const std::string& path)
{
    std::ifstream file(Plox::ResolveDiskPath(path), std::ios::binary);
    if (!file)
        return false;
    try
    {
        Plox::BinaryIArchive archive(file);
        // Read into a copy, so a damaged file changes nothing.
        TPfxParticleSystemInfo read;
        archive >> read;
        info = std::move(read);
        return true;
    }
    catch (const boost::archive::archive_exception&)
    {
        return false;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool SaveParticleSystemInfoFile(const TPfxParticleSystemInfo& info, const std::string& path)
{
    std::ofstream file(Plox::ToDiskSeparators(path), std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    {
        Plox::BinaryOArchive archive(file);
        archive << info;
    }
    file.flush();
    return static_cast<bool>(file);
}

} // namespace PFX
