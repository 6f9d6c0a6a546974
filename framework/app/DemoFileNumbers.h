#pragma once

#include <string>

namespace Plox
{

// The highest N of the numbered demo files stem + N + ".dmo" in the folder
// (0 when there is none). With `deleteOldest`, when `keep` or more numbered
// files exist, the one with the lowest number is deleted first (only that
// file, only in that folder).
int FindDemoFileNumber(const std::string& folder, const std::string& stem, int keep, bool deleteOldest);

} // namespace Plox
