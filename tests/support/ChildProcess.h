#pragma once

#include <string>

namespace PloxTest
{

// The process id of a child of the process `parent` that was started with `firstArgument` as its
// first argument (its name as the starter gave it), as /proc shows it; 0 when there is none.
long ChildProcessNamed(long parent, const std::string& firstArgument);

} // namespace PloxTest
