/*
 * Test double that stores each value handed over by a parser in a public map per type, for tests
 * to compare directly. Scalars overwrite an earlier value with the same id, while string arrays
 * keep the first.
 */
#pragma once

#include "framework/base/PropertyTables.h"

#include <map>

namespace PloxTest
{

// Property tables that keep what they are given, as the application will.
class RecordingTables : public Plox::PropertyTables
{
public:
    void StoreText(const std::string& id, const std::wstring& text) override { texts[id] = text; }
    void SetBool(const std::string& id, bool value) override { bools[id] = value; }
    void SetInt(const std::string& id, int value) override { ints[id] = value; }
    void SetDouble(const std::string& id, double value) override { doubles[id] = value; }
    void AddStringArray(const std::string& id, const std::vector<std::string>& values) override
    {
        // insert does nothing when the id is already present, unlike the assignments above.
        arrays.insert({id, values});
    }

    std::map<std::string, std::wstring> texts;
    std::map<std::string, bool> bools;
    std::map<std::string, int> ints;
    std::map<std::string, double> doubles;
    std::map<std::string, std::vector<std::string>> arrays;
};

} // namespace PloxTest
