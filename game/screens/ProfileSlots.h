#pragma once

#include <string>

class MenuHost;

// The ten profile slots of the user data folder: base names "Profile_01" to "Profile_10", each
// with "<base>.xml", "<base>_wide_strings.xml" and "<base>.locsave". A slot is taken while its
// "<base>.xml" exists. Every check opens the file by its full path in the user data folder.

constexpr int kProfileSlotCount = 10;

// "Profile_%02d" of the slot number (1 to 10).
std::string ProfileSlotName(int slot);
// The slot number of a base name that is exactly "Profile_NN" with NN from 01 to 10; 0 for
// anything else (other text, other numbers, paths).
int ProfileSlotNumber(const std::string& baseName);

// Whether the file of that name in the user data folder can be opened for reading; false
// without a user data folder and for names that are not plain file names.
bool ProfileFileExists(const std::string& fileName);

// The lowest slot whose "<base>.xml" does not exist; false when all ten are taken.
bool FindFreeProfileSlot(std::string& baseName);
// The lowest slot whose "<base>.xml" exists; false when none does.
bool FindProfileFile(std::string& baseName);

// The settings value "CurrentProfilePath" when it names a profile slot; empty when it is
// absent, not text, or anything but "Profile_01" to "Profile_10": the value chooses the file
// every later save writes, so nothing else is taken from it.
std::string ReadCurrentProfilePath(MenuHost& host);
// Writes the current profile's file name to "CurrentProfilePath" when a profile is active;
// otherwise the value stays as it is.
void StoreCurrentProfilePath(MenuHost& host);
