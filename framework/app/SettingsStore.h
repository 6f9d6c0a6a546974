#pragma once

#include "platform/RegistryData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
class Registry;
}

namespace Plox
{

// The per-user settings the application keeps: typed values below
// backslash-separated key paths. The application reaches the store only
// through this interface, so tests put a recording store in its place.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // True when the value exists; `out` then holds its type and bytes.
    virtual bool ReadValue(std::string_view keyPath, std::string_view name, Platform::RegistryValue& out) = 0;
    // True when the value was stored (creating the key path as needed).
    virtual bool WriteValue(std::string_view keyPath, std::string_view name,
                            const Platform::RegistryValue& value) = 0;
    virtual bool DeleteValue(std::string_view keyPath, std::string_view name) = 0;
    // Removes the key with everything below it.
    virtual bool DeleteKey(std::string_view keyPath) = 0;
    virtual bool KeyExists(std::string_view keyPath) = 0;
    virtual std::vector<std::string> EnumerateSubkeys(std::string_view keyPath) = 0;
};

// The store kept in the platform's settings file.
class RegistrySettingsStore : public SettingsStore
{
public:
    explicit RegistrySettingsStore(const std::string& filePath);
    ~RegistrySettingsStore() override;

    bool ReadValue(std::string_view keyPath, std::string_view name, Platform::RegistryValue& out) override;
    bool WriteValue(std::string_view keyPath, std::string_view name,
                    const Platform::RegistryValue& value) override;
    bool DeleteValue(std::string_view keyPath, std::string_view name) override;
    bool DeleteKey(std::string_view keyPath) override;
    bool KeyExists(std::string_view keyPath) override;
    std::vector<std::string> EnumerateSubkeys(std::string_view keyPath) override;

    Platform::Registry& GetRegistry() { return *mRegistry; }

private:
    std::unique_ptr<Platform::Registry> mRegistry;
};

} // namespace Plox
