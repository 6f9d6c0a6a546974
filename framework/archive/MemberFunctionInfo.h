#pragma once

// Member-function entries of the function-info registry.
//
// Registering a member (in a .cpp file of a library that is linked whole):
//
//     PLOX_REGISTER_MEMBER(TLocationA, mMakeBirds, "TLocationA::mMakeBirds")
//
// The name is a key of the saved-game format: never rename or drop a registered name.
//
// Binding rules: a callback is saved by name only when it was made in one of these shapes, with
// the member taken as a member of the registered class and the object held as a pointer or
// boost::shared_ptr of exactly that class (not of a derived class):
//
//     boost::bind(&C::m, objectPtr, _1, ..., _n)        keeps the member's parameters (form 2)
//     boost::bind(&C::m, sharedObject, _1, ..., _n)     the same with a shared_ptr    (form 3)
//     boost::bind(&C::m, objectPtr, v1, ..., vn)        every argument bound: R()     (form 4)
//     boost::bind(&C::m, sharedObject, v1, ..., vn)     the same with a shared_ptr    (form 5)
//
// For a member that C inherits from a base B, &C::m has the type R (B::*)(...): cast it to the
// registered class first, static_cast<R (C::*)(...)>(&C::m), exactly as the registration does.
// Bound values may be bool, int, float, std::string, raw pointers, boost::shared_ptr and
// boost::weak_ptr. A member with a parameter taken by reference can only be saved in forms 2 and
// 3. Any other callback is saved as absent, with a log line.

#include "framework/archive/BinderParts.h"
#include "framework/archive/BoundValues.h"
#include "framework/archive/FunctionInfo.h"

#include <boost/bind/bind.hpp>
#include <boost/mem_fn.hpp>

#include <type_traits>
#include <utility>

