#include "game/core/ScreenExport.h"

#include <map>
#include <typeindex>

namespace
{
std::map<std::type_index, ScreenRetarget>& Retargets()
{
    static std::map<std::type_index, ScreenRetarget> retargets;
    return retargets;
}
} // namespace

bool RegisterScreenRetarget(const std::type_info& type, ScreenRetarget retarget)
{
    Retargets()[std::type_index(type)] = retarget;
    return true;
}

ScreenRetarget FindScreenRetarget(const std::type_info& type)
{
    const auto found = Retargets().find(std::type_index(type));
    return found != Retargets().end() ? found->second : nullptr;
}
