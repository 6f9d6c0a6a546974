#include "CoreTestSupport.h"

#include "game/core/ProfileArchives.h"

#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/serialization/extended_type_info.hpp>

namespace
{
// Every class game/core exports must be found by its key in a program that links the library,
// so that its static registration was kept by the linker.
TEST(ExportKeysTest, EveryExportedNameIsRegistered)
{
    for (const char* key : {"ArchTrophy", "MayaTrophy", "TracesTrophy", "SlidersTrophy", "FishTrophy",
                            "SpeedTrophy", "AMUTTrophy", "EMUTTrophy", "ELUTTrophy", "NoMistakeTrophy",
                            "AAFATrophy", "HoUnderTimeTrophy", "AllHoUnderTimeTrophy"})
    {
        const auto* type = boost::serialization::extended_type_info::find(key);
        ASSERT_NE(type, nullptr) << key;
        EXPECT_STREQ(type->get_key(), key);
    }
    // A concrete trophy exported beside the profile archives can be read from a profile file.
    const auto* trophy = boost::serialization::extended_type_info::find("TestTrophy");
    ASSERT_NE(trophy, nullptr);
    EXPECT_NE(boost::archive::detail::archive_serializer_map<Plox::XmlIArchive>::find(*trophy), nullptr);
}
} // namespace
