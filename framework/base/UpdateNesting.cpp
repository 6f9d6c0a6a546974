/*
 * Keeps one depth counter, raised on entering and lowered on leaving; a surplus leave at 0 changes
 * nothing.
 */
#include "framework/base/UpdateNesting.h"

namespace Plox
{

namespace
{

int gUpdateNesting = 0;

} // namespace

void ChangeUpdateNesting(bool leaving)
{
    if (!leaving)
        ++gUpdateNesting;
    else if (gUpdateNesting > 0)
        --gUpdateNesting;
}

int GetUpdateNesting()
{
    return gUpdateNesting;
}

void ResetUpdateNesting()
{
    gUpdateNesting = 0;
}

} // namespace Plox
