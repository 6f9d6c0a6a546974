#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace Plox
{

// The application's log file, "LogFile.txt" in the user data folder. Each line
// starts with the seconds since the program started, "[   1.234] ", and ends
// with "\n"; it reaches the disk at once, so the lines before a crash or a kill
// are kept. Opening moves the log of the previous run to "LogFile.old.txt".
// Once installed as the program's log sink it receives every WriteLog line.
// Lines that come before the file is opened (the program opens it only once
// it knows that no other copy of it runs) are kept, up to a bound, and
// written first when it opens; closing unopened drops them.
class LogFile
{
public:
    static constexpr const char* kFileName = "LogFile.txt";
    static constexpr const char* kPreviousFileName = "LogFile.old.txt";
    // The lines kept before the file is opened; later ones are dropped.
    static constexpr std::size_t kMaxEarlyLines = 200;

    // The start of the program is the moment the log file object is made.
    LogFile();
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens "LogFile.txt" in `folder`, a path that ends with a separator, by
    // default the user data folder, after keeping the previous run's file as
    // "LogFile.old.txt". The file is made anew, readable by the user only: a
    // link at its name is never written through. False when a file is open
    // already, the folder is not set or the file cannot be created.
    bool Open(const std::string& folder);
    bool Open();
    // Removes the sink when this file installed it, and closes the file.
    void Close();
    bool IsOpen() const;
    // Why the last Open could not create the file, in words.
    std::string LastError() const;
    // The last Open failed because no file can be made in the folder (its permissions, a
    // read-only disk), not only the log: then LastError tells why the folder takes none.
    bool FolderTakesNoFiles() const;

    void WriteLine(const char* text);

    // Routes WriteLog lines to this file until Close or destruction.
    void InstallAsLogSink();

private:
    mutable std::mutex mMutex;
    std::FILE* mFile = nullptr;
    // Lines written before Open, with their time stamps.
    std::vector<std::string> mEarlyLines;
    std::string mOpenError;
    bool mFolderTakesNoFiles = false;
    bool mInstalled = false;
    std::chrono::steady_clock::time_point mStart;
};

} // namespace Plox
