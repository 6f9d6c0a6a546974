#pragma once

#include <optional>
#include <string>
#include <string_view>

// A profile lives in two files that must be replaced as one, and a save of the location state
// replaces the state file with them. Before the renames a save writes every new content into one
// journal file, "<name>.pair", itself replaced in one step; after the renames it removes the
// journal. A save killed between the renames (or whose later rename failed where the earlier
// could not be undone) leaves the journal, and loading reads the files from it: a reader always
// sees all old files or all new ones.
//
// The journal: the eight bytes "PLOXPAIR", a 32-bit format version, the 32-bit lengths of the
// contents, the contents, and a CRC-32 of everything before it. Version 1 holds the profile file
// and the wide-strings file; version 2 holds the location state file after them. Numbers are
// little-endian.

// What one save replaces: the two profile files and, when the save holds one, the location state.
struct ProfileSaveContents
{
    std::string profile;
    std::string wide;
    std::optional<std::string> state;
};

// Version 1 without a state, version 2 with one.
std::string EncodeProfileSave(const ProfileSaveContents& contents);

// Splits a journal into its contents; false with the reason in `error` for anything that is not a
// complete journal (short, wrong mark or version, lengths beyond the data, bad checksum).
bool DecodeProfileSave(std::string_view bytes, ProfileSaveContents& contents, std::string& error);
