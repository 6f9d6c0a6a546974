#include "framework/app/LogFile.h"

#include "framework/base/Log.h"
#include "framework/base/UserDataDir.h"

namespace Plox
{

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
    mFile = std::fopen(path.c_str(), "w");
    return mFile != nullptr;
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
}

bool LogFile::IsOpen() const
{
    std::lock_guard lock(mMutex);
    return mFile != nullptr;
}

void LogFile::WriteLine(const char* text)
{
    std::lock_guard lock(mMutex);
    if (mFile == nullptr || text == nullptr)
        return;
    std::fputs(text, mFile);
    std::fputc('\n', mFile);
}

void LogFile::InstallAsLogSink()
{
    SetLogSink([this](const char* line) { WriteLine(line); });
    mInstalled = true;
}

} // namespace Plox
