#pragma once

#include <string>

namespace Platform
{

// A file step that processes use to settle who did something first: one step of the file
// system, so of two processes that try it on the same name, exactly one succeeds (RenameFile of
// FileSystem.h is the other such step).

// Creates an empty file that did not exist, readable by the user only; a link at the path is
// not followed. True when this call made it; false when the name is taken or the folder refuses.
bool CreateNewEmptyFile(const std::string& path);

} // namespace Platform
