#pragma once

#include <string>

// A second start of the game in a user data folder that a running copy holds asks that copy to
// bring its window to the front: it leaves a request file in the folder, which the running copy
// looks for now and then and takes away as it raises its window. The folder is the user's own,
// so no other user can ask, and nothing but the file's presence is read.
namespace RaiseRequest
{

// The request's file in the user data folder (which ends with a separator).
std::string PathIn(const std::string& userDataFolder);
// Leaves the request; false when it cannot be written.
bool Leave(const std::string& userDataFolder);
// True when a request was waiting; it is taken away.
bool Take(const std::string& userDataFolder);
// True while a request is still waiting to be taken.
bool IsWaiting(const std::string& userDataFolder);

} // namespace RaiseRequest
