#pragma once

#include <string>

namespace Platform
{

class Subfolder;

// File steps that processes use to settle who did something first: each is one step of the file
// system, so of any number of processes (or threads, or descriptors of the folder) that try it on
// the same name, exactly one succeeds. Names are of entries in the folder; a link at a name is
// never followed.

// Creates an empty file that did not exist, readable by the user only. True when this call made
// it; false when the name is taken or the folder refuses.
bool CreateNewEmptyFile(const Subfolder& folder, const std::string& name);

// Claims the entry `from` by giving it the name `to`, which must be free: the entry leaves its
// name in the same step (so a removal of `from` that races with the claim either succeeds and
// the claim fails, or fails and the claim succeeds). False, with nothing changed, when `from` is
// gone (claimed or removed already) or `to` names an entry (even `from` under a second name).
bool ClaimByRenaming(const Subfolder& folder, const std::string& from, const std::string& to);

} // namespace Platform
