#pragma once

#include <string>

namespace Platform
{

// File steps that processes use to settle who did something first: each is one step of the file
// system, so of two processes that try it on the same name, exactly one succeeds.

// Creates an empty file that did not exist, readable by the user only; a link at the path is
// not followed. True when this call made it; false when the name is taken or the folder refuses.
bool CreateNewEmptyFile(const std::string& path);

// Gives the file at `from` the name `to` (in the same folder or file system). True when this
// call moved it; false when `from` is gone (another process moved or removed it first).
bool MoveFile(const std::string& from, const std::string& to);

} // namespace Platform
