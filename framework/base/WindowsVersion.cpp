/*
 * Both tests return constants, without asking the system at run time.
 */
#include "framework/base/WindowsVersion.h"

bool IsWindows9x()
{
    return false;
}

bool IsWindowsNewerThanXP()
{
    return true;
}
