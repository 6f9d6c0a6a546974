#include "framework/scene/ParticleInfoFile.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/base/DiskPath.h"
#include "framework/base/ImageFile.h"
#include "framework/base/PakByteSource.h"
#include "framework/scene/TPfxParticleSystemInfo.h"

#include <boost/archive/archive_exception.hpp>

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

namespace PFX
{

namespace
{
// A description is a few hundred bytes plus its point lists; a file beyond
// this is refused before it is read into memory.
constexpr std::size_t kMaxDescriptionFileSize = std::size_t(16) << 20;
} // namespace

bool LoadParticleSystemInfoFile(TPfxParticleSystemInfo& info, const std::string& path)
{
    // Through the file layer, as every other game data file: a description
    // inside a mounted pack loads as well as a loose one.
    const std::unique_ptr<Platform::ByteSource> source = Plox::OpenPakByteSource(path);
    if (!source)
        return false;
    std::vector<std::uint8_t> bytes;
    if (!ImageLib::ReadAll(*source, bytes, kMaxDescriptionFileSize))
        return false;
    try
    {
        Plox::BinaryIArchive archive(std::move(bytes));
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
