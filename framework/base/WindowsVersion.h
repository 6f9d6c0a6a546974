#pragma once

// Operating-system family tests kept for code that chooses its path by them.
// This system behaves as a current one: not of the 9x family, newer than XP.
bool IsWindows9x();
bool IsWindowsNewerThanXP();
