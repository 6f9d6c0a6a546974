#pragma once

#include <boost/bind/bind.hpp>

#include <array>
#include <cstddef>

namespace nsFunctionInfo
{
// Addresses of the parts of a boost::bind expression, in the order its public visitor interface
// presents them: the function (or member wrapper), then every bound value (the object handle
// first for members); placeholders have none. Reading them this way keeps to the binder's public
// interface.
template <std::size_t N> struct BinderParts
{
    std::array<const void*, N> parts{};
    std::size_t count = 0;

    template <class X> void operator()(const X& part)
    {
        if (count < N)
            parts[count] = &part;
        ++count;
    }
};

template <std::size_t N, class Bind> BinderParts<N> CollectParts(const Bind& bind)
{
    BinderParts<N> collector;
    bind.accept(collector);
    return collector;
}

// A part as a writable reference: the binder lives inside a callback that is being rebuilt, and
// the loaders read straight into it so that the stored pointers record their real locations.
template <class T, std::size_t N> T& PartAt(const BinderParts<N>& collected, std::size_t index)
{
    return *const_cast<T*>(static_cast<const T*>(collected.parts[index]));
}
} // namespace nsFunctionInfo
