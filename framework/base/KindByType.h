#pragma once
// Remembers an answer that depends on an object's dynamic type alone (a chain of dynamic_casts,
// typeid comparisons), so that walks which ask it of every node at every update work it out once
// per type. A dynamic_cast to a public, unambiguous base and a typeid comparison give the same
// answer for every object of one dynamic type, so the remembered answer is the one the chain
// would give. Types are told apart by their type_info objects' addresses (should one type have
// two, each gets an entry of its own with the same answer). One per thread: declare it
// `thread_local`.
#include <typeinfo>
#include <utility>
#include <vector>

namespace Plox
{

template <class Kind> class KindByType
{
public:
    // The answer for `type`: `work()` the first time it is met.
    template <class Work> Kind Get(const std::type_info& type, Work&& work)
    {
        for (const auto& [known, kind] : mKinds)
        {
            if (known == &type)
            {
                return kind;
            }
        }
        const Kind kind = std::forward<Work>(work)();
        mKinds.emplace_back(&type, kind);
        return kind;
    }

private:
    std::vector<std::pair<const std::type_info*, Kind>> mKinds;
};

// dynamic_cast<const To*>(from) for a public, unambiguous, non-virtual base `From` of `To`,
// worked out once per dynamic type of `from` (per thread).
template <class To, class From> const To* CastByType(const From* from)
{
    thread_local KindByType<bool> isTo;
    return from != nullptr && isTo.Get(typeid(*from), [&] { return dynamic_cast<const To*>(from) != nullptr; })
               ? static_cast<const To*>(from)
               : nullptr;
}

} // namespace Plox
