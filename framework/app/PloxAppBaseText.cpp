// The string table and the property maps of the application, the points
// constants, the resource manifests and the file operations games use.
#include "framework/app/PloxAppBase.h"

#include "framework/base/Buffer.h"
#include "framework/base/PakInterface.h"
#include "framework/base/PropertiesParser.h"
#include "framework/resources/ResourceManager.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <cstdio>

namespace Plox
{
namespace
{

// The largest file LoadFileIntoBuffer reads whole.
constexpr long kMaxBufferFile = 256L * 1024 * 1024;

// The program file's name without its extension.
std::string ProgramStem()
{
    // Both kinds of slash end the folder part, and just the last extension goes:
    // /games/plox.x86.exe gives plox.x86. A name whose sole dot comes first, such as .plox, stays
    // whole.
    const std::string path = Platform::GetExecutablePath();
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

std::wstring PloxAppBase::LookupText(const std::string& id) const
{
    // An unknown id gives empty text, which looks the same as an id stored with empty text;
    // LookupTextOr with a distinct fallback tells them apart.
    return LookupTextOr(id, std::wstring());
}

std::wstring PloxAppBase::LookupTextOr(const std::string& id, const std::wstring& fallback) const
{
    const auto found = mTextMap.find(id);
    return found != mTextMap.end() ? found->second : fallback;
}

void PloxAppBase::StoreText(const std::string& id, const std::wstring& text)
{
    // A later text replaces an earlier one under the same id, unlike the lists of AddStringArray.
    mTextMap[id] = text;
}

bool PloxAppBase::GetBoolOr(const std::string& name, bool fallback) const
{
    const auto found = mBoolMap.find(name);
    return found != mBoolMap.end() ? found->second : fallback;
}

int PloxAppBase::GetIntOr(const std::string& name, int fallback) const
{
    const auto found = mIntMap.find(name);
    return found != mIntMap.end() ? found->second : fallback;
}

double PloxAppBase::GetDoubleOr(const std::string& name, double fallback) const
{
    const auto found = mDoubleMap.find(name);
    return found != mDoubleMap.end() ? found->second : fallback;
}

std::vector<std::string> PloxAppBase::GetTextList(const std::string& name) const
{
    const auto found = mTextLists.find(name);
    return found != mTextLists.end() ? found->second : std::vector<std::string>();
}

void PloxAppBase::SetBool(const std::string& name, bool value)
{
    mBoolMap[name] = value;
}

void PloxAppBase::SetInt(const std::string& name, int value)
{
    mIntMap[name] = value;
}

void PloxAppBase::SetDouble(const std::string& name, double value)
{
    mDoubleMap[name] = value;
}

void PloxAppBase::AddStringArray(const std::string& name, const std::vector<std::string>& values)
{
    // The first list stored under a name stays.
    mTextLists.emplace(name, values);
}

bool PloxAppBase::LoadTextProperties(const std::string& path, bool required)
{
    PropertiesParser parser(this);
    if (parser.ParseFile(path))
    {
        return true;
    }
    // An optional file counts as loaded whatever made ParseFile fail, and no error is shown.
    if (!required)
    {
        return true;
    }
    ShowFatalErrorWide(parser.GetErrorText());
    return false;
}

bool PloxAppBase::LoadDefaultProperties()
{
    return LoadTextProperties("properties\\default.xml", true);
}

int PloxAppBase::GetGlobalIntVar(const std::string& name) const
{
    // Two different defaults: 1 while no table has been set, -66 when there is a table without
    // this name. A caller cannot tell a stored -66 from a missing name.
    if (mGlobalIntVars == nullptr)
    {
        return 1;
    }
    const auto found = mGlobalIntVars->find(name);
    return found != mGlobalIntVars->end() ? found->second : -66;
}

void PloxAppBase::SetGlobalIntVars(std::map<std::string, int> values)
{
    // Replaces the whole table and merges nothing. Even an empty map counts as a table, so unknown
    // names then give -66 instead of 1.
    mGlobalIntVars = std::make_unique<std::map<std::string, int>>(std::move(values));
}

void PloxAppBase::LoadManifest(const std::string& path)
{
    // The resource manager must exist before any manifest is loaded, as it is used here without a
    // check.
    if (!mResourceManager->ReadResourceManifest(path))
    {
        ShowResourceErrorAndExit(true);
    }
}

void PloxAppBase::LoadDefaultManifest()
{
    LoadManifest("properties\\resources.xml");
}

void PloxAppBase::LoadNamedManifest()
{
    // The name follows the program file: plox.exe looks for properties\plox_res.xml, so renaming
    // the program needs a manifest renamed to match.
    LoadManifest("properties\\" + ProgramStem() + "_res.xml");
}

// Finds the size by seeking to the end, then reads the file in one go. Once the file is open,
// failures are gathered in ok instead of returning early, so each path reaches pak_fclose. The
// buffer is changed only after a complete read.
bool PloxAppBase::LoadFileIntoBufferLive(const std::string& path, Buffer& buffer)
{
    PakFile* file = pak_fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        return false;
    }
    bool ok = pak_fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? pak_ftell(file) : -1;
    // The size is checked before memory is set aside for it; a file of exactly 268435456 bytes
    // still passes. The seek back to the start is needed because the position is at the end.
    ok = ok && size >= 0 && size <= kMaxBufferFile && pak_fseek(file, 0, SEEK_SET) == 0;
    std::vector<std::uint8_t> bytes;
    if (ok)
    {
        bytes.resize(std::size_t(size));
        // An empty file succeeds without a read, since data() of an empty vector may be null. With
        // items of one byte the result counts bytes, so a short read fails.
        ok = size == 0 || pak_fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    pak_fclose(file);
    if (ok)
    {
        buffer.SetDataFromVector(bytes);
    }
    return ok;
}

bool PloxAppBase::RemoveFile(const std::string& path)
{
    // While a demo plays the file stays in place, yet the caller is told it was removed and goes
    // on as usual.
    if (mPlayingDemo)
    {
        return true;
    }
    return Platform::DeleteFile(path);
}

} // namespace Plox
