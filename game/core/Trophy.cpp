#include "game/core/Trophy.h"

#include "game/core/ProfileArchives.h"

#include "framework/archive/ExportKey.h"

#include <boost/serialization/extended_type_info_typeid.hpp>
#include <boost/serialization/singleton.hpp>

Trophy::~Trophy() = default;

BOOST_CLASS_EXPORT_IMPLEMENT(Trophy)

namespace
{
// The export of an abstract class builds no loader, and its key is registered only when its type
// record is first made; make it at start-up, so the key is known before any profile is read.
[[maybe_unused]] const auto& gTrophyType = boost::serialization::singleton<
    boost::serialization::extended_type_info_typeid<Trophy>>::get_const_instance();
} // namespace
