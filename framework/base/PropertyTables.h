#pragma once

#include <string>
#include <vector>

namespace Plox
{

// The named value tables a properties file fills. The application implements
// it; every setter replaces a value already stored under the id, except
// string arrays, where the first list stored under an id stays.
class PropertyTables
{
public:
    virtual ~PropertyTables() = default;

    virtual void StoreText(const std::string& id, const std::wstring& text) = 0;
    virtual void SetBool(const std::string& id, bool value) = 0;
    virtual void SetInt(const std::string& id, int value) = 0;
    virtual void SetDouble(const std::string& id, double value) = 0;
    virtual void AddStringArray(const std::string& id, const std::vector<std::string>& values) = 0;
};

} // namespace Plox
