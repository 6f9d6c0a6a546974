/*
 * Keeps the process-wide list of entries through which archives save and rebuild callbacks, plus a
 * tally of the callbacks that were dropped. Entries add and remove themselves in the base
 * constructor and destructor, and lookups scan from the front, so the earliest match wins. The
 * list has no lock, so changes to it must not overlap its use in another thread; the tally has its
 * own synchronisation.
 */
#include "framework/archive/FunctionInfo.h"

#include "framework/base/ProcessValues.h"

#include <boost/core/demangle.hpp>

#include <algorithm>
#include <atomic>
#include <mutex>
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

std::string DescribeType(const std::type_info& type)
{
    std::string text = boost::core::demangle(type.name());
    const auto replaceAll = [&text](const std::string& from, const std::string& to)
    {
        // The search resumes after the inserted text, so a replacement is never scanned again.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replaceAll("std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
    replaceAll("boost::shared_ptr<", "shared_ptr<");
    replaceAll("boost::weak_ptr<", "weak_ptr<");
    // "T const&" as "const T&", for the one form that registered members use: a whole parameter.
    for (std::size_t at = text.find(" const&"); at != std::string::npos; at = text.find(" const&"))
    {
        std::size_t start = at;
        int depth = 0;
        while (start > 0)
        {
            // Walking backwards, '>' enters a template argument list and '<' leaves it, so commas
            // and spaces inside one do not end the parameter.
            const char c = text[start - 1];
            if (c == '>')
                ++depth;
            else if (c == '<')
                --depth;
            else if (depth == 0 && (c == '(' || c == ' ' || c == ','))
                break;
            --start;
        }
        // Editing the tail first keeps start valid. "void (Foo const&)" has at 9 and start 6,
        // becomes "void (Foo&)", then "void (const Foo&)". Each pass removes one match, so the
        // loop ends.
        text.replace(at, 7, "&");
        text.insert(start, "const ");
    }
    return text;
}

cFunctionInfoBase::cFunctionInfoBase()
{
    // Only the address is stored: the derived constructor sets mName later, so nothing here may
    // use the name or call the entry's virtual methods.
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
    // Functions of the same type share a key, so entries also compare the function pointer held in
    // the wrapper.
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

namespace
{
std::atomic<std::size_t> gDroppedCallbacks{0};
std::mutex gLastDroppedMutex;
std::string gLastDropped;
// A second run of the game in one process (tests) counts its own drops.
[[maybe_unused]] const bool gDroppedCallbacksReset = Plox::RegisterProcessValuesReset(
    []
    {
        gDroppedCallbacks.store(0, std::memory_order_relaxed);
        const std::lock_guard<std::mutex> lock(gLastDroppedMutex);
        gLastDropped.clear();
    });
} // namespace

void CountDroppedCallback(const FunctionKey& key)
{
    // Relaxed order is enough because the count publishes no other data; a reader may briefly see
    // the new count with the old text.
    gDroppedCallbacks.fetch_add(1, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(gLastDroppedMutex);
    gLastDropped = key.functor != nullptr ? boost::core::demangle(key.functor->name()) : std::string();
}

std::string LastDroppedCallback()
{
    const std::lock_guard<std::mutex> lock(gLastDroppedMutex);
    // The copy is made before the lock is released.
    return gLastDropped;
}

std::size_t DroppedCallbackCount()
{
    return gDroppedCallbacks.load(std::memory_order_relaxed);
}

const cFunctionInfoBase* FunctionInfoAt(std::size_t index)
{
    return index < Registry().size() ? Registry()[index] : nullptr;
}
} // namespace nsFunctionInfo
