#pragma once

// The stand-ins the benchmarks that run the application share: a clock they drive (so no
// pass ever waits) and a settings store that keeps nothing.
#include "framework/app/AppClock.h"
#include "framework/app/SettingsStore.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace BenchDoubles
{

class DrivenClock : public Plox::AppClock
{
public:
    std::uint32_t Now() override { return now; }
    void Sleep(std::uint32_t milliseconds) override { now += milliseconds; }
    std::uint32_t now = 1000;
};

// Settings that live and die with the run.
class NoSettings : public Plox::SettingsStore
{
public:
    bool ReadValue(std::string_view, std::string_view, Platform::RegistryValue&) override { return false; }
    bool WriteValue(std::string_view, std::string_view, const Platform::RegistryValue&) override
    {
        return true;
    }
    bool DeleteValue(std::string_view, std::string_view) override { return true; }
    bool DeleteKey(std::string_view) override { return true; }
    bool KeyExists(std::string_view) override { return false; }
    std::vector<std::string> EnumerateSubkeys(std::string_view) override { return {}; }
};

} // namespace BenchDoubles
