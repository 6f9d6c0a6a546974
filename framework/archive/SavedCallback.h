#pragma once

// Saved callbacks: how a boost::function kept in game state is written to an archive and read
// back. The record: one byte, 1 when no callback follows (empty, or calling nothing registered),
// 0 when the entry's fields follow: name (32-bit length and bytes), binder form and handle size
// (signed 32 bits each), the bound object and, for fully bound callbacks, the bound values.
//
// A callback read back may hold stored pointers (StoredPointer.h): it must stay where it is, in a
// container whose elements never move, until the state loader has redirected them.

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/FunctionInfo.h"
#include "framework/base/Log.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/function.hpp>

#include <string>

namespace nsFunctionInfo
{
// Writes the callback. A callback no entry can write is written as absent (with a log line), so a
// record never carries a flag that promises fields it does not have. Returns true when the record
// is complete; archive errors propagate.
template <class Sig> bool SaveFunctionByName(Plox::BinaryOArchive& ar, const boost::function<Sig>& callback)
{
    sFunWrapperImpl<Sig> wrapper(const_cast<boost::function<Sig>*>(&callback));
    const cFunctionInfoBase* entry = nullptr;
    if (!callback.empty())
    {
        entry = FindFunctionInfo(GetFunctionKey(callback), wrapper);
        if (entry != nullptr && entry->FormFor(wrapper) < 0)
            entry = nullptr;
        if (entry == nullptr)
        {
            WriteLog("Saving boost::function failed - There is no function info\n");
            CountDroppedCallback(GetFunctionKey(callback));
        }
    }
    ar.WriteU8(entry == nullptr ? 1 : 0);
    if (entry == nullptr)
        return true;
    return entry->SaveBoundCall(ar, wrapper);
}

// Writes the record of a callback that its owner binds again after a load, so it is not kept by
// name: absent, without a log line.
inline void SaveRebuiltFunction(Plox::BinaryOArchive& ar)
{
    ar.WriteU8(1);
}

// Reads a callback record into the callback. A flag other than 0 empties the callback. A name
// that is not registered, or a record its entry does not accept, cannot be skipped (the record
// has no length), so it ends the load with an archive error instead of reading on misaligned.
template <class Sig> bool LoadFunctionByName(Plox::BinaryIArchive& ar, boost::function<Sig>& callback)
{
    if (ar.ReadU8() != 0)
    {
        callback.clear();
        return true;
    }
    std::string name;
    ar >> name;
    const cFunctionInfoBase* entry = FindFunctionInfoByName(name);
    if (entry == nullptr)
    {
        WriteLog("Loading boost::function failed - Can't find function info named '%s'\n", name.c_str());
        ar.MarkFailed();
        throw boost::archive::archive_exception(boost::archive::archive_exception::unregistered_class,
                                                "function info", name.c_str());
    }
    sFunWrapperImpl<Sig> wrapper(&callback);
    if (!entry->LoadBoundCall(ar, wrapper))
    {
        ar.MarkFailed();
        throw boost::archive::archive_exception(boost::archive::archive_exception::other_exception,
                                                "callback record not accepted by", name.c_str());
    }
    return true;
}

// The adapters through which archive bodies of game objects write and read callback members.
template <class Sig> bool SaveFunctionByValue(Plox::BinaryOArchive& ar, boost::function<Sig> callback)
{
    return SaveFunctionByName(ar, callback);
}

template <class Sig> bool LoadFunctionField(Plox::BinaryIArchive& ar, boost::function<Sig>& callback)
{
    return LoadFunctionByName(ar, callback);
}
} // namespace nsFunctionInfo
