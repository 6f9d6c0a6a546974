#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets (or with nullopt, removes) an environment variable for the lifetime of
// the object and restores the old value afterwards.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(mOld); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(mName.c_str(), value->c_str(), 1);
        else
            ::unsetenv(mName.c_str());
    }

    std::string mName;
    std::optional<std::string> mOld;
};
