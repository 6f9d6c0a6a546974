#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace Plox
{

// The application's log file, "LogFile.txt" in the user data folder. Each log
// line is written followed by "\n". Once installed as the program's log sink
// it receives every WriteLog line.
class LogFile
{
public:
    static constexpr const char* kFileName = "LogFile.txt";

    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens (truncating) "LogFile.txt" in `folder`, a path that ends with a
    // separator, by default the user data folder. False when a file is open
    // already, the folder is not set or the file cannot be created.
    bool Open(const std::string& folder);
    bool Open();
    // Removes the sink when this file installed it, and closes the file.
    void Close();
    bool IsOpen() const;

    void WriteLine(const char* text);

    // Routes WriteLog lines to this file until Close or destruction.
    void InstallAsLogSink();

private:
    mutable std::mutex mMutex;
    std::FILE* mFile = nullptr;
    bool mInstalled = false;
};

} // namespace Plox
