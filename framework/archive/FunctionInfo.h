#pragma once

// The function-info registry: the process-wide list of functions that callbacks kept in saved
// game state may call, each under a name such as "TLocationA::mMakeBirds". A callback is written
// to an archive as the name of its entry plus what the entry needs to build it again (see
// SavedCallback.h); the entries themselves are MemberFunctionInfo.h and FreeFunctionInfo.h.

#include <boost/function.hpp>

#include <string>
#include <typeinfo>

namespace Plox
{
class BinaryIArchive;
class BinaryOArchive;
} // namespace Plox

namespace nsFunctionInfo
{
// Carries a callback of any type through an entry's virtual interface.
struct sFunWrapper
{
    virtual ~sFunWrapper() = default;
};

// The wrapper for callbacks of type boost::function<Sig>; it lives on the stack for one call.
template <class Sig> struct sFunWrapperImpl : sFunWrapper
{
    explicit sFunWrapperImpl(boost::function<Sig>* callback) : mCallback(callback) {}
    boost::function<Sig>* mCallback;
};

// The key under which a callback is looked up: the type of the functor it holds together with the
// callback's own signature. Two callbacks of different signatures holding the same bind
// expression have different keys, as do bind expressions over different classes.
struct FunctionKey
{
    const std::type_info* functor = nullptr;
    const std::type_info* signature = nullptr;

    bool operator==(const FunctionKey& other) const
    {
        return functor != nullptr && other.functor != nullptr && *functor == *other.functor &&
               *signature == *other.signature;
    }
};

// The key of a non-empty callback; read through the callback's public interface only.
template <class Sig> FunctionKey GetFunctionKey(const boost::function<Sig>& callback)
{
    return {&callback.target_type(), &typeid(Sig)};
}

// Base of every registry entry. Constructing an entry appends it to the registry; destroying it
// removes it. Entries are static objects created by the registration helpers.
class cFunctionInfoBase
{
public:
    cFunctionInfoBase();
    virtual ~cFunctionInfoBase();
    cFunctionInfoBase(const cFunctionInfoBase&) = delete;
    cFunctionInfoBase& operator=(const cFunctionInfoBase&) = delete;

    const std::string& GetName() const { return mName; }

    // The binder form this entry would write for the callback in the wrapper, or -1 when it
    // cannot write it. Decided before anything of the record is written.
    virtual int FormFor(const sFunWrapper& wrapper) const = 0;
    // Writes the fields after the empty flag: name, binder form, handle size, object, values.
    virtual bool SaveBoundCall(Plox::BinaryOArchive& archive, sFunWrapper& wrapper) const = 0;
    // Reads the fields after the name and rebuilds the callback in the wrapper.
    virtual bool LoadBoundCall(Plox::BinaryIArchive& archive, sFunWrapper& wrapper) const = 0;
    // Whether the callback with this key (held by the wrapper) calls this entry's function.
    virtual bool MatchesFunction(const FunctionKey& key, const sFunWrapper& wrapper) const = 0;
    // The entry type, as the catalogue of registered names writes it: the registered class
    // ("" for a free function) and the function's signature ("void (ActiveObject&)").
    virtual std::string GetEntryClass() const { return {}; }
    virtual std::string GetEntrySignature() const { return {}; }

protected:
    std::string mName;
};

// A type's name as the catalogue writes it: std::string, shared_ptr<T> and weak_ptr<T> without
// their library prefixes, "const T&" for a constant reference.
std::string DescribeType(const std::type_info& type);

// The first entry, in registration order, whose function the callback calls; null when none.
const cFunctionInfoBase* FindFunctionInfo(const FunctionKey& key, const sFunWrapper& wrapper);
// The first entry whose name equals the given one exactly; null when none.
const cFunctionInfoBase* FindFunctionInfoByName(const std::string& name);
// Number of registered entries and the entry at an index (registration order).
std::size_t FunctionInfoCount();
const cFunctionInfoBase* FunctionInfoAt(std::size_t index);

// Callbacks a save wrote as absent because no entry calls their function, counted over the run
// (any thread): a saved game that drops one loses what it was to do after a load. Tests read the
// count; it goes back to 0 with the process values (Plox::ResetProcessValues).
void CountDroppedCallback(const FunctionKey& key);
std::size_t DroppedCallbackCount();
// The type of what the last dropped callback held, readable ("" when none was dropped): a lambda's
// type names the function that made it, which tells a test where the unsaved step comes from.
std::string LastDroppedCallback();
} // namespace nsFunctionInfo
