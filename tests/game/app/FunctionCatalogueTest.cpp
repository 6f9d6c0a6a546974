// The catalogue of names that saved callbacks may carry: the checked-in table is consistent, and
// every function the game registers is in it under its own entry type. The game links every
// registration, so this program sees all of them.

#include "framework/archive/FunctionInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace
{
struct EntryType
{
    std::string cls;
    std::string signature;
};

std::map<std::string, EntryType> ReadCatalogue()
{
    std::map<std::string, EntryType> names;
    const char* source = std::getenv("PLOX_SOURCE_DIR");
    std::ifstream in(std::string(source != nullptr ? source : ".") + "/framework/archive/FunctionCatalogue.tsv");
    EXPECT_TRUE(in) << "the catalogue file is missing";
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        EntryType type;
        std::getline(fields, name, '\t');
        std::getline(fields, type.cls, '\t');
        std::getline(fields, type.signature, '\t');
        EXPECT_TRUE(names.emplace(name, type).second) << "listed twice: " << name;
    }
    return names;
}

// The kind of an entry type follows from its parameter list.
std::string KindOf(const EntryType& type)
{
    if (type.cls.empty())
        return "free";
    if (type.signature.find('&') != std::string::npos)
        return "reference";
    if (type.signature.find("()") != std::string::npos)
        return "parameterless";
    return "value";
}

TEST(FunctionCatalogueTest, TheTableHoldsEveryNameOnceWithItsEntryType)
{
    const std::map<std::string, EntryType> names = ReadCatalogue();
    EXPECT_EQ(names.size(), 422u);
    std::map<std::string, std::set<std::string>> typesByKind;
    std::map<std::string, int> namesByKind;
    std::set<std::string> classes;
    for (const auto& [name, type] : names)
    {
        const std::string kind = KindOf(type);
        typesByKind[kind].insert(type.cls + "|" + type.signature);
        ++namesByKind[kind];
        if (!type.cls.empty())
        {
            classes.insert(type.cls);
            // The name is the class without its namespace, two colons and the member.
            const std::string bare = type.cls.substr(type.cls.rfind(':') == std::string::npos
                                                         ? 0
                                                         : type.cls.rfind(':') + 1);
            EXPECT_EQ(name.rfind(bare + "::", 0), 0u) << name;
        }
    }
    EXPECT_EQ(classes.size(), 27u);
    const std::map<std::string, std::pair<std::size_t, int>> expected = {
        {"value", {50, 70}}, {"parameterless", {12, 112}}, {"reference", {32, 238}}, {"free", {1, 2}}};
    for (const auto& [kind, counts] : expected)
    {
        EXPECT_EQ(typesByKind[kind].size(), counts.first) << kind;
        EXPECT_EQ(namesByKind[kind], counts.second) << kind;
    }
}

TEST(FunctionCatalogueTest, EveryRegisteredFunctionIsListedUnderItsEntryType)
{
    const std::map<std::string, EntryType> names = ReadCatalogue();
    const std::size_t count = nsFunctionInfo::FunctionInfoCount();
    EXPECT_GT(count, 0u);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < count; ++i)
    {
        const nsFunctionInfo::cFunctionInfoBase* entry = nsFunctionInfo::FunctionInfoAt(i);
        const std::string& name = entry->GetName();
        EXPECT_TRUE(seen.insert(name).second) << "registered twice: " << name;
        const auto found = names.find(name);
        if (found == names.end())
        {
            ADD_FAILURE() << "not in the catalogue: " << name;
            continue;
        }
        EXPECT_EQ(entry->GetEntryClass(), found->second.cls) << name;
        EXPECT_EQ(entry->GetEntrySignature(), found->second.signature) << name;
        EXPECT_EQ(nsFunctionInfo::FindFunctionInfoByName(name), entry) << name;
    }
}

// The other way round: every name of the table is registered. A name left unregistered is a
// saved callback (a hand-over's step, a timer's) that a load cannot find again.
TEST(FunctionCatalogueTest, EveryListedNameIsRegistered)
{
    const std::map<std::string, EntryType> names = ReadCatalogue();
    for (const auto& [name, type] : names)
        EXPECT_NE(nsFunctionInfo::FindFunctionInfoByName(name), nullptr)
            << "listed, never registered: " << name;
    EXPECT_EQ(nsFunctionInfo::FunctionInfoCount(), names.size());
    EXPECT_NE(nsFunctionInfo::FindFunctionInfoByName("TakeUseGamesBase::mHandOverTo"), nullptr);
}
} // namespace
