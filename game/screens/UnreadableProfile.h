#pragma once

#include "game/core/ProfileFiles.h"

#include <string>

class MenuHost;
class ScreenHost;

// A player profile whose files are there but cannot be read: it is not dropped without a word,
// and its damaged files do not hold their slot for good. Every way of the main menu that loads a
// profile (the last player at start, the name entry's cancel, the chooser's OK and its way back)
// goes through here, so the player meets the same message on each.

// Loads the profile of the base name ("Profile_01", ...). When its files are present but cannot
// be read, they are kept aside (renamed "<file>.unreadable", never deleted) and the player is told
// where; false then, and false when no file of it is there. The settings in `kept` stay as the
// player chose them (LoadProfileFiles).
bool LoadProfileOrKeepAside(const std::string& base, ScreenHost* host, MenuHost* menuHost,
                            const KeptSettings& kept = {});

// Keeps the unreadable profile's files aside and says so in a message box: the text of
// "PROFILE_UNREADABLE" (an English text when the string table has none), then the kept file.
void KeepUnreadableProfileAside(const std::string& base, ScreenHost* host, MenuHost* menuHost);
