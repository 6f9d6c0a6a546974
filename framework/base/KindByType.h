#pragma once
// Remembers an answer that depends on an object's dynamic type alone (a chain of dynamic_casts,
// typeid comparisons), so that walks which ask it of every node at every update work it out once
// per type. A dynamic_cast to a public, unambiguous base and a typeid comparison give the same
// answer for every object of one dynamic type, so the remembered answer is the one the chain
// would give. Types are told apart by their type_info objects' addresses, with the type_info
// comparison as the fallback for a type whose object is not unique (a library loaded apart).
// One per thread: declare it `thread_local`.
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
        for (const auto& [known, kind] : mKinds)
        {
            if (*known == type)
            {
                const Kind same = kind;
                mKinds.emplace_back(&type, same);
                return same;
            }
        }
        const Kind kind = std::forward<Work>(work)();
        mKinds.emplace_back(&type, kind);
        return kind;
    }

private:
    std::vector<std::pair<const std::type_info*, Kind>> mKinds;
};

} // namespace Plox
