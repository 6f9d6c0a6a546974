#pragma once

// How a member's bound argument values are written into a saved callback (binder forms 4 and 5)
// and read back into the binder, and what each adds to the record's handle size. The handle
// sizes are numbers of the file format, fixed whatever the machine's type sizes.

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/StoredPointer.h"

#include <boost/serialization/string.hpp>

#include <cstdint>
#include <string>

namespace nsFunctionInfo
{
inline constexpr std::int32_t kRawHandleSize = 4;
inline constexpr std::int32_t kSharedHandleSize = 8;

template <class A> struct BoundValue; // only the kinds below can be bound into a saved callback

template <> struct BoundValue<int>
{
    static constexpr std::int32_t kSize = 4;
    static void Save(Plox::BinaryOArchive& ar, const int& v) { ar << v; }
    static void Load(Plox::BinaryIArchive& ar, int& v) { ar >> v; }
};

template <> struct BoundValue<float>
{
    static constexpr std::int32_t kSize = 4;
    static void Save(Plox::BinaryOArchive& ar, const float& v) { ar << v; }
    static void Load(Plox::BinaryIArchive& ar, float& v) { ar >> v; }
};

template <> struct BoundValue<bool>
{
    static constexpr std::int32_t kSize = 1;
    static void Save(Plox::BinaryOArchive& ar, const bool& v) { ar << v; }
    static void Load(Plox::BinaryIArchive& ar, bool& v) { ar >> v; }
};

template <> struct BoundValue<std::string>
{
    static constexpr std::int32_t kSize = 28;
    static void Save(Plox::BinaryOArchive& ar, const std::string& v) { ar << v; }
    static void Load(Plox::BinaryIArchive& ar, std::string& v) { ar >> v; }
};

template <class X> struct BoundValue<X*>
{
    static constexpr std::int32_t kSize = 4;
    static void Save(Plox::BinaryOArchive& ar, X* const& v) { ar << v; }
    static void Load(Plox::BinaryIArchive& ar, X*& v) { LoadStoredPtr(ar, v); }
};

template <class X> struct BoundValue<boost::shared_ptr<X>>
{
    static constexpr std::int32_t kSize = 8;
    static void Save(Plox::BinaryOArchive& ar, const boost::shared_ptr<X>& v) { ar << v; }
    static void Load(Plox::BinaryIArchive& ar, boost::shared_ptr<X>& v) { LoadStoredSPtr(ar, v); }
};

// Written as the shared pointer it locks to; an expired pointer reads back empty.
template <class X> struct BoundValue<boost::weak_ptr<X>>
{
    static constexpr std::int32_t kSize = 8;
    static void Save(Plox::BinaryOArchive& ar, const boost::weak_ptr<X>& v) { ar << v; }
    static void Load(Plox::BinaryIArchive& ar, boost::weak_ptr<X>& v) { LoadStoredWPtr(ar, v); }
};

template <class... A> constexpr std::int32_t BoundValuesSize()
{
    return (std::int32_t{0} + ... + BoundValue<A>::kSize);
}
} // namespace nsFunctionInfo
