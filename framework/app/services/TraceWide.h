#pragma once

namespace Plox
{

// Formats a wide printf-style text (wide strings as "%ls") and appends it,
// as UTF-8 and with no line feed of its own, to the rotating trace files
// ("trace1.txt" and "trace2.txt" in the user data folder, shared with
// TraceLine): a file is closed once more than 100000 characters went into
// it, and the next trace empties and opens the other one.
void TraceWide(const wchar_t* format, ...);

} // namespace Plox
