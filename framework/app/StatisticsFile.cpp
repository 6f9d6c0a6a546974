/*
 * Loads and saves the statistics object as an archive in the user data folder. Both directions
 * first check that this folder is known, then hand the archive helpers a callback that streams the
 * object; the helpers report failure through an error text. Saves also tell ProgressSaves how they
 * went, reads do not.
 */
#include "framework/app/StatisticsFile.h"

#include "framework/app/PloxAppBase.h"
#include "framework/archive/ArchiveFile.h"
#include "framework/base/Log.h"
#include "framework/base/ProgressSaves.h"
#include "framework/base/UserDataDir.h"

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace Plox
{

std::string StatisticsFilePath()
{
    return GetUserDataDir() + "Stats.dat";
}

bool ReadStatistics(TStatistics& statistics)
{
    // Without a user data folder there is no file of the player's (a bare name would be one of
    // the working folder's).
    if (GetUserDataDir().empty())
    {
        return false;
    }
    const std::string path = StatisticsFilePath();
    // A missing file is no error and gives no log line; a directory of that name is turned away
    // here, before it could reach the removal below.
    if (!Platform::FileExists(path) || Platform::IsDirectory(path))
    {
        return false;
    }
    std::string error;
    if (LoadArchiveFile(
            path, [&](BinaryIArchive& archive) { archive >> statistics; }, &error))
    {
        return true;
    }
    WriteLog("Stats.dat: %s", error.c_str());
    if (PloxAppBase* app = GetApp())
    {
        app->RemoveFile(path);
    }
    else
    {
        Platform::DeleteFile(path);
    }
    return false;
}

bool WriteStatistics(const TStatistics& statistics)
{
    if (GetUserDataDir().empty())
    {
        WriteLog("Stats.dat: no user data folder, not saved");
        return false;
    }
    std::string error;
    if (SaveArchiveFile(
            StatisticsFilePath(), [&](BinaryOArchive& archive) { archive << statistics; }, &error))
    {
        ProgressSaves::NoteSaved();
        return true;
    }
    ProgressSaves::NoteFailed(Platform::LastWriteFailure());
    WriteLog("Stats.dat: %s", error.c_str());
    return false;
}

} // namespace Plox
