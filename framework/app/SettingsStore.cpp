/*
 * Backs the settings interface with a platform registry object that is built from a file path and
 * owned by the store. Each operation passes its arguments straight on and returns the registry's
 * own result, so a failure reaches the caller without a log line or retry here.
 */
#include "framework/app/SettingsStore.h"

#include "platform/Registry.h"

namespace Plox
{

RegistrySettingsStore::RegistrySettingsStore(const std::string& filePath)
    : mRegistry(std::make_unique<Platform::Registry>(filePath))
{
}

// Defined here because Platform::Registry is only declared in the header, and unique_ptr needs the
// complete type to delete it.
RegistrySettingsStore::~RegistrySettingsStore() = default;

bool RegistrySettingsStore::ReadValue(std::string_view keyPath, std::string_view name,
                                      Platform::RegistryValue& out)
{
    return mRegistry->ReadValue(keyPath, name, out);
}

bool RegistrySettingsStore::WriteValue(std::string_view keyPath, std::string_view name,
                                       const Platform::RegistryValue& value)
{
    return mRegistry->WriteValue(keyPath, name, value);
}

bool RegistrySettingsStore::DeleteValue(std::string_view keyPath, std::string_view name)
{
    return mRegistry->DeleteValue(keyPath, name);
}

bool RegistrySettingsStore::DeleteKey(std::string_view keyPath)
{
    return mRegistry->DeleteKey(keyPath);
}

bool RegistrySettingsStore::KeyExists(std::string_view keyPath)
{
    return mRegistry->KeyExists(keyPath);
}

std::vector<std::string> RegistrySettingsStore::EnumerateSubkeys(std::string_view keyPath)
{
    return mRegistry->EnumerateSubkeys(keyPath);
}

} // namespace Plox
