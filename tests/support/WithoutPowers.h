#pragma once

#include <functional>

namespace PloxTest
{

// Runs `work` on a thread of its own whose effective capabilities are all cleared: the
// superuser's power to write into any folder does not hold there, so a folder's mode holds for it
// as for any owner (file rights are checked per thread). The rest of the process keeps its
// powers. False, with `work` not run, when the thread's capabilities cannot be changed.
bool RunWithoutPowers(const std::function<void()>& work);

} // namespace PloxTest
