/*
 * Gives the program's own folder and resolves paths against the current one, using the path
 * helpers.
 */
#include "framework/app/services/AppPaths.h"

#include "framework/base/FileSystemHelpers.h"
#include "framework/base/PathHelpers.h"
#include "platform/Paths.h"

namespace Plox
{

std::string GetExeDirectory()
{
    const std::string folder = Platform::GetExecutableFolder();
    // An empty result skips the slash, so callers can still test for it.
    return folder.empty() ? folder : AddTrailingSlash(folder, false);
}

std::string GetAbsolutePathFromCwd(const std::string& path)
{
    return GetAbsolutePath(path, GetCurrentDir());
}

} // namespace Plox
