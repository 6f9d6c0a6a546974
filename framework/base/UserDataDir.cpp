/*
 * Keeps one folder path behind a mutex. The getter returns a copy made under the lock, so a later
 * change cannot alter what a caller holds.
 */
#include "framework/base/UserDataDir.h"

#include <mutex>

namespace
{

struct UserDataState
{
    std::mutex mutex;
    std::string path;
};

UserDataState& State()
{
    static UserDataState state;
    return state;
}

} // namespace

std::string GetUserDataDir()
{
    UserDataState& state = State();
    std::lock_guard lock(state.mutex);
    return state.path;
}

void SetUserDataDir(const std::string& path)
{
    std::string stored = path;
    // The empty test must come first, since back() needs a character.
    if (!stored.empty() && stored.back() != '/' && stored.back() != '\\')
        stored += '/';
    UserDataState& state = State();
    std::lock_guard lock(state.mutex);
    state.path = std::move(stored);
}
