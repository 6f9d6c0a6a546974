#pragma once

#include <boost/serialization/version.hpp>

namespace Plox
{

// The game's statistics object of "Stats.dat". It holds nothing yet: the file
// carries the archive header and the object's class preamble only.
class TStatistics
{
public:
    template <class Archive> void serialize(Archive& /*archive*/, const unsigned int /*version*/) {}
};

} // namespace Plox

BOOST_CLASS_VERSION(Plox::TStatistics, 0)
