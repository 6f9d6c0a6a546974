#pragma once

#include <string>
#include <vector>

// A second start of the game in a user data folder that a running copy holds asks that copy to
// bring its window to the front. Each start leaves a request of its own: an empty file under a
// name no other start uses, in a folder of the user data folder. The running copy takes each
// request in one step, brings its window forward and then answers that very request. A start that
// gives up either takes its request back before the running copy took it, or finds it taken and
// waits a moment for the answer; no start ever touches another's request. The folder is the
// user's own, so no other user can ask, and nothing but the files' names is read.
namespace RaiseRequest
{

// The folder of the requests in the user data folder (which ends with a separator).
std::string FolderIn(const std::string& userDataFolder);

// --- the second start's side ---

// Leaves a new request; its name, or empty when it cannot be written.
std::string Leave(const std::string& userDataFolder);
// True once the running copy has answered the request.
bool IsAnswered(const std::string& userDataFolder, const std::string& request);
// Takes the request back: true when it still waited; false when the running copy had taken it.
bool Withdraw(const std::string& userDataFolder, const std::string& request);
// Removes whatever is left of the request (its answer, or the mark of a request taken and not
// answered yet, which the running copy then cannot answer any more).
void Forget(const std::string& userDataFolder, const std::string& request);

// --- the running copy's side ---

// Takes every waiting request; their names.
std::vector<std::string> TakeWaiting(const std::string& userDataFolder);
// Answers a request taken (nothing when its start has gone meanwhile).
void Answer(const std::string& userDataFolder, const std::string& request);
// Removes the files of requests older than `minimumAgeSeconds`: no start waits that long, so
// they were left by starts that were killed while they waited.
void RemoveStale(const std::string& userDataFolder, long minimumAgeSeconds = 60);

} // namespace RaiseRequest
