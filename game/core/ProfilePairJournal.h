#pragma once

#include <string>
#include <string_view>

// A profile lives in two files that must be replaced as one. Before the two renames a save writes
// both new contents into one journal file, "<name>.pair", itself replaced in one step; after the
// renames it removes the journal. A save killed between the renames (or whose second rename
// failed where the first could not be undone) leaves the journal, and loading reads the pair from
// it: a reader always sees both old files or both new ones.
//
// The journal: the eight bytes "PLOXPAIR", a 32-bit format version (1), the 32-bit lengths of the
// profile file and of the wide-strings file, both contents, and a CRC-32 of everything before it.
// Numbers are little-endian.

std::string EncodeProfilePair(std::string_view profile, std::string_view wide);

// Splits a journal into its two contents; false with the reason in `error` for anything that is
// not a complete journal (short, wrong mark or version, lengths beyond the data, bad checksum).
bool DecodeProfilePair(std::string_view bytes, std::string& profile, std::string& wide, std::string& error);
