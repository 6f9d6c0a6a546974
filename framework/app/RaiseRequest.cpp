#include "framework/app/RaiseRequest.h"

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace RaiseRequest
{

std::string PathIn(const std::string& userDataFolder)
{
    return userDataFolder + "BringToFront.request";
}

bool Leave(const std::string& userDataFolder)
{
    return !userDataFolder.empty() && Platform::WriteFileAtomically(PathIn(userDataFolder), "", 0);
}

bool Take(const std::string& userDataFolder)
{
    return IsWaiting(userDataFolder) && Platform::DeleteFile(PathIn(userDataFolder));
}

bool IsWaiting(const std::string& userDataFolder)
{
    return !userDataFolder.empty() && Platform::FileExists(PathIn(userDataFolder));
}

} // namespace RaiseRequest
