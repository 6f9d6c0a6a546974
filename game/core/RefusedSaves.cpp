#include "game/core/RefusedSaves.h"

#include <mutex>
#include <utility>

namespace RefusedSaves
{
namespace
{

struct Store
{
    std::mutex lock;
    std::map<std::string, Refused> byProfile;
    std::uint64_t saves = 0;
};

// Never destroyed: the writer thread may still save while the process ends.
Store& TheStore()
{
    static Store* const store = new Store;
    return *store;
}

} // namespace

std::uint64_t NumberSave()
{
    Store& store = TheStore();
    const std::lock_guard guard(store.lock);
    return ++store.saves;
}

void Keep(const std::string& name, ProfileSaveContents contents, std::uint64_t made)
{
    if (name.empty())
        return;
    Store& store = TheStore();
    const std::lock_guard guard(store.lock);
    const auto found = store.byProfile.find(name);
    if (found == store.byProfile.end())
    {
        store.byProfile[name] = Refused{std::move(contents), made};
        return;
    }
    Refused& kept = found->second;
    if (kept.made > made)
    {
        if (!kept.contents.state)
            kept.contents.state = std::move(contents.state);
        return;
    }
    if (!contents.state)
        contents.state = std::move(kept.contents.state);
    kept = Refused{std::move(contents), made};
}

void Forget(const std::string& name, std::uint64_t made)
{
    Store& store = TheStore();
    const std::lock_guard guard(store.lock);
    const auto found = store.byProfile.find(name);
    if (found != store.byProfile.end() && found->second.made <= made)
        store.byProfile.erase(found);
}

void ForgetAll()
{
    Store& store = TheStore();
    const std::lock_guard guard(store.lock);
    store.byProfile.clear();
}

void ForgetState(const std::string& name)
{
    Store& store = TheStore();
    const std::lock_guard guard(store.lock);
    const auto found = store.byProfile.find(name);
    if (found != store.byProfile.end())
        found->second.contents.state.reset();
}

std::map<std::string, Refused> All()
{
    Store& store = TheStore();
    const std::lock_guard guard(store.lock);
    return store.byProfile;
}

} // namespace RefusedSaves
