#pragma once

#include "framework/app/TStatistics.h"

#include <string>

namespace Plox
{

// "Stats.dat" in the user data folder.
std::string StatisticsFilePath();

// Reads "Stats.dat" into the object. A missing file is ignored; a file the
// archive refuses (empty, short, foreign) is deleted so the next run starts
// clean (the application's RemoveFile: nothing is deleted while a demo
// plays). False when nothing was read.
bool ReadStatistics(TStatistics& statistics);

// Writes "Stats.dat" (a temporary file renamed over the old one); false, with
// a log line, when it could not be written. Never throws.
bool WriteStatistics(const TStatistics& statistics);

} // namespace Plox
