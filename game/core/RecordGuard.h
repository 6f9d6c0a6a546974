#pragma once

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"

#include <boost/archive/archive_exception.hpp>

#include <cstdint>

// The 32-bit marker that scene-object records put between their parts.
constexpr std::uint32_t kSectionGuard = 0x12345678u;

// Ends the load of a record as an archive error: the archive is marked failed (it frees what it
// built) and boost::archive::archive_exception carries the reason to the state loader.
[[noreturn]] inline void FailRecordLoad(Plox::BinaryIArchive& ar, const char* what)
{
    ar.MarkFailed();
    throw boost::archive::archive_exception(boost::archive::archive_exception::other_exception, what);
}

inline void WriteSectionGuard(Plox::BinaryOArchive& ar)
{
    ar.WriteU32(kSectionGuard);
}

// Reads one guard; any other value ends the load.
inline void ReadSectionGuard(Plox::BinaryIArchive& ar)
{
    if (ar.ReadU32() != kSectionGuard)
        FailRecordLoad(ar, "scene object record: bad section guard");
}
