#include "support/WithoutPowers.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace PloxTest
{

bool RunWithoutPowers(const std::function<void()>& work)
{
    bool ran = false;
    std::thread thread(
        [&]
        {
            // The calling thread's own sets (a process id of 0); the thread ends with them.
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
            if (::syscall(SYS_capget, &header, sets) != 0)
                return;
            for (__user_cap_data_struct& set : sets)
                set.effective = 0;
            if (::syscall(SYS_capset, &header, sets) != 0)
                return;
            work();
            ran = true;
        });
    thread.join();
    return ran;
}

} // namespace PloxTest
