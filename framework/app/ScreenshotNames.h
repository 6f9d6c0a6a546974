#pragma once

#include <string>

namespace Plox
{

// The number of the next screenshot in the folder: one more than the highest
// N of the files named "image" + N + ".png" there (1 when there is none).
int NextScreenshotNumber(const std::string& folder);

// "image" + N + ".png".
std::string ScreenshotFileName(int number);

} // namespace Plox