namespace nsFunctionInfo
{
// boost::bind(f, handle..., _1, ..., _n): the binder that keeps the function's parameters.
template <class F, class... Handle, std::size_t... I>
auto BindKeeping(F function, std::index_sequence<I...>, Handle... handle)
{
    return boost::bind(function, handle..., boost::arg<I + 1>()...);
}

// boost::bind(f, handle, v1, ..., vn) with default values as placeholders.
template <class... V, class F, class H> auto BindFully(F function, H handle)
{
    return boost::bind(function, handle, V()...);
}

template <class P> class cFunctionInfo;

// A parameter as a callback may pass it: a member that takes const T& is also called by a
// callback whose parameter is T& (an object's item-use test calls such members).
template <class T> struct LooseParam
{
    using type = T;
};
template <class T> struct LooseParam<const T&>
{
    using type = T&;
};

template <class C, class R, class... A> class cFunctionInfo<R (C::*)(A...)> final : public cFunctionInfoBase
{
public:
    using Member = R (C::*)(A...);
    using FullSig = R();
    using KeepSig = R(A...);
    // The callback type that passes T& where the member takes const T&; KeepSig when none does.
    using LooseSig = R(typename LooseParam<A>::type...);
    static constexpr bool kHasLooseSig = !std::is_same_v<KeepSig, LooseSig>;
    static constexpr bool kHasReference = (std::is_reference_v<A> || ...);
    static constexpr std::size_t kArity = sizeof...(A);

    cFunctionInfo(const char* name, Member member) : mMember(member) { mName = name; }

    int FormFor(const sFunWrapper& wrapper) const override
    {
        if constexpr (!kHasReference)
        {
            if (const auto* full = dynamic_cast<const sFunWrapperImpl<FullSig>*>(&wrapper))
            {
                if (full->mCallback->target_type() == typeid(FullBind<C*>))
                    return 4;
                if (full->mCallback->target_type() == typeid(FullBind<boost::shared_ptr<C>>))
                    return 5;
            }
        }
        const std::type_info* target = KeepTargetType(wrapper);
        if (target != nullptr && *target == typeid(KeepBind<C*>))
            return 2;
        if (target != nullptr && *target == typeid(KeepBind<boost::shared_ptr<C>>))
            return 3;
        return -1;
    }

    std::string GetEntryClass() const override { return DescribeType(typeid(C)); }
    std::string GetEntrySignature() const override { return DescribeType(typeid(R(A...))); }

    bool MatchesFunction(const FunctionKey& key, const sFunWrapper& wrapper) const override
    {
        // The first row of the form table whose shape the key names decides.
        if constexpr (!kHasReference)
        {
            if (key == KeyOf<FullSig, FullBind<C*>>())
                return BindsMember<FullSig, FullBind<C*>>(wrapper);
            if (key == KeyOf<FullSig, FullBind<boost::shared_ptr<C>>>())
                return BindsMember<FullSig, FullBind<boost::shared_ptr<C>>>(wrapper);
        }
        if (key == KeyOf<KeepSig, KeepBind<C*>>())
            return BindsMember<KeepSig, KeepBind<C*>>(wrapper);
        if (key == KeyOf<KeepSig, KeepBind<boost::shared_ptr<C>>>())
            return BindsMember<KeepSig, KeepBind<boost::shared_ptr<C>>>(wrapper);
        if constexpr (kHasLooseSig)
        {
            if (key == KeyOf<LooseSig, KeepBind<C*>>())
                return BindsMember<LooseSig, KeepBind<C*>>(wrapper);
            if (key == KeyOf<LooseSig, KeepBind<boost::shared_ptr<C>>>())
                return BindsMember<LooseSig, KeepBind<boost::shared_ptr<C>>>(wrapper);
        }
        return false;
    }

    bool SaveBoundCall(Plox::BinaryOArchive& ar, sFunWrapper& wrapper) const override
    {
        if (kHasReference && IsFullWrapper(wrapper))
            throw 0; // no fully bound form exists for a member with a reference parameter
        switch (FormFor(wrapper))
        {
        case 2:
            return SaveKeep<C*>(ar, wrapper, 2, kRawHandleSize);
        case 3:
            return SaveKeep<boost::shared_ptr<C>>(ar, wrapper, 3, kSharedHandleSize);
        case 4:
            return SaveFull<C*>(ar, wrapper, 4, kRawHandleSize);
        case 5:
            return SaveFull<boost::shared_ptr<C>>(ar, wrapper, 5, kSharedHandleSize);
        default:
            return false;
        }
    }

    bool LoadBoundCall(Plox::BinaryIArchive& ar, sFunWrapper& wrapper) const override
    {
        if (IsFullWrapper(wrapper))
        {
            if constexpr (kHasReference)
                throw 0;
            else
            {
                const std::int32_t form = ar.ReadI32();
                ar.ReadI32(); // the handle size is not consulted in the fully bound forms
                if (form != 4 && form != 5)
                    return false;
                return RebuildBoundCall(ar, form, *static_cast<sFunWrapperImpl<FullSig>*>(&wrapper));
            }
        }
        if (auto* keep = dynamic_cast<sFunWrapperImpl<KeepSig>*>(&wrapper))
            return LoadKeep(ar, *keep->mCallback);
        if constexpr (kHasLooseSig)
        {
            if (auto* loose = dynamic_cast<sFunWrapperImpl<LooseSig>*>(&wrapper))
                return LoadKeep(ar, *loose->mCallback);
        }
        return false;
    }

private:
    // The type of the functor in an argument-keeping callback of either signature; null for any
    // other wrapper.
    static const std::type_info* KeepTargetType(const sFunWrapper& wrapper)
    {
        if (const auto* keep = dynamic_cast<const sFunWrapperImpl<KeepSig>*>(&wrapper))
            return &keep->mCallback->target_type();
        if constexpr (kHasLooseSig)
        {
            if (const auto* loose = dynamic_cast<const sFunWrapperImpl<LooseSig>*>(&wrapper))
                return &loose->mCallback->target_type();
        }
        return nullptr;
    }

    // Reads forms 2 and 3 into an argument-keeping callback.
    template <class Sig> bool LoadKeep(Plox::BinaryIArchive& ar, boost::function<Sig>& callback) const
    {
        const std::int32_t form = ar.ReadI32();
        const std::int32_t size = ar.ReadI32();
        if (form == 3 && size == kSharedHandleSize)
        {
            callback = MakeKeep(boost::shared_ptr<C>());
            const auto parts = CollectParts<2>(*callback.template target<KeepBind<boost::shared_ptr<C>>>());
            LoadStoredSPtr(ar, PartAt<boost::shared_ptr<C>>(parts, 1));
            return true;
        }
        if (form == 2 && size == kRawHandleSize)
        {
            callback = MakeKeep(static_cast<C*>(nullptr));
            const auto parts = CollectParts<2>(*callback.template target<KeepBind<C*>>());
            LoadStoredPtr(ar, PartAt<C*>(parts, 1));
            return true;
        }
        return false;
    }

    template <class H> auto MakeKeep(H handle) const
    {
        return BindKeeping(mMember, std::index_sequence_for<A...>(), handle);
    }
    template <class H> auto MakeFull(H handle) const
    {
        return BindFully<std::decay_t<A>...>(mMember, handle);
    }

    template <class H>
    using KeepBind =
        decltype(BindKeeping(std::declval<Member>(), std::index_sequence_for<A...>(), std::declval<H>()));
    template <class H>
    using FullBind = decltype(BindFully<std::decay_t<A>...>(std::declval<Member>(), std::declval<H>()));
    using MemFn = decltype(boost::mem_fn(std::declval<Member>()));

    template <class Sig, class Bind> static FunctionKey KeyOf() { return {&typeid(Bind), &typeid(Sig)}; }

    static bool IsFullWrapper(const sFunWrapper& wrapper)
    {
        return dynamic_cast<const sFunWrapperImpl<FullSig>*>(&wrapper) != nullptr;
    }

    // Whether the binder in the callback calls this entry's member (compared by member pointer).
    template <class Sig, class Bind> bool BindsMember(const sFunWrapper& wrapper) const
    {
        const auto* typed = dynamic_cast<const sFunWrapperImpl<Sig>*>(&wrapper);
        const Bind* bind = typed != nullptr ? typed->mCallback->template target<Bind>() : nullptr;
        if (bind == nullptr)
            return false;
        const auto parts = CollectParts<1>(*bind);
        return *static_cast<const MemFn*>(parts.parts[0]) == MemFn(mMember);
    }

    template <class H>
    bool SaveKeep(Plox::BinaryOArchive& ar, sFunWrapper& wrapper, std::int32_t form, std::int32_t size) const
    {
        const KeepBind<H>* bind = nullptr;
        if (auto* keep = dynamic_cast<sFunWrapperImpl<KeepSig>*>(&wrapper))
            bind = keep->mCallback->template target<KeepBind<H>>();
        if constexpr (kHasLooseSig)
        {
            if (auto* loose = dynamic_cast<sFunWrapperImpl<LooseSig>*>(&wrapper))
                bind = loose->mCallback->template target<KeepBind<H>>();
        }
        if (bind == nullptr)
            return false;
        const auto parts = CollectParts<2>(*bind);
        ar << mName;
        ar.WriteI32(form);
        ar.WriteI32(size);
        const H handle = PartAt<H>(parts, 1);
        ar << handle;
        return true;
    }

    template <class H>
    bool SaveFull(Plox::BinaryOArchive& ar, sFunWrapper& wrapper, std::int32_t form,
                  std::int32_t handleSize) const
    {
        if constexpr (kHasReference)
            return false;
        else
        {
            auto& callback = *static_cast<sFunWrapperImpl<FullSig>&>(wrapper).mCallback;
            const auto parts = CollectParts<2 + kArity>(*callback.template target<FullBind<H>>());
            ar << mName;
            ar.WriteI32(form);
            ar.WriteI32(handleSize + BoundValuesSize<std::decay_t<A>...>());
            const H handle = PartAt<H>(parts, 1);
            ar << handle;
            SaveValues(ar, parts, std::index_sequence_for<A...>());
            return true;
        }
    }

    template <std::size_t N, std::size_t... I>
    static void SaveValues(Plox::BinaryOArchive& ar, const BinderParts<N>& parts, std::index_sequence<I...>)
    {
        (BoundValue<std::decay_t<A>>::Save(ar, PartAt<std::decay_t<A>>(parts, 2 + I)), ...);
    }

    template <std::size_t N, std::size_t... I>
    static void LoadValues(Plox::BinaryIArchive& ar, const BinderParts<N>& parts, std::index_sequence<I...>)
    {
        (BoundValue<std::decay_t<A>>::Load(ar, PartAt<std::decay_t<A>>(parts, 2 + I)), ...);
    }

    // Replaces the callback with a binder of the form's shape holding placeholder values, then
    // reads the object and the values straight into that binder.
    bool RebuildBoundCall(Plox::BinaryIArchive& ar, std::int32_t form,
                          sFunWrapperImpl<FullSig>& wrapper) const
    {
        if constexpr (!kHasReference)
        {
            if (form == 5)
            {
                *wrapper.mCallback = MakeFull(boost::shared_ptr<C>());
                const auto parts = CollectParts<2 + kArity>(
                    *wrapper.mCallback->template target<FullBind<boost::shared_ptr<C>>>());
                LoadStoredSPtr(ar, PartAt<boost::shared_ptr<C>>(parts, 1));
                LoadValues(ar, parts, std::index_sequence_for<A...>());
            }
            else
            {
                *wrapper.mCallback = MakeFull(static_cast<C*>(nullptr));
                const auto parts =
                    CollectParts<2 + kArity>(*wrapper.mCallback->template target<FullBind<C*>>());
                LoadStoredPtr(ar, PartAt<C*>(parts, 1));
                LoadValues(ar, parts, std::index_sequence_for<A...>());
            }
        }
        return true;
    }

    Member mMember;
};

// The member pointer as a member of the registered class C, also for members C inherits.
template <class C, class B, class R, class... A> constexpr auto AsMemberOf(R (B::*member)(A...))
{
    return static_cast<R (C::*)(A...)>(member);
}
} // namespace nsFunctionInfo

#define PLOX_REGISTRY_CONCAT2(a, b) a##b
#define PLOX_REGISTRY_CONCAT(a, b) PLOX_REGISTRY_CONCAT2(a, b)

#define PLOX_REGISTER_MEMBER(Class, Member, Name)                                                            \
    static const nsFunctionInfo::cFunctionInfo<decltype(nsFunctionInfo::AsMemberOf<Class>(&Class::Member))>  \
        PLOX_REGISTRY_CONCAT(sFunctionInfo_,                                                                 \
                             __COUNTER__)(Name, nsFunctionInfo::AsMemberOf<Class>(&Class::Member));
