#include "framework/base/ProcessValues.h"

#include <utility>
#include <vector>

namespace Plox
{

namespace
{
// Made on first use: registrations run while the program's statics are initialised.
std::vector<std::function<void()>>& Resets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

bool RegisterProcessValuesReset(std::function<void()> reset)
{
    if (reset)
        Resets().push_back(std::move(reset));
    return true;
}

void ResetProcessValues()
{
    for (const std::function<void()>& reset : Resets())
        reset();
}

} // namespace Plox
