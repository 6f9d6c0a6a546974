#pragma once

namespace Plox
{

// A process-wide depth of nested updates. Entering adds 1; leaving subtracts 1
// unless the counter is already 0 or below, so it never goes negative.
void ChangeUpdateNesting(bool leaving);
int GetUpdateNesting();
void ResetUpdateNesting();

} // namespace Plox
