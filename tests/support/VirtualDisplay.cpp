#include "support/VirtualDisplay.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace PloxTest
{

VirtualDisplay::VirtualDisplay(int width, int height)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
    {
        return;
    }
    // The server writes the display number it took to descriptor 3 once it accepts clients. It
    // stays as it is when its last client leaves: a server that reset itself then would refuse the
    // next client while it starts again (a test's next connection, on a busy machine).
    const std::string number = mFiles.File("display");
    const std::string pid = mFiles.File("pid");
    const std::string command = "Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 " + std::to_string(width) + "x" +
                                std::to_string(height) + "x24 3>'" + number + "' >/dev/null 2>&1 & echo $! >'" +
                                pid + "'";
    if (std::system(command.c_str()) != 0)
    {
        return;
    }
    mPid = std::atol(ReadFileBytes(pid).c_str());
    for (int i = 0; i < 200; ++i)
    {
        const std::string text = ReadFileBytes(number);
        if (!text.empty() && text.back() == '\n')
        {
            mName = ":" + text.substr(0, text.size() - 1);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

VirtualDisplay::~VirtualDisplay()
{
    if (mPid > 0)
    {
        const std::string command = "kill " + std::to_string(mPid) + " 2>/dev/null; while kill -0 " +
                                    std::to_string(mPid) + " 2>/dev/null; do sleep 0.05; done";
        if (std::system(command.c_str()) != 0)
        {
            // Gone already.
        }
    }
}

int VirtualDisplay::Run(const std::string& command) const
{
    return std::system(("DISPLAY=" + mName + " " + command).c_str());
}

} // namespace PloxTest
