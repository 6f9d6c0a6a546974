// Loading a particle system from its description file, its texture and the
// tagged extras stream.

#include "framework/base/FileSystemHelpers.h"
#include "framework/base/Log.h"
#include "framework/base/PakInterface.h"
#include "framework/base/PathHelpers.h"
#include "framework/graphics/DDImage.h"
#include "framework/scene/ParticleInfoFile.h"
#include "framework/scene/ParticleServices.h"
#include "framework/scene/pfxParticleSystem.h"

#include "platform/Paths.h"

#include <cstdint>
#include <cstring>

namespace PFX
{

namespace
{
// The longest texture name the tagged extras may carry (the name buffer of
// the stream's writers is 260 bytes, its last one the terminating zero).
constexpr std::uint32_t kMaxTaggedName = 259;
// Bytes of one point of tags 3 and 4.
constexpr std::uint32_t kPointBytes = 8;

bool IsAbsolute(const std::string& path)
{
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() >= 2 && path[1] == ':');
}

std::string MakeAbsolute(const std::string& path)
{
    return IsAbsolute(path) ? path : Plox::GetAbsolutePath(path, GetCurrentDir());
}

template <class T> bool ReadValue(PakFile* file, T& value)
{
    return pak_fread(&value, sizeof value, 1, file) == 1;
}

// Bytes from the file's position to its end.
std::uint64_t BytesLeft(PakFile* file)
{
    const long here = pak_ftell(file);
    if (here < 0 || pak_fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = pak_ftell(file);
    pak_fseek(file, here, SEEK_SET);
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

// Reads a point count and that many points and appends them; nothing is
// appended when the count cannot be read or the points are cut short. A count
// beyond the bytes the file still holds is not believed: the file is read to
// its end without allocating for it, so the stream ends there as it would
// have after reading that many points.
bool ReadPoints(PakFile* file, std::vector<Plox::TPoint<int>>& out)
{
    std::uint32_t count = 0;
    if (!ReadValue(file, count))
        return false;
    if (count > BytesLeft(file) / kPointBytes)
    {
        pak_fseek(file, 0, SEEK_END);
        return false;
    }
    std::vector<Plox::TPoint<int>> points;
    points.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::int32_t xy[2] = {0, 0};
        if (pak_fread(xy, sizeof xy, 1, file) != 1)
            return false;
        points.emplace_back(xy[0], xy[1]);
    }
    out.insert(out.end(), points.begin(), points.end());
    return true;
}
} // namespace

void pfxParticleSystem::SaveDescription(const std::string& path) const
{
    SaveParticleSystemInfoFile(mInfo, path);
}

bool pfxParticleSystem::LoadFromFile(const std::string& path)
{
    mFolder = Plox::GetPathDirectory(path, false) + "\\";
    bool loaded = LoadParticleSystemInfoFile(mInfo, Plox::StripParentPrefix(path.c_str()));
    if (!loaded)
        loaded = LoadParticleSystemInfoFile(mInfo, path);
    if (loaded)
    {
        if (!LoadTexture())
            WriteLog("Lack texture in particle: %s", path.c_str());
        mPreviousX = mInfo.mLocation.x;
        mPreviousY = mInfo.mLocation.y;
    }
    else
    {
        WriteLog("Couldn't load particle: %s", path.c_str());
    }
    ResolveSounds();
    return true;
}

bool pfxParticleSystem::LoadTexture()
{
    ParticleServices& services = GetParticleServices();
    const std::string first = Plox::NormalizePath(mFolder + mInfo.mTextureName);
    if (std::shared_ptr<Plox::DDImage> image = services.LoadImageFile(first))
    {
        mTexture = std::move(image);
        return true;
    }
    const std::string folder = MakeAbsolute(mFolder);
    const std::string texture = MakeAbsolute(mInfo.mTextureName);
    const std::string relative = Plox::GetRelativePath(folder, texture);
    if (!relative.empty())
    {
        if (std::shared_ptr<Plox::DDImage> image = services.LoadImageFile(folder + relative))
        {
            mInfo.mTextureName = relative;
            mTexture = std::move(image);
            return true;
        }
    }
    WriteLog("Couldn't to load particle texture: %s", first.c_str());
    return false;
}

bool pfxParticleSystem::ReadTaggedExtras(PakFile* file)
{
    if (file == nullptr)
        return false;
    std::uint8_t tag = 0;
    while (ReadValue(file, tag))
    {
        switch (tag)
        {
        case 0:
        {
            std::uint8_t additive = 0;
            if (ReadValue(file, additive))
                mInfo.mAdditive = additive != 0;
            break;
        }
        case 1:
        {
            float xy[2] = {0.0f, 0.0f};
            if (pak_fread(xy, sizeof xy, 1, file) == 1)
            {
                mPreviousX = xy[0];
                mPreviousY = xy[1];
                mInfo.mLocation = {xy[0], xy[1]};
            }
            break;
        }
        case 2:
        {
            std::uint32_t length = 0;
            if (!ReadValue(file, length))
                break;
            // A name that cannot fit the name buffer ends the stream: what
            // follows it cannot be told apart from the name's bytes.
            if (length > kMaxTaggedName)
            {
                WriteLog("Particle extras: texture name of %u bytes refused", static_cast<unsigned>(length));
                return false;
            }
            char name[kMaxTaggedName + 1] = {};
            const std::size_t read = pak_fread(name, 1, length, file);
            if (read > 0)
            {
                mInfo.mTextureName = std::string(name, strnlen(name, read));
                if (!mInfo.mTextureName.empty())
                    LoadTexture();
            }
            break;
        }
        case 3:
            ReadPoints(file, mInfo.mClipPolygon);
            mInfo.LimitClipPolygon();
            break;
        case 4:
            ReadPoints(file, mInfo.mPathPoints);
            break;
        case 5:
            ReadValue(file, mInfo.mPathDuration);
            ReadValue(file, mInfo.mPathMode);
            break;
        default:
            break;
        }
    }
    return false;
}

namespace
{
std::string SoundNameFromPath(const std::string& path)
{
    const std::string absolute = MakeAbsolute(path);
    const std::string joined =
        Plox::GetPathDirectory(absolute, false) + "\\" + Plox::GetPathFileName(absolute, true);
    return Plox::GetRelativePath(Platform::GetExecutableFolder() + "/", joined);
}
} // namespace

bool pfxParticleSystem::SetStartSoundFromPath(const std::string& path)
{
    mInfo.mStartSound = SoundNameFromPath(path);
    return true;
}

bool pfxParticleSystem::SetEndSoundFromPath(const std::string& path)
{
    mInfo.mEndSound = SoundNameFromPath(path);
    return true;
}

} // namespace PFX
