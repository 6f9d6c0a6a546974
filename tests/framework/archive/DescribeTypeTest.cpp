// The names of entry types as the catalogue of registered functions writes them.

#include "framework/archive/FunctionInfo.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace
{
// These types live in an unnamed namespace, so their expected names carry the "(anonymous
// namespace)::" prefix.
struct Thing
{
};
struct Manager
{
};
enum eAnswer
{
    eNo
};

TEST(DescribeTypeTest, SignaturesAreWrittenWithoutLibraryPrefixes)
{
    struct Case
    {
        // A type_info cannot be copied, so the case holds a reference, which stays valid because
        // typeid results last until the program ends.
        const std::type_info& type;
        const char* expected;
    };
    // The boost:: prefix is expected to vanish from the smart pointers while std::string keeps its
    // own. The two eAnswer cases differ only in const, which must survive in front of the
    // shared_ptr.
    const Case cases[] = {
        {typeid(void()), "void ()"},
        {typeid(void(int, bool)), "void (int, bool)"},
        {typeid(void(std::string, bool, Thing*)), "void (std::string, bool, (anonymous namespace)::Thing*)"},
        {typeid(eAnswer(Thing&, boost::shared_ptr<Thing>&)),
         "(anonymous namespace)::eAnswer ((anonymous namespace)::Thing&, "
         "shared_ptr<(anonymous namespace)::Thing>&)"},
        {typeid(eAnswer(Thing&, const boost::shared_ptr<Thing>&)),
         "(anonymous namespace)::eAnswer ((anonymous namespace)::Thing&, "
         "const shared_ptr<(anonymous namespace)::Thing>&)"},
        {typeid(void (*)(boost::weak_ptr<Thing>, Manager&)),
         "void (*)(weak_ptr<(anonymous namespace)::Thing>, (anonymous namespace)::Manager&)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nsFunctionInfo::DescribeType(c.type), c.expected);
}
} // namespace
