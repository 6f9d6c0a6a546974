#include "framework/app/LogFile.h"

#include "framework/base/Format.h"
#include "framework/base/Log.h"
#include "framework/base/UserDataDir.h"

#include "platform/FileSystem.h"

namespace Plox
{

LogFile::LogFile() : mStart(std::chrono::steady_clock::now()) {}

LogFile::~LogFile()
{
    Close();
}

bool LogFile::Open(const std::string& folder)
{
    std::lock_guard lock(mMutex);
    if (mFile != nullptr || folder.empty())
        return false;
    const std::string path = folder + kFileName;
    // The previous run's log is what a player sends after a crash: keep it. Both names are
    // reached through the folder (the held one through its descriptor), and a link at either
    // name is moved or replaced as a name, never followed.
    Platform::RenameFile(path, folder + kPreviousFileName);
    mFile = Platform::CreateFileForWriting(path, &mOpenError);
    mFolderTakesNoFiles = false;
    if (mFile == nullptr)
    {
        // Something at the log's name that cannot be removed (a folder that holds files) fails
        // the log alone; a folder that takes no files fails everything written into it.
        std::string folderError;
        mFolderTakesNoFiles = !Platform::CanMakeFilesBeside(path, &folderError);
        if (mFolderTakesNoFiles)
            mOpenError = folderError;
        return false;
    }
    for (const std::string& line : mEarlyLines)
        std::fputs(line.c_str(), mFile);
    std::fflush(mFile);
    mEarlyLines.clear();
    return true;
}

bool LogFile::Open()
{
    return Open(GetUserDataDir());
}

void LogFile::Close()
{
    if (mInstalled)
    {
        SetLogSink({});
        mInstalled = false;
    }
    std::lock_guard lock(mMutex);
    if (mFile != nullptr)
        std::fclose(mFile);
    mFile = nullptr;
    mEarlyLines.clear();
}

bool LogFile::FolderTakesNoFiles() const
{
    std::lock_guard lock(mMutex);
    return mFolderTakesNoFiles;
}

bool LogFile::IsOpen() const
{
    std::lock_guard lock(mMutex);
    return mFile != nullptr;
}

std::string LogFile::LastError() const
{
    std::lock_guard lock(mMutex);
    return mOpenError;
}

void LogFile::WriteLine(const char* text)
{
    std::lock_guard lock(mMutex);
    if (text == nullptr)
        return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    if (mFile == nullptr)
    {
        if (mEarlyLines.size() < kMaxEarlyLines)
            mEarlyLines.push_back(FormatText("[%8.3f] %s\n", seconds, text));
        return;
    }
    std::fprintf(mFile, "[%8.3f] %s\n", seconds, text);
    // Lines are few (start-up, errors, level events): each goes to the disk at once.
    std::fflush(mFile);
}

void LogFile::InstallAsLogSink()
{
    SetLogSink([this](const char* line) { WriteLine(line); });
    mInstalled = true;
}

} // namespace Plox
