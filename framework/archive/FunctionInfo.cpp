#include "framework/archive/FunctionInfo.h"

#include <algorithm>
#include <vector>

namespace nsFunctionInfo
{
namespace
{
// Created on first use so that entries registering during static initialisation find it; never
// freed, so entries removed at exit in any order still find it.
std::vector<cFunctionInfoBase*>& Registry()
{
    static auto* registry = new std::vector<cFunctionInfoBase*>();
    return *registry;
}
} // namespace

cFunctionInfoBase::cFunctionInfoBase()
{
    Registry().push_back(this);
}

cFunctionInfoBase::~cFunctionInfoBase()
{
    auto& registry = Registry();
    const auto it = std::find(registry.begin(), registry.end(), this);
    if (it != registry.end())
        registry.erase(it);
}

const cFunctionInfoBase* FindFunctionInfo(const FunctionKey& key, const sFunWrapper& wrapper)
{
    for (const cFunctionInfoBase* entry : Registry())
        if (entry->MatchesFunction(key, wrapper))
            return entry;
    return nullptr;
}

const cFunctionInfoBase* FindFunctionInfoByName(const std::string& name)
{
    for (const cFunctionInfoBase* entry : Registry())
        if (entry->GetName() == name)
            return entry;
    return nullptr;
}

std::size_t FunctionInfoCount()
{
    return Registry().size();
}

const cFunctionInfoBase* FunctionInfoAt(std::size_t index)
{
    return index < Registry().size() ? Registry()[index] : nullptr;
}
} // namespace nsFunctionInfo
