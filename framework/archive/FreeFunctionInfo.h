#pragma once

// Free-function entries of the function-info registry (the item use animations).
//
//     PLOX_REGISTER_FREE_FUNCTION(MacheteAnimation, "ItemsUseAnimations::mMacheteAnim")
//
// Only callbacks of the function's own signature holding boost::bind(f, _1, ..., _n) are
// recognised; they are saved as binder form 0 with handle size 0 and nothing after it. A callback
// holding the bare function pointer is saved as absent.

#include "framework/archive/BinderParts.h"
#include "framework/archive/FunctionInfo.h"
#include "framework/archive/MemberFunctionInfo.h"

namespace nsFunctionInfo
{
template <class R, class... A> class cFunctionInfo<R (*)(A...)> final : public cFunctionInfoBase
{
public:
    using Function = R (*)(A...);
    using KeepSig = R(A...);

    cFunctionInfo(const char* name, Function function) : mFunction(function) { mName = name; }

    int FormFor(const sFunWrapper& wrapper) const override
    {
        const auto* keep = dynamic_cast<const sFunWrapperImpl<KeepSig>*>(&wrapper);
        return keep != nullptr && keep->mCallback->target_type() == typeid(KeepBind) ? 0 : -1;
    }

    std::string GetEntrySignature() const override { return DescribeType(typeid(Function)); }

    bool MatchesFunction(const FunctionKey& key, const sFunWrapper& wrapper) const override
    {
        if (!(key == FunctionKey{&typeid(KeepBind), &typeid(KeepSig)}))
            return false;
        const auto* keep = dynamic_cast<const sFunWrapperImpl<KeepSig>*>(&wrapper);
        const KeepBind* bind = keep != nullptr ? keep->mCallback->template target<KeepBind>() : nullptr;
        return bind != nullptr && *static_cast<const Function*>(CollectParts<1>(*bind).parts[0]) == mFunction;
    }

    bool SaveBoundCall(Plox::BinaryOArchive& ar, sFunWrapper& wrapper) const override
    {
        if (dynamic_cast<sFunWrapperImpl<R()>*>(&wrapper) != nullptr && sizeof...(A) != 0)
            throw 0; // the fully bound form is never written for a free function
        if (FormFor(wrapper) != 0)
            return false;
        ar << mName;
        ar.WriteI32(0);
        ar.WriteI32(0);
        return true;
    }

    bool LoadBoundCall(Plox::BinaryIArchive& ar, sFunWrapper& wrapper) const override
    {
        if (dynamic_cast<sFunWrapperImpl<R()>*>(&wrapper) != nullptr && sizeof...(A) != 0)
            throw 0;
        auto* keep = dynamic_cast<sFunWrapperImpl<KeepSig>*>(&wrapper);
        if (keep == nullptr)
            return false;
        const std::int32_t form = ar.ReadI32();
        const std::int32_t size = ar.ReadI32();
        if (form != 0 || size != 0)
            return false;
        *keep->mCallback = BindKeeping(mFunction, std::index_sequence_for<A...>());
        return true;
    }

private:
    using KeepBind = decltype(BindKeeping(std::declval<Function>(), std::index_sequence_for<A...>()));

    Function mFunction;
};
} // namespace nsFunctionInfo

#define PLOX_REGISTER_FREE_FUNCTION(Function, Name)                                                          \
    static const nsFunctionInfo::cFunctionInfo<decltype(&Function)> PLOX_REGISTRY_CONCAT(                    \
        sFunctionInfo_, __COUNTER__)(Name, &Function);
