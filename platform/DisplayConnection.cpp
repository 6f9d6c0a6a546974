/*
 * Pairs each successful StartVideoSystem with one StopVideoSystem through mOpen, so a repeated
 * Open, a repeated Close or the destructor after Close does nothing more.
 */
#include "platform/DisplayConnection.h"

#include "platform/VideoSystem.h"

namespace Platform
{

bool DisplayConnection::Open(std::string* error)
{
    if (mOpen)
    {
        return true;
    }
    std::string failure;
    mOpen = StartVideoSystem(failure);
    if (!mOpen && error != nullptr)
    {
        *error = failure;
    }
    return mOpen;
}

void DisplayConnection::Close()
{
    if (mOpen)
    {
        StopVideoSystem();
        mOpen = false;
    }
}

} // namespace Platform
